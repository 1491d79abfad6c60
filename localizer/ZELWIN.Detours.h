#pragma once

#include "platform/exceptions.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>

// A routine that cannot be redirected: none given, or code of a processor this unit does not write.
ZELWIN_DECLARE_EXCEPTION(EFuncReplacementError, Exception)

// A few bytes of x86-64 machine code: a jump, or the bytes it overwrites.
struct TCodeBytes
{
    // The longest jump: FF 25 00000000 and an 8-byte address.
    static constexpr std::size_t MaxSize = 14;

    std::array<std::uint8_t, MaxSize> Bytes{};
    std::size_t Size = 0;

    std::span<const std::uint8_t> View() const { return {Bytes.data(), Size}; }
};

// The jump written at From that lands at To. The five-byte E9 with a 32-bit displacement where
// that reaches; otherwise FF 25 with a zero displacement, which jumps through the 8-byte address
// stored right after it. That form changes no register, so arguments passed in any register,
// including AL of a variadic call and the static chain in R10, arrive untouched.
TCodeBytes JumpCode(std::uintptr_t From, std::uintptr_t To);

// Redirects one routine of the running program to a replacement by writing a jump over the
// start of its machine code, and undoes it by writing the saved bytes back. The routine must be
// at least as long as the jump (5 bytes, 14 for a replacement farther than 2 GiB) and no jump
// inside it may land in those bytes. A thread that runs the routine while its code is written
// may execute half a jump, so code is only written while the program has a single thread: the
// runtime switches its replacements on once, as the program starts, and never off again; the
// replacement decides for itself whether to act.
class TFuncReplacement
{
public:
    // Prepares the redirection without switching it on. Each switch writes the routine's entry
    // and leaves its page(s) readable and executable, never writable. Throws
    // EFuncReplacementError for a null address or on a processor other than x86-64, EOSError
    // when the system refuses the protection change (SetReplaced throws EOSError then too).
    TFuncReplacement(void *aOrigFunc, void *aMyFunc);

    // The same for two routines of one signature, so that a replacement cannot receive
    // arguments of another shape.
    template <typename Fn>
        requires std::is_function_v<Fn>
    TFuncReplacement(Fn *aOrigFunc, Fn *aMyFunc)
        : TFuncReplacement(reinterpret_cast<void *>(aOrigFunc), reinterpret_cast<void *>(aMyFunc))
    {
    }

    // Writes the saved bytes back if the jump is in place.
    ~TFuncReplacement();

    TFuncReplacement(const TFuncReplacement &) = delete;
    TFuncReplacement &operator=(const TFuncReplacement &) = delete;

    bool Replaced() const { return fReplaced; }
    void SetReplaced(bool Value);

    // The real entry of the routine at P: an import stub FF 25 is followed, once, through the
    // pointer it jumps by. Null stays null.
    static void *GetActualAddr(void *P);

    // Whether P holds the thunk (68 and a 32-bit value, then E9) that the debugger of the
    // older Windows family put before routines.
    static bool IsWin9xDebugThunk(const void *P);

private:
    TCodeBytes OrigDump;
    std::uint8_t *OrigFunc = nullptr;
    void *MyFunc = nullptr;
    bool fReplaced = false;
    TCodeBytes fJump;
};

// Redirects the calls that loaded modules make to a routine of a shared library, by setting the
// module's import slots for Symbol (its global offset table entries) to Replacement. Only data
// is written, one aligned pointer at a time, so threads calling the routine meanwhile reach
// either the routine or the replacement; no code is ever touched. Include chooses the modules
// by their path (the main program's path is empty). Slots already redirected are left alone, so
// calling it again redirects only modules loaded since. Returns the number of slots redirected;
// throws EOSError when the system refuses to make a protected slot writable.
int RedirectImportSlots(const char *Symbol, void *Replacement, const std::function<bool(const char *ModulePath)> &Include);
