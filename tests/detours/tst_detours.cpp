/*
 * Tests how TFuncReplacement and RedirectImportSlots redirect routines. The tests cover the bytes
 * of the jumps, how an entry is followed through stubs and thunks, and how the jump is written and
 * restored in synthetic and compiled routines. They also cover how null addresses and protection
 * changes are refused, and the protection code has before, during and after a write. Synthetic
 * routines live in TCodePages. Compiled routines are redirected to replacements that reach the
 * real routine through CallReal, so gActive must point at the object under test before a
 * replacement runs. Permissions are read back from /proc/self/maps to prove that no mapping is
 * left writable and executable.
 */
#include "codepages.h"

#include "localizer/ZELWIN.Detours.h"
#include "platform/forms.h"
#include "platform/resstrings.h"

#include <QTemporaryFile>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <memory>

namespace {

QByteArray Bytes(const std::uint8_t *p, int count)
{
    return QByteArray(reinterpret_cast<const char *>(p), count);
}

// Two pages farther than a 32-bit displacement reaches from Near, above or below it.
std::unique_ptr<TCodePages> MapFarFrom(const TCodePages &near)
{
    constexpr std::uintptr_t GiB = std::uintptr_t{1} << 30;
    const auto base = reinterpret_cast<std::uintptr_t>(near.At(0));
    // Distances double from 4 GiB up to 256 GiB. Even the nearest candidate lies beyond the
    // roughly 2 GiB a rel32 reaches, from any byte of the two near pages.
    for (std::uintptr_t distance = 4 * GiB; distance <= 256 * GiB; distance *= 2) {
        std::vector<std::uintptr_t> candidates{base + distance};
        // The address below is tried only when Base - Distance stays above 1 GiB, so the
        // subtraction cannot wrap and the lowest addresses are never requested.
        if (base > distance + GiB)
            candidates.push_back(base - distance);
        for (const std::uintptr_t candidate : candidates) {
            // An exact address that is already taken leaves the object unmapped, and it is
            // destroyed when the loop moves on.
            auto pages = std::make_unique<TCodePages>(2, reinterpret_cast<void *>(candidate));
            if (pages->IsMapped())
                return pages;
        }
    }
    // Null when every candidate is taken; the caller turns this into a failed check.
    return nullptr;
}

// A file mapped shared and read-only: the system never lets it become writable.
class TReadOnlyFileMapping
{
public:
    explicit TReadOnlyFileMapping(const QString &fileName, std::size_t size)
        : m_size(size)
    {
        const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY);
        if (fd < 0)
            return;
        // The mapping is shared and comes from a descriptor opened read-only, so a later mprotect
        // asking for write access is refused with EACCES. refusedProtectionChangeIsReported relies
        // on that.
        void *p = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
        ::close(fd);
        if (p != MAP_FAILED)
            m_base = static_cast<std::uint8_t *>(p);
    }
    ~TReadOnlyFileMapping()
    {
        if (m_base)
            munmap(m_base, m_size);
    }
    TReadOnlyFileMapping(const TReadOnlyFileMapping &) = delete;
    TReadOnlyFileMapping &operator=(const TReadOnlyFileMapping &) = delete;

    // Null when the file could not be opened or mapped, which the test checks before using it.
    std::uint8_t *At(std::size_t offset) const { return m_base ? m_base + offset : nullptr; }

private:
    std::uint8_t *m_base = nullptr;
    std::size_t m_size;
};

// Writes "jmp Target" at P by hand, as another patcher would.
void PutNearJump(std::uint8_t *p, const std::uint8_t *target)
{
    // The narrowing to 32 bits is exact only for targets within rel32 reach; every caller here
    // jumps within one page.
    const auto displacement = static_cast<std::int32_t>(target - (p + 5));
    p[0] = 0xE9;
    std::memcpy(p + 1, &displacement, sizeof displacement);
}

// The replacement that a replacing routine of these tests switches off to reach the real one.
TFuncReplacement *gActive = nullptr;

// Calls the real routine of gActive: the jump is off during the call and back on after it,
// also when the call throws.
template <typename Call>
auto CallReal(Call call)
{
    // gActive is dereferenced in both the constructor and the destructor of the guard, so it must
    // be set for the whole call.
    struct TSwitchedOff
    {
        TSwitchedOff() { gActive->SetReplaced(false); }
        ~TSwitchedOff() { gActive->SetReplaced(true); }
    } off;
    return call();
}

// Long enough to take the jump: the volatile keeps its code from shrinking to a few bytes.
__attribute__((noipa)) int TripledPlusOne(int value)
{
    volatile int factor = 3;
    return value * factor + 1;
}

// Replaces TripledPlusOne. A plain call to TripledPlusOne would land back here while the jump is
// on, so the real one is reached through CallReal. For 2 the real routine returns 7 and this
// returns -7.
__attribute__((noipa)) int NegatedReal(int value)
{
    return -CallReal([value] {
        // The volatile pointer makes the call enter at TripledPlusOne's patched bytes rather than
        // at a copy the compiler could substitute.
        int (*volatile real)(int) = &TripledPlusOne;
        return real(value);
    });
}

// Replaces LoadResString with the same parameters and wraps the real result in brackets, turning
// "Open file" into "[Open file]".
QString BracketedResString(const TResStringRec *ResStringRec)
{
    return QLatin1Char('[') + CallReal([ResStringRec] { return LoadResString(ResStringRec); }) + QLatin1Char(']');
}

// Replaces InitInheritedComponent. It returns the real routine's result and then renames the
// instance, so the test can see which path ran.
bool NamingInitInheritedComponent(QObject *Instance, const QMetaObject *FormClass, const std::function<void()> &SetupUi)
{
    const bool built = CallReal([&] { return InitInheritedComponent(Instance, FormClass, SetupUi); });
    Instance->setObjectName(QStringLiteral("redirected"));
    return built;
}

// Shares the section of the code that writes code, so that a write to it has to keep that
// code executable.
[[gnu::noipa, gnu::section("zelwin_codewriter")]] int BesideTheCodeWriter(int value)
{
    // For 4 this returns 4 * 5 + 2 = 22.
    volatile int factor = 5;
    return value * factor + 2;
}

[[gnu::noipa]] int Doubled(int value)
{
    // The replacement in codeNeverStaysWritable: for 4 it returns 8, distinct from both 13 and 22.
    return value * 2;
}

// The permissions ("r-xp", ...) of the mapping that holds P, from /proc/self/maps.
QString Permissions(const void *p)
{
    // Empty when the file cannot be read or no mapping holds P.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return QString();
    const auto address = reinterpret_cast<quint64>(p);
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const QList<QByteArray> range = fields.value(0).split('-');
        // Each line starts with "start-end" in hex, where the end is exclusive, hence the strict
        // comparison.
        if (range.size() == 2 && address >= range[0].toULongLong(nullptr, 16) && address < range[1].toULongLong(nullptr, 16))
            return QString::fromLatin1(fields.value(1));
    }
    return QString();
}

// The lines of /proc/self/maps of mappings that are writable and executable at once.
QStringList WritableExecutableMappings()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("/proc/self/maps cannot be read")};
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        // Field 1 is the permission string; "rwx" at its start marks a mapping that is writable
        // and executable at once.
        if (line.split(' ').value(1).startsWith("rwx"))
            found.append(QString::fromLatin1(line));
    }
    return found;
}

} // namespace

// GNU linkers define __start_ and __stop_ symbols for a section named like a C identifier. Here
// they bound zelwin_codewriter, so a test can confirm that BesideTheCodeWriter landed inside it.
extern "C" const std::uint8_t __start_zelwin_codewriter[];
extern "C" const std::uint8_t __stop_zelwin_codewriter[];

class TestDetours : public QObject
{
    Q_OBJECT

private slots:
    void jumpCode_data();
    void jumpCode();
    void isWin9xDebugThunk_data();
    void isWin9xDebugThunk();
    void getActualAddr_data();
    void getActualAddr();
    void redirectsAndRestores_data();
    void redirectsAndRestores();
    void switchingOnTwiceWritesOnce();
    void switchingOffWhenOffWritesNothing();
    void nullAddressesAreRefused_data();
    void nullAddressesAreRefused();
    void refusedProtectionChangeIsReported();
    void redirectsCompiledRoutine();
    void redirectsLoadResString();
    void redirectsInitInheritedComponent();
    void codeNeverStaysWritable_data();
    void codeNeverStaysWritable();
    void redirectsTheProgramsImportSlots();
};

void TestDetours::jumpCode_data()
{
    QTest::addColumn<quint64>("to");
    QTest::addColumn<QByteArray>("code");

    // All from 4 GiB, so that both directions have room beyond 2 GiB.
    QTest::newRow("forward") << quint64{0x100000105} << QByteArray::fromHex("e900010000");
    QTest::newRow("backward, two's complement") << quint64{0x0FFFFFF00} << QByteArray::fromHex("e9fbfeffff");
    QTest::newRow("onto itself") << quint64{0x100000000} << QByteArray::fromHex("e9fbffffff");
    // 0x180000004 - 0x100000005 = 0x7FFFFFFF, the largest rel32, so the next row is one byte out
    // of reach.
    QTest::newRow("farthest forward") << quint64{0x180000004} << QByteArray::fromHex("e9ffffff7f");
    QTest::newRow("one beyond forward") << quint64{0x180000005} << QByteArray::fromHex("ff25000000000500008001000000");
    // 0x080000005 - 0x100000005 = -0x80000000, the smallest rel32, so one byte lower needs the far
    // form.
    QTest::newRow("farthest backward") << quint64{0x080000005} << QByteArray::fromHex("e900000080");
    QTest::newRow("one beyond backward") << quint64{0x080000004} << QByteArray::fromHex("ff25000000000400008000000000");
    QTest::newRow("far up") << quint64{0x7FFF12345678} << QByteArray::fromHex("ff250000000078563412ff7f0000");
}

void TestDetours::jumpCode()
{
    QFETCH(quint64, to);
    QFETCH(QByteArray, code);

    const TCodeBytes jump = JumpCode(0x100000000, to);
    QCOMPARE(Bytes(jump.View().data(), int(jump.View().size())), code);
}

void TestDetours::isWin9xDebugThunk_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<bool>("thunk");

    // Only a push (0x68) followed at byte 5 by a near jump counts as a thunk. Each other row lacks
    // one of the two, and a null address must give false rather than be read.
    QTest::newRow("push, then jump") << QByteArray::fromHex("6844332211e900000000") << true;
    QTest::newRow("push, then no jump") << QByteArray::fromHex("6844332211c3cccccccc") << false;
    QTest::newRow("jump without push") << QByteArray::fromHex("e90000000068e9000000") << false;
    QTest::newRow("import stub") << QByteArray::fromHex("ff2500000000e9000000") << false;
    QTest::newRow("null") << QByteArray() << false;
}

void TestDetours::isWin9xDebugThunk()
{
    QFETCH(QByteArray, code);
    QFETCH(bool, thunk);

    // A null QByteArray is passed as a null pointer, not as an empty buffer.
    QCOMPARE(TFuncReplacement::IsWin9xDebugThunk(code.isNull() ? nullptr : code.constData()), thunk);
}

void TestDetours::getActualAddr_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("entry");

    // Offsets in the page built by getActualAddr; -1 is the null address.
    QTest::newRow("routine") << 0x100 << 0x100;
    // "Stub to a stub" expects only one level to be followed: 0x500 goes through slot 0x320 to the
    // stub at 0x400 and stops there. A debugger thunk is returned as it is.
    QTest::newRow("stub, slot after it") << 0x080 << 0x100;
    QTest::newRow("stub, slot before it") << 0x400 << 0x100;
    QTest::newRow("stub to a stub: one followed") << 0x500 << 0x400;
    QTest::newRow("debugger thunk: not followed here") << 0x600 << 0x600;
    QTest::newRow("null") << -1 << -1;
}

void TestDetours::getActualAddr()
{
    QFETCH(int, start);
    QFETCH(int, entry);

    // The page layout is a routine at 0x100 and slot 0x300 pointing at it. Stubs at 0x080 and
    // 0x400 go through that slot, one with the slot after it and one with the slot before it. Slot
    // 0x320 points at the stub at 0x400, and the stub at 0x500 goes through it. A thunk sits at
    // 0x600.
    TCodePages pages(1);
    pages.PutReturning(0x100, 1);
    pages.PutPointer(0x300, pages.At(0x100));
    pages.PutImportStub(0x080, 0x300);
    // The slot lies before this stub: 0x300 - 0x406 gives a negative displacement of -0x106.
    pages.PutImportStub(0x400, 0x300);
    pages.PutPointer(0x320, pages.At(0x400));
    pages.PutImportStub(0x500, 0x320);
    // push <low half of the stub's address>; jmp to the stub
    pages.Put(0x600, {0x68});
    // The push takes only a 32-bit immediate, so only the low half of the stub's address fits.
    const auto low = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pages.At(0x080)));
    std::memcpy(pages.At(0x601), &low, sizeof low);
    PutNearJump(pages.At(0x605), pages.At(0x080));
    // Lookups run on read-and-execute pages, as they would on a loaded program's code.
    pages.MakeCodeOnly();

    // An offset of -1 stands for the null address in both columns.
    const auto at = [&](int offset) { return offset < 0 ? nullptr : pages.At(offset); };
    QCOMPARE(TFuncReplacement::GetActualAddr(at(start)), static_cast<void *>(at(entry)));
}

void TestDetours::redirectsAndRestores_data()
{
    QTest::addColumn<bool>("routineFar");
    QTest::addColumn<int>("routine");
    QTest::addColumn<bool>("replacementFar");
    QTest::addColumn<int>("replacement");
    QTest::addColumn<int>("stub");
    QTest::addColumn<int>("jumpSize");

    // Offsets in two near pages, or in two pages farther than 2 GiB; stub -1: called directly.
    const int page = int(TCodePages::PageSize());
    // jumpSize is 5 when routine and replacement are within rel32 reach, and 14 when either lies
    // in the far pages.
    QTest::newRow("forward") << false << 0x100 << false << 0x800 << -1 << 5;
    QTest::newRow("backward") << false << 0x800 << false << 0x100 << -1 << 5;
    // The routine starts 3 bytes before the page boundary, so a 5-byte jump spans both pages; page
    // - 7 does the same for the 14-byte jump.
    QTest::newRow("across a page boundary") << false << page - 3 << false << 0x100 << -1 << 5;
    QTest::newRow("far replacement") << false << 0x100 << true << 0x100 << -1 << 14;
    QTest::newRow("far routine") << true << 0x100 << false << 0x100 << -1 << 14;
    QTest::newRow("far, across a page boundary") << false << page - 7 << true << 0x100 << -1 << 14;
    // The stub at 0x080 has its slot 0x700 after it, and the stub at 0x900 has the slot before it.
    // The jump is expected at the routine the stub reaches, not at the stub.
    QTest::newRow("through a stub, slot after it") << false << 0x400 << false << 0x100 << 0x080 << 5;
    QTest::newRow("through a stub, slot before it") << false << 0x400 << false << 0x100 << 0x900 << 5;
}

void TestDetours::redirectsAndRestores()
{
    QFETCH(bool, routineFar);
    QFETCH(int, routine);
    QFETCH(bool, replacementFar);
    QFETCH(int, replacement);
    QFETCH(int, stub);
    QFETCH(int, jumpSize);

    // Two pages let routines straddle a boundary and hold offsets up to 0x900 alongside slot
    // 0x700.
    TCodePages nearPages(2);
    std::unique_ptr<TCodePages> farPages;
    if (routineFar || replacementFar) {
        farPages = MapFarFrom(nearPages);
        QVERIFY2(farPages, "no free address space farther than 2 GiB");
    }
    TCodePages &routinePages = routineFar ? *farPages : nearPages;
    TCodePages &replacementPages = replacementFar ? *farPages : nearPages;

    routinePages.PutReturning(routine, 1111);
    replacementPages.PutReturning(replacement, 2222);
    std::uint8_t *const routineAt = routinePages.At(routine);
    std::uint8_t *entry = routineAt;
    if (stub >= 0) {
        nearPages.PutPointer(0x700, routineAt);
        nearPages.PutImportStub(stub, 0x700);
        entry = nearPages.At(stub);
    }
    // Everything is made read-and-execute before a TFuncReplacement exists, as code is when a
    // program is loaded.
    nearPages.MakeCodeOnly();
    if (farPages)
        farPages->MakeCodeOnly();
    // 16 bytes is the whole synthetic routine; 6 bytes is a stub's jump through its slot.
    const QByteArray original = Bytes(routineAt, 16);
    const QByteArray entryCode = Bytes(entry, 6);

    {
        TFuncReplacement replaced(entry, replacementPages.At(replacement));
        // Construction alone must leave the routine unchanged and not yet redirected.
        QVERIFY(!replaced.Replaced());
        QCOMPARE(Bytes(routineAt, 16), original);
        QCOMPARE(CallRoutine(entry), 1111);

        replaced.SetReplaced(true);
        QVERIFY(replaced.Replaced());
        // The first byte tells the near form (E9) from the far form (FF).
        QCOMPARE(int(routineAt[0]), jumpSize == 5 ? 0xE9 : 0xFF);
        QCOMPARE(JumpTarget(routineAt), static_cast<const std::uint8_t *>(replacementPages.At(replacement)));
        // Bytes past the jump must keep their original values.
        QCOMPARE(Bytes(routineAt + jumpSize, 16 - jumpSize), original.mid(jumpSize));
        QCOMPARE(CallRoutine(entry), 2222);
        if (stub >= 0)
            QCOMPARE(Bytes(entry, 6), entryCode);

        replaced.SetReplaced(false);
        QVERIFY(!replaced.Replaced());
        QCOMPARE(Bytes(routineAt, 16), original);
        QCOMPARE(CallRoutine(entry), 1111);

        // The jump is switched on again before the scope ends, so the destructor has to remove it.
        replaced.SetReplaced(true);
        QCOMPARE(CallRoutine(entry), 2222);
    }
    QCOMPARE(Bytes(routineAt, 16), original);
    QCOMPARE(CallRoutine(entry), 1111);
}

void TestDetours::switchingOnTwiceWritesOnce()
{
    TCodePages pages(1);
    pages.PutReturning(0x100, 1);
    pages.PutReturning(0x200, 2);
    pages.PutReturning(0x300, 3);
    pages.MakeCodeOnly();

    TFuncReplacement replaced(pages.At(0x100), pages.At(0x200));
    replaced.SetReplaced(true);
    // Retargeted behind the object's back: a second switch-on must not write its jump again.
    pages.MakeWritable();
    PutNearJump(pages.At(0x100), pages.At(0x300));
    pages.MakeCodeOnly();
    replaced.SetReplaced(true);
    QVERIFY(replaced.Replaced());
    QCOMPARE(CallRoutine(pages.At(0x100)), 3);

    // Switching off puts the routine's original bytes back, over the foreign jump as well, so the
    // call returns 1.
    replaced.SetReplaced(false);
    QCOMPARE(CallRoutine(pages.At(0x100)), 1);
}

void TestDetours::switchingOffWhenOffWritesNothing()
{
    TCodePages pages(1);
    pages.PutReturning(0x100, 1);
    pages.PutReturning(0x200, 2);
    pages.PutReturning(0x300, 3);
    pages.MakeCodeOnly();

    {
        TFuncReplacement replaced(pages.At(0x100), pages.At(0x200));
        // Another patch written after the object was made; neither switching off nor the
        // destruction of an object that never switched on may overwrite it.
        pages.MakeWritable();
        PutNearJump(pages.At(0x100), pages.At(0x300));
        pages.MakeCodeOnly();
        replaced.SetReplaced(false);
        QVERIFY(!replaced.Replaced());
        // The foreign jump to 0x300 survives switching off an object that never switched on.
        QCOMPARE(CallRoutine(pages.At(0x100)), 3);
    }
    // Destroying that object leaves the foreign jump in place too.
    QCOMPARE(CallRoutine(pages.At(0x100)), 3);
}

void TestDetours::nullAddressesAreRefused_data()
{
    QTest::addColumn<bool>("routineNull");
    QTest::addColumn<bool>("replacementNull");

    QTest::newRow("routine") << true << false;
    QTest::newRow("replacement") << false << true;
    QTest::newRow("both") << true << true;
}

void TestDetours::nullAddressesAreRefused()
{
    QFETCH(bool, routineNull);
    QFETCH(bool, replacementNull);

    TCodePages pages(1);
    pages.PutReturning(0x100, 1);
    pages.PutReturning(0x200, 2);
    pages.MakeCodeOnly();
    const QByteArray original = Bytes(pages.At(0x100), 16);

    try {
        // The constructor itself must throw when either pointer is null.
        TFuncReplacement replaced(routineNull ? nullptr : pages.At(0x100), replacementNull ? nullptr : pages.At(0x200));
        QFAIL("a null address was accepted");
    } catch (const EFuncReplacementError &e) {
        QCOMPARE(e.ClassName(), QStringLiteral("EFuncReplacementError"));
        QCOMPARE(e.Message, QStringLiteral("Cannot redirect a routine: the routine or its replacement is null"));
    }
    // A refused construction writes nothing into the routine.
    QCOMPARE(Bytes(pages.At(0x100), 16), original);
}

void TestDetours::refusedProtectionChangeIsReported()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    // One page of int3 gives the file the size of the mapping below.
    const QByteArray code(int(TCodePages::PageSize()), char(0xCC));
    QCOMPARE(file.write(code), qint64(code.size()));
    file.close();
    const TReadOnlyFileMapping mapping(file.fileName(), code.size());
    QVERIFY(mapping.At(0));
    TCodePages replacement(1);

    try {
        // The constructor, not SetReplaced, must already report that the code cannot be made
        // writable.
        TFuncReplacement replaced(mapping.At(0x100), replacement.At(0));
        QFAIL("the refused protection change was not reported");
    } catch (const EOSError &e) {
        QCOMPARE(e.ClassName(), QStringLiteral("EOSError"));
        QVERIFY2(e.Message.startsWith(QStringLiteral("Cannot make the code at 0x")), qPrintable(e.Message));
        // The message ends with the system's text for EACCES, the error a read-only shared mapping
        // gives.
        QVERIFY2(e.Message.endsWith(QString::fromLocal8Bit(std::strerror(EACCES))), qPrintable(e.Message));
    }
}

void TestDetours::redirectsCompiledRoutine()
{
    // Calls go through the volatile pointer, so they enter at TripledPlusOne's possibly patched
    // bytes.
    int (*volatile routine)(int) = &TripledPlusOne;
    QCOMPARE(routine(2), 7);
    {
        TFuncReplacement replaced(&TripledPlusOne, &NegatedReal);
        // gActive is set before switching on, because NegatedReal dereferences it through
        // CallReal.
        gActive = &replaced;
        QCOMPARE(routine(2), 7);
        replaced.SetReplaced(true);
        QCOMPARE(routine(2), -7);
        // For -5 the real routine gives -14, so the replacement returns 14.
        QCOMPARE(routine(-5), 14);
        QVERIFY(replaced.Replaced());
        replaced.SetReplaced(false);
        QCOMPARE(routine(2), 7);
        // Left on so that the destructor has to restore the routine.
        replaced.SetReplaced(true);
    }
    // Cleared once the object it pointed at is gone.
    gActive = nullptr;
    QCOMPARE(routine(2), 7);
}

void TestDetours::redirectsLoadResString()
{
    // An identifier of 65536 or more is the address of the text itself: no string table needed.
    static const char text[] = "Open file";
    const TResStringRec rec{nullptr, reinterpret_cast<std::uintptr_t>(text)};
    QCOMPARE(ResStr(rec), QStringLiteral("Open file"));
    {
        TFuncReplacement replaced(&LoadResString, &BracketedResString);
        gActive = &replaced;
        replaced.SetReplaced(true);
        // The replacement runs the real LoadResString and brackets its text.
        QCOMPARE(ResStr(rec), QStringLiteral("[Open file]"));
        QVERIFY(replaced.Replaced());
    }
    gActive = nullptr;
    QCOMPARE(ResStr(rec), QStringLiteral("Open file"));
}

void TestDetours::redirectsInitInheritedComponent()
{
    int built = 0;
    const auto setupUi = [&built] { ++built; };
    QObject first;
    {
        TFuncReplacement replaced(&InitInheritedComponent, &NamingInitInheritedComponent);
        gActive = &replaced;
        replaced.SetReplaced(true);
        // The real routine still runs (built becomes 1) and the replacement then renames the
        // instance.
        QVERIFY(InitInheritedComponent(&first, &QObject::staticMetaObject, setupUi));
        QCOMPARE(built, 1);
        QCOMPARE(first.objectName(), QStringLiteral("redirected"));
        QVERIFY(replaced.Replaced());
    }
    gActive = nullptr;
    QObject second;
    // After destruction the call reaches the real routine alone, which runs setupUi but sets no
    // name.
    QVERIFY(InitInheritedComponent(&second, &QObject::staticMetaObject, setupUi));
    QCOMPARE(built, 2);
    QCOMPARE(second.objectName(), QString());
}

void TestDetours::codeNeverStaysWritable_data()
{
    // The three rows cover synthetic code in TCodePages, a compiled routine, and one placed in the
    // same section as the code that writes the jump.
    QTest::addColumn<QString>("routine");
    QTest::newRow("synthetic code") << "synthetic";
    QTest::newRow("compiled routine") << "compiled";
    QTest::newRow("beside the code writer") << "beside";
}

void TestDetours::codeNeverStaysWritable()
{
    QFETCH(QString, routine);
    TCodePages pages(1);
    pages.PutReturning(0x100, 1);
    pages.PutReturning(0x200, 2);
    pages.MakeCodeOnly();

    std::uint8_t *original = pages.At(0x100);
    void *replacement = pages.At(0x200);
    int argument = 0, before = 1, after = 2;
    if (routine == QLatin1String("compiled")) {
        original = reinterpret_cast<std::uint8_t *>(&TripledPlusOne);
        replacement = reinterpret_cast<void *>(&Doubled);
        // TripledPlusOne(4) = 13 before the switch and Doubled(4) = 8 after it.
        argument = 4, before = 13, after = 8;
    } else if (routine == QLatin1String("beside")) {
        original = reinterpret_cast<std::uint8_t *>(&BesideTheCodeWriter);
        replacement = reinterpret_cast<void *>(&Doubled);
        // BesideTheCodeWriter(4) = 22 before and Doubled(4) = 8 after.
        argument = 4, before = 22, after = 8;
        // Confirms the linker really placed the routine in the code writer's section.
        QVERIFY(original >= __start_zelwin_codewriter && original < __stop_zelwin_codewriter);
    }
    const auto call = [&] {
        int (*volatile f)(int) = reinterpret_cast<int (*)(int)>(original);
        return f(argument);
    };
    QCOMPARE(call(), before);
    // Checks that no mapping was writable and executable before the test, so any found later comes
    // from the replacement.
    QVERIFY(WritableExecutableMappings().isEmpty());
    {
        TFuncReplacement replaced(original, replacement);
        // Construction must leave the routine's mapping read-and-execute.
        QCOMPARE(Permissions(original), QStringLiteral("r-xp"));
        replaced.SetReplaced(true);
        QCOMPARE(call(), after);
        QCOMPARE(Permissions(original), QStringLiteral("r-xp"));
        // Writing the jump must not leave any mapping writable and executable, including the
        // writer's own section in the "beside" row.
        QCOMPARE(WritableExecutableMappings(), QStringList());
        replaced.SetReplaced(false);
        QCOMPARE(call(), before);
        QCOMPARE(Permissions(original), QStringLiteral("r-xp"));
        QCOMPARE(WritableExecutableMappings(), QStringList());
        replaced.SetReplaced(true);
    }
    QCOMPARE(call(), before);
    QCOMPARE(Permissions(original), QStringLiteral("r-xp"));
    QCOMPARE(WritableExecutableMappings(), QStringList());
}

namespace {

// The replacement reports every variable as set.
bool RedirectedIsSet(const char *)
{
    return true;
}

// The program's modules: every one but Qt's own libraries.
bool OutsideQt(const char *Path)
{
    // Modules whose path contains "/libQt6" are excluded, so Qt's own calls keep going to the real
    // routine.
    return !std::strstr(Path, "/libQt6");
}

} // namespace

// The program's calls of a routine of a shared library reach the replacement once its import
// slots are set; only data is written, and slots already set are left alone.
void TestDetours::redirectsTheProgramsImportSlots()
{
    // The mangled name of qEnvironmentVariableIsSet(const char *), the name the import slots are
    // looked up by.
    const char symbol[] = "_Z25qEnvironmentVariableIsSetPKc";
    using TIsSet = bool (*)(const char *);
    // RTLD_NEXT finds the definition in a module loaded after this one, which gives an address
    // that bypasses the program's slots.
    const auto real = reinterpret_cast<TIsSet>(dlsym(RTLD_NEXT, symbol));
    QVERIFY(real);
    const char *variable = "ZELWIN_NO_SUCH_VARIABLE";
    QVERIFY(!qEnvironmentVariableIsSet(variable));
    // Recorded so the test can prove that the library's code keeps its permissions.
    const QString codeBefore = Permissions(reinterpret_cast<const void *>(real));

    QVERIFY(RedirectImportSlots(symbol, reinterpret_cast<void *>(&RedirectedIsSet), OutsideQt) > 0);
    const bool redirected = qEnvironmentVariableIsSet(variable);
    // Redirecting again to the same replacement finds every slot already set and must return 0.
    const int again = RedirectImportSlots(symbol, reinterpret_cast<void *>(&RedirectedIsSet), OutsideQt);
    // Qt's library itself is untouched: its code, and the routine reached directly.
    const bool direct = real(variable);
    // The slots are pointed back at the real routine before the results are checked, so a failing
    // check leaves the program's calls working.
    QVERIFY(RedirectImportSlots(symbol, reinterpret_cast<void *>(real), OutsideQt) > 0);
    QVERIFY(redirected);
    QCOMPARE(again, 0);
    QVERIFY(!direct);
    QCOMPARE(Permissions(reinterpret_cast<const void *>(real)), codeBefore);
    QCOMPARE(WritableExecutableMappings(), QStringList());
    QVERIFY(!qEnvironmentVariableIsSet(variable));
    // A name that no module imports sets no slot.
    QCOMPARE(RedirectImportSlots("qNoSuchRoutineAnywhere", reinterpret_cast<void *>(real), OutsideQt), 0);
}

QTEST_GUILESS_MAIN(TestDetours)
#include "tst_detours.moc"
