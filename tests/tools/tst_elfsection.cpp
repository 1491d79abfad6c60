// Finding a section of a target file: ELF images of both classes and byte orders built here
// from the structures of <elf.h>, the extended section count and name-table index, damaged
// images, and the target seeds of the fuzz corpus.

#include "testfiles.h"
#include "tools/common/elfsection.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <elf.h>

#include <cstring>
#include <functional>

namespace {

const QByteArray SectionName = QByteArrayLiteral("zelwin_res");
const QByteArray Contents = QByteArrayLiteral("resource image");

// An ELF file as its headers say it is, in host order; Bytes() writes it in its byte order:
// the file header, Body (the name table and the contents), then the section header table.
struct TElfImage
{
    struct TSection
    {
        quint32 Name = 0;
        quint32 Type = SHT_NULL;
        quint64 Offset = 0;
        quint64 Size = 0;
        quint32 Link = 0;
    };

    bool Is64 = true;
    bool BigEndian = false;
    quint64 SectionTable = 0;
    quint16 EntrySize = 0;
    quint16 Count = 0;
    quint16 NameTableIndex = 0;
    QByteArray Body;
    QList<TSection> Sections;

    qsizetype HeaderSize() const { return Is64 ? sizeof(Elf64_Ehdr) : sizeof(Elf32_Ehdr); }

    // Sections: the null one, the name table, the named one with Contents. Extended: the count
    // and the name table's index stand in the null section, as for files with very many.
    static TElfImage Valid(bool Is64, bool BigEndian, bool Extended)
    {
        TElfImage image;
        image.Is64 = Is64;
        image.BigEndian = BigEndian;
        const QByteArray names = QByteArray("\0.shstrtab\0", 11) + SectionName + '\0';
        image.Body = names + Contents;
        const quint64 namesAt = quint64(image.HeaderSize());
        image.Sections = {{}, {1, SHT_STRTAB, namesAt, quint64(names.size()), 0},
                          {11, SHT_PROGBITS, namesAt + names.size(), quint64(Contents.size()), 0}};
        image.SectionTable = namesAt + image.Body.size();
        image.EntrySize = Is64 ? sizeof(Elf64_Shdr) : sizeof(Elf32_Shdr);
        image.Count = Extended ? 0 : 3;
        image.NameTableIndex = Extended ? quint16(SHN_XINDEX) : 1;
        if (Extended) {
            image.Sections[0].Size = 3;
            image.Sections[0].Link = 1;
        }
        return image;
    }

    QByteArray Bytes() const { return Is64 ? bytes<Elf64_Ehdr, Elf64_Shdr>() : bytes<Elf32_Ehdr, Elf32_Shdr>(); }

private:
    template <typename Field, typename Value>
    void put(Field &To, Value From) const
    {
        const Field value = Field(From);
        To = BigEndian ? qToBigEndian(value) : qToLittleEndian(value);
    }

    template <typename Ehdr, typename Shdr>
    QByteArray bytes() const
    {
        Ehdr header{};
        std::memcpy(header.e_ident, ELFMAG, SELFMAG);
        header.e_ident[EI_CLASS] = Is64 ? ELFCLASS64 : ELFCLASS32;
        header.e_ident[EI_DATA] = BigEndian ? ELFDATA2MSB : ELFDATA2LSB;
        header.e_ident[EI_VERSION] = EV_CURRENT;
        put(header.e_type, ET_EXEC);
        put(header.e_version, EV_CURRENT);
        put(header.e_ehsize, sizeof(Ehdr));
        put(header.e_shoff, SectionTable);
        put(header.e_shentsize, EntrySize);
        put(header.e_shnum, Count);
        put(header.e_shstrndx, NameTableIndex);
        QByteArray out(reinterpret_cast<const char *>(&header), sizeof header);
        out += Body;
        for (const TSection &s : Sections) {
            Shdr section{};
            put(section.sh_name, s.Name);
            put(section.sh_type, s.Type);
            put(section.sh_offset, s.Offset);
            put(section.sh_size, s.Size);
            put(section.sh_link, s.Link);
            out += QByteArray(reinterpret_cast<const char *>(&section), sizeof section);
        }
        return out;
    }
};

using TDamage = std::function<void(TElfImage &)>;

} // namespace

Q_DECLARE_METATYPE(TDamage)

class TestElfSection : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QByteArray &Bytes)
    {
        return WriteFileBytes(m_dir.path() + QStringLiteral("/target"), Bytes);
    }

private slots:
    void layouts_data()
    {
        QTest::addColumn<bool>("is64");
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<bool>("extended");
        for (const bool is64 : {false, true}) {
            for (const bool big : {false, true}) {
                for (const bool extended : {false, true}) {
                    const QByteArray name = QByteArray(is64 ? "ELF64" : "ELF32") + (big ? " big-endian" : " little-endian")
                        + (extended ? " extended index" : "");
                    QTest::newRow(name.constData()) << is64 << big << extended;
                }
            }
        }
    }

    // The named section is found through the headers of every class and byte order, also
    // when its count and name-table index stand in the first section header.
    void layouts()
    {
        QFETCH(bool, is64);
        QFETCH(bool, bigEndian);
        QFETCH(bool, extended);
        const TElfImage image = TElfImage::Valid(is64, bigEndian, extended);
        QCOMPARE(image.Bytes().size(), image.HeaderSize() + image.Body.size()
                                           + 3 * qsizetype(is64 ? sizeof(Elf64_Shdr) : sizeof(Elf32_Shdr)));
        QCOMPARE(ReadElfSection(write(image.Bytes()), SectionName), Contents);
        QVERIFY_THROWS_EXCEPTION(ETargetError, ReadElfSection(write(image.Bytes()), QByteArrayLiteral("other")));
    }

    void damaged_data()
    {
        QTest::addColumn<TDamage>("damage");
        QTest::addColumn<QString>("message"); // a part of the error's text
        using I = TElfImage;
        const auto row = [](const char *Name, TDamage Damage, const char *Message) {
            QTest::newRow(Name) << Damage << QString::fromLatin1(Message);
        };
        row("no section table", [](I &i) { i.SectionTable = 0; }, "no section header table");
        row("entries too small", [](I &i) { i.EntrySize -= 1; }, "entries are too small");
        row("table beyond the end", [](I &i) { i.SectionTable += 1000; }, "beyond the end");
        row("count beyond the end", [](I &i) { i.Count = 4; }, "beyond the end");
        row("extended count zero", [](I &i) { i.Count = 0; }, "beyond the end");
        row("extended count beyond the end",
            [](I &i) {
                i.Count = 0;
                i.Sections[0].Size = 1000;
            },
            "beyond the end");
        row("name table index outside", [](I &i) { i.NameTableIndex = 3; }, "name table is missing");
        row("extended name table index outside",
            [](I &i) {
                i.NameTableIndex = SHN_XINDEX;
                i.Sections[0].Link = 7;
            },
            "name table is missing");
        row("name table without contents", [](I &i) { i.Sections[1].Type = SHT_NOBITS; }, "has no contents");
        row("name table beyond the end", [](I &i) { i.Sections[1].Size = 1u << 20; }, "beyond the end");
        row("name outside the name table", [](I &i) { i.Sections[2].Name = 500; }, "outside the name table");
        row("unterminated name",
            [](I &i) {
                i.Sections[1].Size -= 1;
                i.Sections[2].Name = quint32(i.Sections[1].Size - 3);
            },
            "unterminated name");
        row("contents beyond the end", [](I &i) { i.Sections[2].Offset = 0xfffffff0; }, "beyond the end");
        row("contents size beyond the end", [](I &i) { i.Sections[2].Size = ~quint64(0); }, "beyond the end");
        row("contents absent", [](I &i) { i.Sections[2].Type = SHT_NOBITS; }, "is empty");
        row("contents empty", [](I &i) { i.Sections[2].Size = 0; }, "is empty");
    }

    // Every offset, size and index of the headers is checked against the file, in both classes.
    void damaged()
    {
        QFETCH(TDamage, damage);
        QFETCH(QString, message);
        for (const bool is64 : {false, true}) {
            TElfImage image = TElfImage::Valid(is64, is64, false);
            damage(image);
            try {
                ReadElfSection(write(image.Bytes()), SectionName);
                QFAIL(is64 ? "ELF64 read" : "ELF32 read");
            } catch (const ETargetError &e) {
                QVERIFY2(e.Message.contains(message), qPrintable(e.Message));
            }
        }
    }

    // A file cut short anywhere is refused as a target, never read past its end.
    void truncated()
    {
        for (const bool is64 : {false, true}) {
            const QByteArray bytes = TElfImage::Valid(is64, !is64, true).Bytes();
            for (qsizetype size = 0; size < bytes.size(); ++size)
                QVERIFY_THROWS_EXCEPTION(ETargetError, ReadElfSection(write(bytes.first(size)), SectionName));
        }
    }

    void notElf_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QByteArray badClass = TElfImage::Valid(true, false, false).Bytes();
        badClass[EI_CLASS] = 3;
        QByteArray badOrder = TElfImage::Valid(false, false, false).Bytes();
        badOrder[EI_DATA] = 0;
        QTest::newRow("script") << QByteArray("#!/bin/sh\necho a program of some length\n") << "not an ELF executable";
        QTest::newRow("unknown class") << badClass << "unknown class";
        QTest::newRow("unknown byte order") << badOrder << "unknown class or byte order";
    }

    void notElf()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        try {
            ReadElfSection(write(bytes), SectionName);
            QFAIL("read");
        } catch (const ETargetError &e) {
            QVERIFY2(e.Message.contains(message), qPrintable(e.Message));
        }
    }

    // The whole target files of the fuzz corpus (first byte 0, the file after it) give a
    // section or a target error, nothing else.
    void fuzzCorpus()
    {
        const QDir corpus(qEnvironmentVariable("ZELWIN_SOURCE_DIR") + QStringLiteral("/tests/fuzz/corpus/target_fuzzer"));
        int targets = 0;
        for (const QString &name : corpus.entryList(QDir::Files)) {
            const QByteArray seed = ReadFileBytes(corpus.filePath(name));
            if (seed.isEmpty() || seed[0] != 0)
                continue;
            ++targets;
            try {
                QVERIFY(!ReadElfSection(write(seed.sliced(1)), SectionName).isEmpty());
            } catch (const ETargetError &) {
            }
        }
        QVERIFY(targets > 0);
    }
};

QTEST_GUILESS_MAIN(TestElfSection)
#include "tst_elfsection.moc"
