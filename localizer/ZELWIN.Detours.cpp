#include "localizer/ZELWIN.Detours.h"

#include <QString>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <limits>

#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/syscall.h>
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

// The step of a code write that the system refused, and its error number.
struct TCodeWriteResult
{
    enum TStep { Done, MakeWritable, MakeExecutable } Step = Done;
    long Error = 0;
};

#if defined(__x86_64__)
// mprotect without a call: the code that writes code calls nothing that might lie on the very
// pages it makes non-executable (a PLT entry of the program does).
[[gnu::always_inline]] inline long ChangeProtection(std::uintptr_t first, std::size_t length, int protection)
{
    long result;
    asm volatile("syscall"
                 : "=a"(result)
                 : "0"(long(SYS_mprotect)), "D"(first), "S"(length), "d"(long(protection))
                 : "rcx", "r11", "memory");
    return result < 0 ? -result : 0;
}
#else
inline long ChangeProtection(std::uintptr_t first, std::size_t length, int protection)
{
    return mprotect(reinterpret_cast<void *>(first), length, protection) == 0 ? 0 : errno;
}
#endif

// The code that writes code: kept whole in a section of its own (never inlined or cloned
// into other code), and without sanitizer or coverage instrumentation, which would call into
// code that may lie on the very pages being written.
#if defined(__clang__)
#define ZELWIN_CODE_WRITER \
    __attribute__((noinline, section("zelwin_codewriter"), no_sanitize("address", "undefined", "coverage", "thread")))
#else
#define ZELWIN_CODE_WRITER \
    __attribute__((noipa, section("zelwin_codewriter"), no_sanitize_address, no_sanitize_undefined, no_sanitize_thread))
#endif

// Writes Size bytes of code at At, which lies in the Length bytes of whole pages at First: the
// pages become writable with WritableProtection, take the bytes and end up readable and
// executable, never writable. This routine lives in a section of its own and calls nothing,
// so that the only code that runs while the pages cannot be executed is its own, and the
// caller can tell from the section's bounds whether a write touches that code.
ZELWIN_CODE_WRITER TCodeWriteResult WriteCodeBytes(
    std::uint8_t *at, const std::uint8_t *code, std::size_t size, std::uintptr_t first, std::size_t length,
    int writableProtection)
{
    if (const long error = ChangeProtection(first, length, writableProtection))
        return {TCodeWriteResult::MakeWritable, error};
    for (std::size_t i = 0; i < size; ++i)
        static_cast<volatile std::uint8_t *>(at)[i] = code[i];
    if (const long error = ChangeProtection(first, length, PROT_READ | PROT_EXEC))
        return {TCodeWriteResult::MakeExecutable, error};
    return {};
}

} // namespace

// The bounds of the section of WriteCodeBytes, set by the linker.
extern "C" const std::uint8_t __start_zelwin_codewriter[];
extern "C" const std::uint8_t __stop_zelwin_codewriter[];

namespace {

// Writes Code at At and leaves its pages readable and executable. While it writes, the pages
// stay executable where the system allows writable code, so that no other code on them ever
// meets a page it cannot run; where it does not, they are writable and not executable, unless
// they hold the writing code itself, which must stay executable while it runs.
void WriteCode(std::uint8_t *at, std::span<const std::uint8_t> code)
{
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(at) & ~(pageSize - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(at) + code.size() + pageSize - 1) & ~(pageSize - 1);
    const auto writerFirst = reinterpret_cast<std::uintptr_t>(__start_zelwin_codewriter) & ~(pageSize - 1);
    const auto writerEnd = reinterpret_cast<std::uintptr_t>(__stop_zelwin_codewriter);
    const bool holdsWriter = first < writerEnd && writerFirst < end;
    const int writable = PROT_READ | PROT_WRITE | (holdsWriter ? PROT_EXEC : 0);

    TCodeWriteResult result = WriteCodeBytes(at, code.data(), code.size(), first, end - first,
                                             PROT_READ | PROT_WRITE | PROT_EXEC);
    if (result.Step == TCodeWriteResult::MakeWritable)
        result = WriteCodeBytes(at, code.data(), code.size(), first, end - first, writable);
    if (result.Step != TCodeWriteResult::Done) {
        const QString reason = QString::fromLocal8Bit(std::strerror(int(result.Error)));
        throw EOSError(result.Step == TCodeWriteResult::MakeWritable
                           ? QStringLiteral("Cannot make the code at %1 writable: %2").arg(AddressText(at), reason)
                           : QStringLiteral("Cannot make the code at %1 executable again: %2").arg(AddressText(at), reason));
    }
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
    // Writing the routine's own bytes changes no code, but finds out now, rather than at the
    // first switch, whether the system lets the code be written.
    WriteCode(OrigFunc, OrigDump.View());
}

TFuncReplacement::~TFuncReplacement()
{
    // A destructor cannot report; the system refusing a protection change it granted before
    // leaves the jump in place, which still lands in the replacement.
    try {
        SetReplaced(false);
    } catch (const Exception &) {
    }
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

namespace {

#if defined(__x86_64__)
constexpr unsigned kJumpSlot = R_X86_64_JUMP_SLOT;
constexpr unsigned kGlobalData = R_X86_64_GLOB_DAT;
#elif defined(__aarch64__)
constexpr unsigned kJumpSlot = R_AARCH64_JUMP_SLOT;
constexpr unsigned kGlobalData = R_AARCH64_GLOB_DAT;
#else
constexpr unsigned kJumpSlot = ~0u;
constexpr unsigned kGlobalData = ~0u;
#endif

struct TImportSearch
{
    const char *Symbol;
    void *Replacement;
    const std::function<bool(const char *)> &Include;
    std::uintptr_t PageSize;
    int Count = 0;
    long Error = 0;
    std::uintptr_t ErrorAt = 0;
};

// The tables of one module that name its imports.
struct TModuleImports
{
    const ElfW(Sym) *Symbols = nullptr;
    const char *Strings = nullptr;
    std::size_t StringsSize = 0;
    std::span<const ElfW(Rela)> Tables[2];
    // The part that the loader made read-only once relocated, in whole pages.
    std::uintptr_t ReadOnlyFirst = 0;
    std::uintptr_t ReadOnlyEnd = 0;
};

TModuleImports ModuleImports(const dl_phdr_info &Module, std::uintptr_t PageSize)
{
    TModuleImports imports;
    const ElfW(Dyn) *dynamic = nullptr;
    for (int i = 0; i < Module.dlpi_phnum; ++i) {
        const ElfW(Phdr) &header = Module.dlpi_phdr[i];
        if (header.p_type == PT_DYNAMIC)
            dynamic = reinterpret_cast<const ElfW(Dyn) *>(Module.dlpi_addr + header.p_vaddr);
        else if (header.p_type == PT_GNU_RELRO) {
            // The loader protects the pages wholly inside the segment.
            const std::uintptr_t first = Module.dlpi_addr + header.p_vaddr;
            imports.ReadOnlyFirst = first & ~(PageSize - 1);
            imports.ReadOnlyEnd = (first + header.p_memsz) & ~(PageSize - 1);
        }
    }
    if (!dynamic)
        return imports;
    // The loader has relocated the addresses of the dynamic section in place; an address
    // below the module's base has not been.
    const auto address = [&Module](ElfW(Addr) value) {
        return value < Module.dlpi_addr ? value + Module.dlpi_addr : value;
    };
    ElfW(Addr) jumpTable = 0, table = 0;
    std::size_t jumpTableSize = 0, tableSize = 0;
    bool rela = true;
    for (const ElfW(Dyn) *d = dynamic; d->d_tag != DT_NULL; ++d) {
        switch (d->d_tag) {
        case DT_SYMTAB: imports.Symbols = reinterpret_cast<const ElfW(Sym) *>(address(d->d_un.d_ptr)); break;
        case DT_STRTAB: imports.Strings = reinterpret_cast<const char *>(address(d->d_un.d_ptr)); break;
        case DT_STRSZ: imports.StringsSize = d->d_un.d_val; break;
        case DT_JMPREL: jumpTable = address(d->d_un.d_ptr); break;
        case DT_PLTRELSZ: jumpTableSize = d->d_un.d_val; break;
        case DT_PLTREL: rela = d->d_un.d_val == DT_RELA; break;
        case DT_RELA: table = address(d->d_un.d_ptr); break;
        case DT_RELASZ: tableSize = d->d_un.d_val; break;
        default: break;
        }
    }
    if (!imports.Symbols || !imports.Strings || !rela)
        return imports;
    const auto span = [](ElfW(Addr) at, std::size_t size) {
        return at ? std::span(reinterpret_cast<const ElfW(Rela) *>(at), size / sizeof(ElfW(Rela)))
                  : std::span<const ElfW(Rela)>();
    };
    imports.Tables[0] = span(jumpTable, jumpTableSize);
    imports.Tables[1] = span(table, tableSize);
    return imports;
}

// Sets one slot; a slot on a page the loader made read-only is made writable for the store.
long SetSlot(void **slot, void *value, const TModuleImports &imports, std::uintptr_t PageSize)
{
    const auto at = reinterpret_cast<std::uintptr_t>(slot);
    if (at < imports.ReadOnlyFirst || at >= imports.ReadOnlyEnd) {
        __atomic_store_n(slot, value, __ATOMIC_RELEASE);
        return 0;
    }
    const std::uintptr_t page = at & ~(PageSize - 1);
    if (mprotect(reinterpret_cast<void *>(page), PageSize, PROT_READ | PROT_WRITE) != 0)
        return errno;
    __atomic_store_n(slot, value, __ATOMIC_RELEASE);
    return mprotect(reinterpret_cast<void *>(page), PageSize, PROT_READ) == 0 ? 0 : errno;
}

int RedirectModule(dl_phdr_info *Module, std::size_t, void *Data)
{
    auto &search = *static_cast<TImportSearch *>(Data);
    const char *path = Module->dlpi_name ? Module->dlpi_name : "";
    // Besides the program, only modules loaded from a file: the vDSO's tables are not relocated.
    if ((*path && *path != '/') || !search.Include(path))
        return 0;
    const TModuleImports imports = ModuleImports(*Module, search.PageSize);
    for (const std::span<const ElfW(Rela)> &table : imports.Tables) {
        for (const ElfW(Rela) &entry : table) {
            const auto type = unsigned(ELF64_R_TYPE(entry.r_info));
            if (type != kJumpSlot && type != kGlobalData)
                continue;
            const ElfW(Sym) &symbol = imports.Symbols[ELF64_R_SYM(entry.r_info)];
            if (symbol.st_name >= imports.StringsSize || std::strcmp(imports.Strings + symbol.st_name, search.Symbol) != 0)
                continue;
            auto **slot = reinterpret_cast<void **>(Module->dlpi_addr + entry.r_offset);
            if (__atomic_load_n(slot, __ATOMIC_ACQUIRE) == search.Replacement)
                continue;
            if (const long error = SetSlot(slot, search.Replacement, imports, search.PageSize)) {
                search.Error = error;
                search.ErrorAt = reinterpret_cast<std::uintptr_t>(slot);
                return 1;
            }
            ++search.Count;
        }
    }
    return 0;
}

} // namespace

int RedirectImportSlots(const char *Symbol, void *Replacement, const std::function<bool(const char *ModulePath)> &Include)
{
    if (!Symbol || !Replacement)
        throw EFuncReplacementError(QStringLiteral("Cannot redirect a routine: the routine or its replacement is null"));
    TImportSearch search{Symbol, Replacement, Include, static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE))};
    dl_iterate_phdr(RedirectModule, &search);
    if (search.Error)
        throw EOSError(QStringLiteral("Cannot redirect the imports of %1 at %2: %3")
                           .arg(QString::fromLatin1(Symbol), AddressText(reinterpret_cast<void *>(search.ErrorAt)),
                                QString::fromLocal8Bit(std::strerror(int(search.Error)))));
    return search.Count;
}
