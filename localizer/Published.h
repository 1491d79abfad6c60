#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

// The number of the next publication of any TPublished.
inline std::atomic<std::uint64_t> NextPublication{1};

// One immutable value that a single writer replaces while any number of threads read it.
// Between two publications readers take no lock and write no shared memory: each thread keeps
// its own reference to the value it last took and checks a generation number to see whether a
// newer one exists; only its first read after a publication takes the new value under a lock.
// The writer builds the next value beside the one in force and publishes it in one step; a
// replaced value is freed once no thread refers to it any more (a thread lets go of it at its
// next read, or when it ends).
//
// Each thread keeps one reference per type T; reading two values of one type by turns is correct,
// only slower.
template <typename T>
class TPublished
{
public:
    // The value in force, null before the first publication. The pointer stays valid until the
    // calling thread reads this type's value again.
    const T *Current() const
    {
        thread_local TTaken taken;
        // Generations are unique across all values of all types, so an equal number means the
        // very value this thread holds.
        const std::uint64_t generation = fGeneration.load(std::memory_order_acquire);
        if (taken.Generation != generation) {
            const std::lock_guard<std::mutex> lock(fMutex);
            taken.Value = fValue;
            taken.Generation = generation;
        }
        return taken.Value.get();
    }

    // Puts Next in force. One thread publishes at a time.
    void Publish(std::shared_ptr<const T> Next)
    {
        {
            const std::lock_guard<std::mutex> lock(fMutex);
            fValue = std::move(Next);
        }
        fGeneration.store(NextPublication.fetch_add(1, std::memory_order_relaxed), std::memory_order_release);
    }

private:
    struct TTaken
    {
        std::shared_ptr<const T> Value;
        std::uint64_t Generation = 0;
    };

    mutable std::mutex fMutex;
    std::shared_ptr<const T> fValue;
    // 0 until the first publication: a thread that has taken nothing reads null.
    std::atomic<std::uint64_t> fGeneration{0};
};
