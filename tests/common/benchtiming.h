#pragma once

// Timing for the benchmarks: the time a timer has run, and the best of several runs of the
// same work.

#include <QElapsedTimer>

#include <algorithm>
#include <functional>

// The time since Timer started, in milliseconds with its fraction.
inline double ElapsedMs(const QElapsedTimer &Timer)
{
    return double(Timer.nsecsElapsed()) / 1e6;
}

// The shortest of Runs runs of Run in milliseconds; -1 as soon as a run fails.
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
