#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <functional>

// The shortest of Runs runs in milliseconds; -1 as soon as one run fails.
inline qint64 BestOfMs(int Runs, const std::function<bool()> &Run)
{
    qint64 best = -1;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!Run())
            return -1;
        const qint64 ms = timer.elapsed();
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}
