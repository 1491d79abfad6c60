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
