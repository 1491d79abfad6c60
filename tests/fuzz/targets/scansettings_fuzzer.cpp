// libFuzzer target for the scanner settings file, as the scanner parses it and as the front
// end reads and edits it.
//
// The input is a settings file. Invariants checked (abort on violation):
//   - reading and parsing raise nothing but the platform's exceptions;
//   - after the front end's save (every known key set to a value taken from the input) each
//     key that a line held reads back as set, and the written bytes read back to the same
//     lines, which the scanner parses again without a crash.
#include "fuzzcheck.h"

#include "langfile/LangFile.h"

#include "platform/exceptions.h"
#include "project/LineFile.h"
#include "project/ScanSettings.h"
#include "tools/common/scansettings.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <cstdint>

namespace {

const QStringList SingleLineKeys = {
    QStringLiteral("SkipEmpty"), QStringLiteral("MustHaveChars"), QStringLiteral("SkipNames"),
    QStringLiteral("SkipObjects"), QStringLiteral("SkipClasses"), QStringLiteral("SkipUnits"),
    QStringLiteral("Humanize"), QStringLiteral("HumanizedCR"), QStringLiteral("HumanizedCRLF"),
    QStringLiteral("HumanizedLF")};
const QString SubstKey = QStringLiteral("subst");

void Parse(const QStringList &lines)
{
    try {
        const ScanSettings settings = ParseScanSettings(lines);
        for (const SubstRule &rule : settings.Subst)
            rule.Apply(QStringLiteral("Items.Strings.Text"));
    } catch (const Exception &) {
    }
    for (const QString &key : SingleLineKeys) {
        QString value;
        GetProp(lines, key, value);
        SkipListItems(value);
        try {
            StrToBool(value);
        } catch (const Exception &) {
        }
    }
    QString subst;
    GetStrProp(lines, SubstKey, subst);
}

// The settings file as TLineFile::Read reads it. Read itself, which reserves room for the
// largest file it accepts, runs for every 16th input only, to keep the run fast; the others
// take the same decoding.
TLineFile ReadSettingsFile(const QByteArray &bytes, bool throughFile)
{
    if (throughFile)
        return TLineFile::Read(ScratchFile(QStringLiteral("zelwinscan.ini"), bytes));
    TLineFile file;
    file.CodePage = AnsiCodePage();
    file.Lines = SplitLangLines(DecodeEditorLangBytes(bytes, file.CodePage));
    QStringDecoder utf8(QStringConverter::Utf8);
    (void)utf8.decode(bytes);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        file.Encoding = TLineFile::TEncoding::Utf8Bom;
    else if (bytes.startsWith("\xFF\xFE"))
        file.Encoding = TLineFile::TEncoding::Utf16LEBom;
    else if (bytes.startsWith("\xFE\xFF"))
        file.Encoding = TLineFile::TEncoding::Utf16BEBom;
    else
        file.Encoding = utf8.hasError() ? TLineFile::TEncoding::Ansi : TLineFile::TEncoding::Utf8;
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const bool throughFile = size % 16 == 5;
    TLineFile file;
    try {
        file = ReadSettingsFile(bytes, throughFile);
    } catch (const Exception &) {
        return 0;
    }
    Parse(file.Lines);
    if (throughFile) {
        try {
            ReadScanSettings(ScratchFile(QStringLiteral("zelwinscan.ini"), bytes));
        } catch (const Exception &) {
        }
    }

    // The save of the settings tab: values from the input, one line each; the rules as lines.
    const QString text = file.Lines.join(QLatin1Char('\n'));
    QStringList lines = file.Lines;
    for (qsizetype i = 0; i < SingleLineKeys.size(); ++i) {
        const QString &key = SingleLineKeys[i];
        const QString value = SingleLineValue(text.mid(i * 7, 24), QStringLiteral(","));
        Check(!value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')), "a single-line value has no break");
        // A key whose first line starts with it reads back as set.
        const auto first = std::find_if(lines.cbegin(), lines.cend(), [&](const QString &l) { return LineHoldsKey(l, key); });
        const bool plain = first != lines.cend() && first->startsWith(key + QLatin1Char('='));
        SetProp(lines, key, value);
        if (plain) {
            QString read = QStringLiteral("\x01unset");
            GetProp(lines, key, read);
            Check(read == value, "a key set reads back");
        }
    }
    SetStrProp(lines, SubstKey, text.right(40));

    file.Lines = lines;
    const QByteArray written = file.Encode();
    TLineFile again;
    try {
        again = ReadSettingsFile(written, throughFile);
    } catch (const Exception &) {
        Check(false, "the written settings file can be read");
    }
    Check(again.Lines == lines, "the written lines read back");
    Parse(again.Lines);
    return 0;
}
