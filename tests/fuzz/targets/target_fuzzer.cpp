// libFuzzer target for reading a target program: the ELF section lookup, the resource image
// check and Qt's reading of the images it lets through, the string table, the forms and the
// building of the head file.
//
// The first byte of the input chooses what the rest is:
//   0  a whole target file;
//   1  a resource image, registered when the check lets it through and then walked through
//      every folder and file;
//   2  a resource image, put into the section of a minimal ELF file that is then read as a
//      target;
//   3  a string table;
//   4  the .ui of a form, scanned as the one form of a target.
// Invariants checked (abort on violation): nothing but the platform's exceptions is raised;
// a string table that reads writes back and reads again to the same entries; the head file
// built again with itself as the previous head file is the same, with nothing new or changed.
#include "fuzzcheck.h"

#include "platform/exceptions.h"
#include "platform/stringtable.h"
#include "platform/zelwinresourcesimage.h"
#include "tools/common/headbuilder.h"
#include "tools/common/targetcontent.h"

#include <QDirIterator>
#include <QResource>
#include <QtEndian>

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

void BuildHead(const TargetContent &content)
{
    ScanSettings settings;
    ScanReport first;
    const QStringList head = BuildHeadFile(content, settings, nullptr, QStringLiteral("target"),
                                           QStringLiteral("5.0.0.1"), &first);
    const LangDocument previous = ParseLangDocument(head);
    ScanReport second;
    const QStringList again = BuildHeadFile(content, settings, &previous, QStringLiteral("target"),
                                            QStringLiteral("5.0.0.1"), &second);
    Check(again == head, "the head file built on itself is the same");
    Check(second.New == 0 && second.Changed == 0, "the head file built on itself has nothing new or changed");
}

void ReadTarget(const QString &path)
{
    try {
        BuildHead(ReadTargetContent(path));
    } catch (const Exception &) {
    }
}

// Registers an image that the check lets through and reads everything in it.
void WalkImage(const QByteArray &image)
{
    if (!CheckZelwinResourceImage(image).isEmpty())
        return;
    // An exactly sized copy, so that a read beyond the image leaves the allocation.
    const std::unique_ptr<uchar[]> copy(new uchar[size_t(image.size())]);
    memcpy(copy.get(), image.constData(), size_t(image.size()));
    const QString root = QStringLiteral("/fuzzimage");
    if (!QResource::registerResource(copy.get(), root))
        return;
    QDirIterator it(QLatin1Char(':') + root, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            file.readAll();
    }
    QFile strings(QLatin1Char(':') + root + QStringLiteral("/zelwin/strings"));
    if (strings.open(QIODevice::ReadOnly))
        ReadStringTable(strings.readAll());
    QResource::unregisterResource(copy.get(), root);
}

// A 64-bit little-endian ELF file with one section besides its names: Name holding Contents.
QByteArray ElfWithSection(const QByteArray &name, const QByteArray &contents)
{
    const QByteArray names = QByteArray(1, '\0') + name + '\0' + ".shstrtab" + '\0';
    const quint64 contentsAt = 64, namesAt = contentsAt + quint64(contents.size());
    const quint64 headersAt = (namesAt + quint64(names.size()) + 7) & ~quint64(7);
    QByteArray elf(qsizetype(headersAt + 3 * 64), '\0');
    char *p = elf.data();
    memcpy(p, "\x7f" "ELF\x02\x01\x01", 7);
    qToLittleEndian<quint16>(2, p + 16);          // executable
    qToLittleEndian<quint16>(62, p + 18);         // x86-64
    qToLittleEndian<quint32>(1, p + 20);
    qToLittleEndian<quint64>(headersAt, p + 40);  // section headers
    qToLittleEndian<quint16>(64, p + 52);
    qToLittleEndian<quint16>(64, p + 58);
    qToLittleEndian<quint16>(3, p + 60);
    qToLittleEndian<quint16>(2, p + 62);          // the names' section
    memcpy(p + contentsAt, contents.constData(), size_t(contents.size()));
    memcpy(p + namesAt, names.constData(), size_t(names.size()));
    auto header = [&](int index, quint32 nameAt, quint32 type, quint64 offset, quint64 size) {
        char *h = p + headersAt + quint64(index) * 64;
        qToLittleEndian<quint32>(nameAt, h);
        qToLittleEndian<quint32>(type, h + 4);
        qToLittleEndian<quint64>(offset, h + 24);
        qToLittleEndian<quint64>(size, h + 32);
    };
    header(1, 1, 1, contentsAt, quint64(contents.size()));
    header(2, quint32(name.size() + 2), 3, namesAt, quint64(names.size()));
    return elf;
}

void StringTable(const QByteArray &bytes)
{
    bool ok = false;
    QString error;
    const QList<ResStringEntry> entries = ReadStringTable(bytes, &ok, &error);
    if (!ok)
        return;
    bool again = false;
    const QList<ResStringEntry> read = ReadStringTable(WriteStringTable(entries), &again);
    Check(again, "a written string table reads");
    Check(read.size() == entries.size(), "a written string table keeps every entry");
    for (qsizetype i = 0; i < read.size(); ++i) {
        Check(read[i].Identifier == entries[i].Identifier && read[i].Unit == entries[i].Unit
                  && read[i].Name == entries[i].Name && read[i].Text == entries[i].Text,
              "a written string table keeps every field");
    }
}

void Form(const QByteArray &ui)
{
    TargetContent content;
    content.Version = QStringLiteral("1.0.0.1");
    content.Forms.append({QStringLiteral("TFuzzForm"), ui});
    try {
        BuildHead(content);
    } catch (const Exception &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 5) {
    case 0:
        ReadTarget(ScratchFile(QStringLiteral("target"), rest));
        break;
    case 1:
        WalkImage(rest);
        break;
    case 2:
        ReadTarget(ScratchFile(QStringLiteral("target"), ElfWithSection(ZelwinSectionName, rest)));
        break;
    case 3:
        StringTable(rest);
        break;
    case 4:
        Form(rest);
        break;
    }
    return 0;
}
