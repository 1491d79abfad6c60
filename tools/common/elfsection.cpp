#include "tools/common/elfsection.h"

#include "platform/fileio.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// No program file comes near this size; a larger "target" is no program.
constexpr qint64 MaxTargetSize = qint64(4) << 30;

constexpr quint32 ShtNobits = 8;
constexpr quint32 ShnXindex = 0xffff;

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
        if (offset > m_size || size > m_size - offset)
            corrupt(QStringLiteral("the %1 lies beyond the end of the file").arg(QLatin1String(what)));
        QFile &f = m_file;
        if (!f.seek(qint64(offset)))
            throw EFOpenError(QStringLiteral("Cannot read file \"%1\". %2").arg(m_path, f.errorString()));
        QByteArray data = f.read(qint64(size));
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

struct Layout
{
    bool Is64;
    bool BigEndian;

    template <typename T>
    T get(const QByteArray &data, qsizetype offset) const
    {
        T v;
        std::memcpy(&v, data.constData() + offset, sizeof v);
        return BigEndian ? qFromBigEndian(v) : qFromLittleEndian(v);
    }
    // A field that is 4 bytes in ELF32 and 8 in ELF64.
    quint64 word(const QByteArray &data, qsizetype off32, qsizetype off64) const
    {
        return Is64 ? get<quint64>(data, off64) : get<quint32>(data, off32);
    }
};

struct Section
{
    quint32 Name;
    quint32 Type;
    quint64 Offset;
    quint64 Size;
    quint32 Link;
};

Section sectionAt(const Layout &l, const QByteArray &table, qsizetype at)
{
    Section s;
    s.Name = l.get<quint32>(table, at);
    s.Type = l.get<quint32>(table, at + 4);
    s.Offset = l.word(table, at + 16, at + 24);
    s.Size = l.word(table, at + 20, at + 32);
    s.Link = l.get<quint32>(table, at + (l.Is64 ? 40 : 24));
    return s;
}

} // namespace

QByteArray ReadElfSection(const QString &Path, const QByteArray &SectionName)
{
    const ElfFile file(Path);
    if (file.size() < 16)
        file.corrupt(QStringLiteral("the file is too short"));
    const QByteArray ident = file.read(0, 16, "identification");
    if (!ident.startsWith("\x7f" "ELF"))
        throw ETargetError(QStringLiteral("\"%1\" is not an ELF executable").arg(Path));
    if ((ident[4] != 1 && ident[4] != 2) || (ident[5] != 1 && ident[5] != 2))
        file.corrupt(QStringLiteral("unknown class or byte order"));
    const Layout l{ident[4] == 2, ident[5] == 2};

    const QByteArray header = file.read(0, l.Is64 ? 64 : 52, "file header");
    const quint64 shoff = l.word(header, 32, 40);
    const quint16 shentsize = l.get<quint16>(header, l.Is64 ? 58 : 46);
    quint64 shnum = l.get<quint16>(header, l.Is64 ? 60 : 48);
    quint32 shstrndx = l.get<quint16>(header, l.Is64 ? 62 : 50);
    if (shoff == 0)
        file.corrupt(QStringLiteral("it has no section header table"));
    if (shentsize < (l.Is64 ? 64 : 40))
        file.corrupt(QStringLiteral("section header entries are too small"));
    if (shnum == 0 || shstrndx == ShnXindex) {
        // Counts that do not fit the header stand in the first section header.
        const Section first = sectionAt(l, file.read(shoff, shentsize, "section header table"), 0);
        if (shnum == 0)
            shnum = first.Size;
        if (shstrndx == ShnXindex)
            shstrndx = first.Link;
    }
    if (shnum == 0 || shnum > (file.size() - std::min(shoff, file.size())) / shentsize)
        file.corrupt(QStringLiteral("the section header table lies beyond the end of the file"));
    const QByteArray table = file.read(shoff, shnum * shentsize, "section header table");
    if (shstrndx >= shnum)
        file.corrupt(QStringLiteral("the section name table is missing"));
    const Section names = sectionAt(l, table, qsizetype(shstrndx) * shentsize);
    if (names.Type == ShtNobits)
        file.corrupt(QStringLiteral("the section name table has no contents"));
    const QByteArray strtab = file.read(names.Offset, names.Size, "section name table");

    for (quint64 i = 0; i < shnum; ++i) {
        const Section s = sectionAt(l, table, qsizetype(i * shentsize));
        if (s.Name >= quint64(strtab.size()))
            file.corrupt(QStringLiteral("section %1 has its name outside the name table").arg(i));
        const qsizetype end = strtab.indexOf('\0', s.Name);
        if (end < 0)
            file.corrupt(QStringLiteral("section %1 has an unterminated name").arg(i));
        if (QByteArrayView(strtab).sliced(s.Name, end - s.Name) != SectionName)
            continue;
        if (s.Type == ShtNobits || s.Size == 0)
            throw ETargetError(QStringLiteral("\"%1\": the section %2 is empty").arg(Path, QString::fromLatin1(SectionName)));
        return file.read(s.Offset, s.Size, "Zelwin resource section");
    }
    throw ETargetError(QStringLiteral("\"%1\" has no Zelwin resources (no section %2)")
                           .arg(Path, QString::fromLatin1(SectionName)));
}
