#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

// Anonymous pages that hold synthetic machine code for one test; unmapped with the object.
class TCodePages
{
public:
    // Count pages where the system likes, or exactly at Address (not mapped if that is taken).
    explicit TCodePages(std::size_t count, void *address = nullptr);
    ~TCodePages();

    TCodePages(const TCodePages &) = delete;
    TCodePages &operator=(const TCodePages &) = delete;

    static std::size_t PageSize();

    bool IsMapped() const { return m_base != nullptr; }
    std::uint8_t *At(std::size_t offset) const { return m_base + offset; }
    std::size_t Size() const { return m_size; }

    void Put(std::size_t offset, std::initializer_list<std::uint8_t> code);
    void PutPointer(std::size_t offset, const void *pointer);
    // A routine of 16 bytes that returns Value: mov eax, Value; ten nops; ret.
    void PutReturning(std::size_t offset, std::int32_t value);
    // jmp [rip + disp32] through the 8-byte slot at SlotOffset.
    void PutImportStub(std::size_t offset, std::size_t slotOffset);

    // Readable and executable only, as the code of a program is loaded.
    void MakeCodeOnly();
    // Readable and writable, as another patcher makes them before it writes.
    void MakeWritable();

private:
    std::uint8_t *m_base = nullptr;
    std::size_t m_size = 0;
};

// The value returned by the synthetic routine at P, called through a pointer the compiler cannot see through.
int CallRoutine(const std::uint8_t *p);

// The landing address of the jump at P (E9 rel32, or FF 25 00000000 with an 8-byte address),
// or null when P holds neither.
const std::uint8_t *JumpTarget(const std::uint8_t *p);
