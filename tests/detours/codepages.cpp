/*
 * Maps anonymous pages for one test, fills them with int3, and writes small x86-64 routines,
 * pointers and indirect jumps into them at byte offsets. The Put methods write through m_base, so
 * they need the pages writable: right after construction, or after MakeWritable. MakeCodeOnly must
 * come before the code is run through CallRoutine. JumpTarget reads back the near and far jumps
 * that a patcher may leave at a routine's entry.
 */
#include "codepages.h"

#include <cstring>
#include <stdexcept>

#include <sys/mman.h>
#include <unistd.h>

TCodePages::TCodePages(std::size_t count, void *address)
    : m_size(count * PageSize())
{
    // MAP_FIXED_NOREPLACE makes a requested address exact, and the call fails instead of replacing
    // a mapping already there.
    const int flags = MAP_PRIVATE | MAP_ANONYMOUS | (address ? MAP_FIXED_NOREPLACE : 0);
    void *p = mmap(address, m_size, PROT_READ | PROT_WRITE, flags, -1, 0);
    if (p == MAP_FAILED)
        return;
    // Kernels without MAP_FIXED_NOREPLACE take the address as a mere hint.
    if (address && p != address) {
        munmap(p, m_size);
        return;
    }
    // m_base stays null on every failure path, which is what IsMapped reports and what the
    // destructor checks before unmapping.
    m_base = static_cast<std::uint8_t *>(p);
    std::memset(m_base, 0xCC, m_size); // int3 everywhere that holds no code
}

TCodePages::~TCodePages()
{
    if (m_base)
        munmap(m_base, m_size);
}

std::size_t TCodePages::PageSize()
{
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

void TCodePages::Put(std::size_t offset, std::initializer_list<std::uint8_t> code)
{
    std::memcpy(m_base + offset, code.begin(), code.size());
}

void TCodePages::PutPointer(std::size_t offset, const void *pointer)
{
    std::memcpy(m_base + offset, &pointer, sizeof pointer);
}

void TCodePages::PutReturning(std::size_t offset, std::int32_t value)
{
    Put(offset, {0xB8});
    std::memcpy(m_base + offset + 1, &value, sizeof value);
    // Ten nops pad the routine to 16 bytes, so that a 14-byte far jump fits inside it and still
    // leaves the final ret untouched.
    std::memset(m_base + offset + 5, 0x90, 10);
    Put(offset + 15, {0xC3});
}

void TCodePages::PutImportStub(std::size_t offset, std::size_t slotOffset)
{
    // The displacement counts from the end of the six-byte instruction. For a stub at 0x080 with
    // its slot at 0x300, it is 0x300 - 0x086 = 0x27A.
    const auto displacement = static_cast<std::int32_t>(static_cast<std::int64_t>(slotOffset) - static_cast<std::int64_t>(offset + 6));
    Put(offset, {0xFF, 0x25});
    std::memcpy(m_base + offset + 2, &displacement, sizeof displacement);
}

void TCodePages::MakeCodeOnly()
{
    if (mprotect(m_base, m_size, PROT_READ | PROT_EXEC) != 0)
        throw std::runtime_error("mprotect of the test's code pages failed");
}

void TCodePages::MakeWritable()
{
    if (mprotect(m_base, m_size, PROT_READ | PROT_WRITE) != 0)
        throw std::runtime_error("mprotect of the test's code pages failed");
}

int CallRoutine(const std::uint8_t *p)
{
    // The volatile pointer makes the call go through P's bytes as they are in memory, with no
    // inlining or assumed target.
    int (*volatile routine)() = reinterpret_cast<int (*)()>(const_cast<std::uint8_t *>(p));
    return routine();
}

const std::uint8_t *JumpTarget(const std::uint8_t *p)
{
    if (p[0] == 0xE9) {
        std::int32_t displacement;
        std::memcpy(&displacement, p + 1, sizeof displacement);
        // The displacement counts from the end of the five-byte jump.
        return reinterpret_cast<const std::uint8_t *>(reinterpret_cast<std::uintptr_t>(p) + 5 + displacement);
    }
    static const std::uint8_t farJump[] = {0xFF, 0x25, 0, 0, 0, 0};
    if (std::memcmp(p, farJump, sizeof farJump) == 0) {
        const std::uint8_t *target;
        // The far form read here has a zero displacement, so its 8-byte address starts right after
        // the six instruction bytes.
        std::memcpy(&target, p + 6, sizeof target);
        return target;
    }
    return nullptr;
}
