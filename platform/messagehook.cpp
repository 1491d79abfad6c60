/*
 * Stores the process-wide message box hook atomically; the release store pairs with the acquire
 * load.
 */
#include "platform/messagehook.h"

#include <atomic>

namespace {

std::atomic<TMessageBoxHook> Hook{nullptr};

} // namespace

void SetMessageBoxHook(TMessageBoxHook Value)
{
    Hook.store(Value, std::memory_order_release);
}

TMessageBoxHook MessageBoxHook()
{
    return Hook.load(std::memory_order_acquire);
}
