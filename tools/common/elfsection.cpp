/*
 * Reads the bytes of one named section from an ELF file of either class and byte order.
 * ReadElfSection opens the file through ElfFile, whose read checks every offset and size against
 * the file's size before it seeks, so each table comes back as a bounded QByteArray. Layout
 * chooses the 32- or 64-bit structures and turns their fields into host order, as Header for the
 * file header and Section for each section header. The function reads the section header table,
 * then the name table that it points to, and returns the bytes of the first section whose name
 * matches.
 */
#include "tools/common/elfsection.h"

#include "platform/fileio.h"

#include <QFile>
#include <QtEndian>

#include <elf.h>

#include <algorithm>
#include <cstring>

namespace {

// No program file comes near this size; a larger "target" is no program.
constexpr qint64 MaxTargetSize = qint64(4) << 30;

// Holds the open file with its size taken once at opening, so every later bounds check compares
// against that one value.
class ElfFile
{
public:
    explicit ElfFile(const QString &path)
        : m_path(path)
    {
        QString reason;
        if (!OpenRegularFile(m_file, path, MaxTargetSize, &reason))
            throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
        m_size = quint64(m_file.size());
    }

    [[noreturn]] void corrupt(const QString &what) const
    {
        throw ETargetError(QStringLiteral("\"%1\" is not a valid ELF file: %2").arg(m_path, what));
    }

    // Reads Size bytes at Offset, all of them inside the file.
    QByteArray read(quint64 offset, quint64 size, const char *what) const
    {
        // Compares size with m_size - offset, not offset + size, so large values from the file
        // cannot wrap around; e.g. m_size 100, offset 90, size 20 gives 20 > 10 and is rejected.
        if (offset > m_size || size > m_size - offset)
            corrupt(QStringLiteral("the %1 lies beyond the end of the file").arg(QLatin1String(what)));
        QFile &f = m_file;
        if (!f.seek(qint64(offset)))
            throw EFOpenError(QStringLiteral("Cannot read file \"%1\". %2").arg(m_path, f.errorString()));
        QByteArray data = f.read(qint64(size));
        // The range was already checked against the file, so a short read is treated as a read
        // failure, not as a corrupt file.
        if (quint64(data.size()) != size)
            throw EFOpenError(QStringLiteral("Cannot read file \"%1\". %2").arg(m_path, f.errorString()));
        return data;
    }

    quint64 size() const { return m_size; }

private:
    mutable QFile m_file; // reading moves its position, nothing else
    QString m_path;
    quint64 m_size = 0;
};

// Values of the file in the byte order of the file, as the host reads them.
template <typename T>
T inHostOrder(T Value, bool BigEndian)
{
    return BigEndian ? qFromBigEndian(Value) : qFromLittleEndian(Value);
}

// The structure T at Offset of Data, which the caller has checked holds it.
template <typename T>
T structAt(const QByteArray &Data, qsizetype Offset)
{
    T value;
    // memcpy rather than a pointer cast, because Offset inside Data need not be aligned for T.
    std::memcpy(&value, Data.constData() + Offset, sizeof value);
    return value;
}

// What the reader needs of the file header and of a section header, in host order.
struct Header
{
    quint64 SectionTable;
    quint16 EntrySize;
    quint64 Count;
    quint32 NameTableIndex;
};

struct Section
{
    quint32 Name;
    quint32 Type;
    quint64 Offset;
    quint64 Size;
    quint32 Link;
};

// One class of ELF file (32 or 64 bit) in one byte order.
struct Layout
{
    bool Is64;
    bool BigEndian;

    qsizetype headerSize() const { return Is64 ? sizeof(Elf64_Ehdr) : sizeof(Elf32_Ehdr); }
    qsizetype sectionSize() const { return Is64 ? sizeof(Elf64_Shdr) : sizeof(Elf32_Shdr); }

    Header header(const QByteArray &Data) const
    {
        return Is64 ? headerOf(structAt<Elf64_Ehdr>(Data, 0)) : headerOf(structAt<Elf32_Ehdr>(Data, 0));
    }
    // The section header at Offset of Table, which holds sectionSize() bytes there.
    Section section(const QByteArray &Table, qsizetype Offset) const
    {
        return Is64 ? sectionOf(structAt<Elf64_Shdr>(Table, Offset)) : sectionOf(structAt<Elf32_Shdr>(Table, Offset));
    }

private:
    template <typename T>
    T host(T Value) const
    {
        return inHostOrder(Value, BigEndian);
    }
    template <typename Ehdr>
    Header headerOf(const Ehdr &H) const
    {
        // Each field is put in host order at its own width before it widens into Header, so
        // swapping a 16-bit field never moves its bytes into 64 bits.
        return {host(H.e_shoff), host(H.e_shentsize), host(H.e_shnum), host(H.e_shstrndx)};
    }
    template <typename Shdr>
    Section sectionOf(const Shdr &S) const
    {
        return {host(S.sh_name), host(S.sh_type), host(S.sh_offset), host(S.sh_size), host(S.sh_link)};
    }
};

} // namespace

QByteArray ReadElfSection(const QString &Path, const QByteArray &SectionName)
{
    const ElfFile file(Path);
    // Gives the plainer "too short" message for tiny files, before read would report the
    // identification as lying beyond the end.
    if (file.size() < EI_NIDENT)
        file.corrupt(QStringLiteral("the file is too short"));
    const QByteArray ident = file.read(0, EI_NIDENT, "identification");
    if (std::memcmp(ident.constData(), ELFMAG, SELFMAG) != 0)
        throw ETargetError(QStringLiteral("\"%1\" is not an ELF executable").arg(Path));
    const char elfClass = ident[EI_CLASS];
    const char byteOrder = ident[EI_DATA];
    if ((elfClass != ELFCLASS32 && elfClass != ELFCLASS64) || (byteOrder != ELFDATA2LSB && byteOrder != ELFDATA2MSB))
        file.corrupt(QStringLiteral("unknown class or byte order"));
    // Only the two classes and the two byte orders get past the check above, so Layout's two flags
    // cover every file that reaches here.
    const Layout l{elfClass == ELFCLASS64, byteOrder == ELFDATA2MSB};

    const Header header = l.header(file.read(0, quint64(l.headerSize()), "file header"));
    const quint64 shoff = header.SectionTable;
    const quint16 shentsize = header.EntrySize;
    quint64 shnum = header.Count;
    quint32 shstrndx = header.NameTableIndex;
    if (shoff == 0)
        file.corrupt(QStringLiteral("it has no section header table"));
    // Larger entries are accepted: the table is walked with shentsize as its stride, and only the
    // leading sectionSize() bytes of each entry are decoded.
    if (shentsize < l.sectionSize())
        file.corrupt(QStringLiteral("section header entries are too small"));
    if (shnum == 0 || shstrndx == SHN_XINDEX) {
        // Counts that do not fit the header stand in the first section header.
        const Section first = l.section(file.read(shoff, shentsize, "section header table"), 0);
        if (shnum == 0)
            shnum = first.Size;
        if (shstrndx == SHN_XINDEX)
            shstrndx = first.Link;
    }
    // Divides instead of multiplying, so shnum * shentsize below cannot overflow; std::min stops
    // the subtraction from wrapping when shoff lies past the end. E.g. size 1000, shoff 900,
    // shentsize 64 allows only 1 entry.
    if (shnum == 0 || shnum > (file.size() - std::min(shoff, file.size())) / shentsize)
        file.corrupt(QStringLiteral("the section header table lies beyond the end of the file"));
    const QByteArray table = file.read(shoff, shnum * shentsize, "section header table");
    // Checked against the validated count, so shstrndx * shentsize stays inside table.
    if (shstrndx >= shnum)
        file.corrupt(QStringLiteral("the section name table is missing"));
    const Section names = l.section(table, qsizetype(shstrndx) * shentsize);
    // A SHT_NOBITS section takes no bytes in the file, so its offset and size point at nothing
    // that can be read.
    if (names.Type == SHT_NOBITS)
        file.corrupt(QStringLiteral("the section name table has no contents"));
    const QByteArray strtab = file.read(names.Offset, names.Size, "section name table");

    for (quint64 i = 0; i < shnum; ++i) {
        const Section s = l.section(table, qsizetype(i * shentsize));
        // Rejected before indexOf, which would start its search at s.Name.
        if (s.Name >= quint64(strtab.size()))
            file.corrupt(QStringLiteral("section %1 has its name outside the name table").arg(i));
        const qsizetype end = strtab.indexOf('\0', s.Name);
        if (end < 0)
            file.corrupt(QStringLiteral("section %1 has an unterminated name").arg(i));
        // Compares the whole stored name, so a name that only begins with SectionName does not
        // match.
        if (QByteArrayView(strtab).sliced(s.Name, end - s.Name) != SectionName)
            continue;
        // A matching section with no contents throws at once; later sections with the same name
        // are never looked at.
        if (s.Type == SHT_NOBITS || s.Size == 0)
            throw ETargetError(QStringLiteral("\"%1\": the section %2 is empty").arg(Path, QString::fromLatin1(SectionName)));
        return file.read(s.Offset, s.Size, "Zelwin resource section");
    }
    throw ETargetError(QStringLiteral("\"%1\" has no Zelwin resources (no section %2)")
                           .arg(Path, QString::fromLatin1(SectionName)));
}
