#include "localizer/ZELWIN.Detours.h"

#include <QString>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <limits>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// The jumps and stubs this unit reads and writes are x86-64 code; on any other processor
// writing them would plant foreign instructions.
#if defined(__x86_64__) && !defined(ZELWIN_DETOURS_FOREIGN_PROCESSOR)
constexpr bool kWritesHostCode = true;
#else
constexpr bool kWritesHostCode = false;
#endif

constexpr std::uint8_t kJmpRel32 = 0xE9;
constexpr std::uint8_t kPush32 = 0x68;
constexpr std::size_t kNearJumpSize = 5;

template <typename T>
T ReadAt(const std::uint8_t *p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <typename T>
void Append(TCodeBytes &code, T value)
{
    std::memcpy(code.Bytes.data() + code.Size, &value, sizeof value);
    code.Size += sizeof value;
}

bool IsJmpIndirectRip(const std::uint8_t *p)
{
    return p[0] == 0xFF && p[1] == 0x25;
}

QString AddressText(const void *p)
{
    return QStringLiteral("0x") + QString::number(reinterpret_cast<std::uintptr_t>(p), 16);
}

// Makes every page that holds one of the Size bytes at P readable, writable and executable.
// Executable stays on: the page may hold the very code that is running.
void MakeCodeWritable(std::uint8_t *p, std::size_t size)
{
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(p) & ~(pageSize - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(p) + size;
    if (mprotect(reinterpret_cast<void *>(first), end - first, PROT_READ | PROT_WRITE | PROT_EXEC) != 0) {
        const int error = errno;
        throw EOSError(QStringLiteral("Cannot make the code at %1 writable: %2")
                           .arg(AddressText(p), QString::fromLocal8Bit(std::strerror(error))));
    }
}

void WriteCode(std::uint8_t *at, std::span<const std::uint8_t> code)
{
    std::memcpy(at, code.data(), code.size());
    __builtin___clear_cache(reinterpret_cast<char *>(at), reinterpret_cast<char *>(at + code.size()));
}

} // namespace

TCodeBytes JumpCode(std::uintptr_t From, std::uintptr_t To)
{
    TCodeBytes code;
    // Unsigned wrap-around, read back as signed, is the distance in either direction.
    const auto displacement = static_cast<std::int64_t>(To - (From + kNearJumpSize));
    if (displacement >= std::numeric_limits<std::int32_t>::min()
        && displacement <= std::numeric_limits<std::int32_t>::max()) {
        Append(code, kJmpRel32);
        Append(code, static_cast<std::int32_t>(displacement));
    } else {
        Append(code, std::uint8_t{0xFF});
        Append(code, std::uint8_t{0x25});
        Append(code, std::int32_t{0});
        Append(code, static_cast<std::uint64_t>(To));
    }
    return code;
}

TFuncReplacement::TFuncReplacement(void *aOrigFunc, void *aMyFunc)
{
    if (!kWritesHostCode)
        throw EFuncReplacementError(
            QStringLiteral("Cannot redirect a routine on this processor (%1): only x86-64 code can be patched")
                .arg(QSysInfo::currentCpuArchitecture()));
    if (!aOrigFunc || !aMyFunc)
        throw EFuncReplacementError(QStringLiteral("Cannot redirect a routine: the routine or its replacement is null"));

    OrigFunc = static_cast<std::uint8_t *>(GetActualAddr(aOrigFunc));
    MyFunc = aMyFunc;
    fJump = JumpCode(reinterpret_cast<std::uintptr_t>(OrigFunc), reinterpret_cast<std::uintptr_t>(MyFunc));
    std::memcpy(OrigDump.Bytes.data(), OrigFunc, fJump.Size);
    OrigDump.Size = fJump.Size;
    MakeCodeWritable(OrigFunc, fJump.Size);
}

TFuncReplacement::~TFuncReplacement()
{
    SetReplaced(false);
}

void TFuncReplacement::SetReplaced(bool Value)
{
    if (Value == fReplaced)
        return;
    WriteCode(OrigFunc, (Value ? fJump : OrigDump).View());
    fReplaced = Value;
}

void *TFuncReplacement::GetActualAddr(void *P)
{
    // The debugger thunk belongs to the older Windows family alone, so it is never followed
    // here; its 32-bit target could not address 64-bit code anyway.
    auto *p = static_cast<std::uint8_t *>(P);
    if (!p || !IsJmpIndirectRip(p))
        return P;
    // jmp [rip + disp32]: the displacement counts from the end of the six-byte instruction.
    const std::uint8_t *slot = p + 6 + ReadAt<std::int32_t>(p + 2);
    return ReadAt<void *>(slot);
}

bool TFuncReplacement::IsWin9xDebugThunk(const void *P)
{
    const auto *p = static_cast<const std::uint8_t *>(P);
    return p && p[0] == kPush32 && p[5] == kJmpRel32;
}
