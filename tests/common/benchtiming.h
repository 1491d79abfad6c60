#pragma once

// Timing for the benchmarks: the time a timer has run, and the best of several runs of the
// same work, in elapsed time and in the CPU time of the processes it ran.

#include <QElapsedTimer>

#include <sys/resource.h>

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

// The user and system time of Usage, in milliseconds.
inline qint64 CpuMs(const rusage &Usage)
{
    return (qint64(Usage.ru_utime.tv_sec) + Usage.ru_stime.tv_sec) * 1000
           + (qint64(Usage.ru_utime.tv_usec) + Usage.ru_stime.tv_usec) / 1000;
}

// The CPU time (user and system) of the child processes waited for so far, in milliseconds.
inline qint64 ChildrenCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return CpuMs(usage);
}

// Elapsed time and the CPU time of the processes run meanwhile, which a busy machine sways less.
struct TRunTimes
{
    qint64 WallMs = -1;
    qint64 CpuMs = -1;
};

// The best elapsed and the best CPU time of Runs runs of Run, which runs processes and waits
// for them; -1 as soon as a run fails. Prepare runs before each run and is not counted.
inline TRunTimes BestRunOf(int Runs, const std::function<void()> &Prepare, const std::function<bool()> &Run)
{
    TRunTimes best;
    for (int i = 0; i < Runs; ++i) {
        Prepare();
        const qint64 cpu = ChildrenCpuMs();
        QElapsedTimer timer;
        timer.start();
        if (!Run())
            return {};
        const qint64 wall = timer.elapsed(), used = ChildrenCpuMs() - cpu;
        best.WallMs = best.WallMs < 0 ? wall : std::min(best.WallMs, wall);
        best.CpuMs = best.CpuMs < 0 ? used : std::min(best.CpuMs, used);
    }
    return best;
}
