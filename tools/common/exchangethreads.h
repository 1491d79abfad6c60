#pragma once

// The second thread of the exchange tools: work that does not wait for the rest runs beside it.

#include <QtGlobal>

#include <future>
#include <system_error>
#include <utility>

// Runs Work on another thread; where no thread can be started, the future's get() runs it.
template <typename F>
auto RunAside(F Work)
{
    try {
        return std::async(std::launch::async, Work);
    } catch (const std::system_error &) {
        return std::async(std::launch::deferred, std::move(Work));
    }
}

// Runs Work(From, To) over [0, Count) in two halves, the second beside the first. The work per
// item must be independent of every other item.
template <typename F>
void InTwoHalves(qsizetype Count, F Work)
{
    const qsizetype half = Count / 2;
    auto second = RunAside([&Work, half, Count] { Work(half, Count); });
    Work(0, half);
    second.get();
}
