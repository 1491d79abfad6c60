// zelwinconv export "<language file>" "<head file>" "<out.po|out.xlf|out.pot|out.ts>"
// zelwinconv import "<in.po|in.xlf|in.ts|in.qm>" "<language file>"
//
// Export writes a language file, with its head file and its backup "<language file>.bak" when
// there is one, as a gettext PO, an XLIFF 1.2 or a Qt TS file for translators' tools; a .pot is
// the template of the head file alone. Import writes the translations of such a file back into
// the language file it was made from, keeping everything the exchange file does not carry; the
// file as it was before goes to "<language file>.import.bak". A Qt translation (.ts, .qm) goes
// into the language file it is imported into, its texts found in the head file beside it. An
// import that left out any unit (no such entry, a changed program text) exits 1 after writing
// the rest.

#include "langfile/FileNames.h"
#include "langfile/LangFile.h"
#include "tools/common/exchange.h"
#include "tools/common/exchangethreads.h"
#include "tools/common/exchangeformats.h"
#include "tools/common/toolconsole.h"
#include "tools/common/toolfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <future>
#include <optional>

namespace {

const QString Help = QStringLiteral(
    "Usage: zelwinconv export \"<language file>\" \"<head file>\" \"<out.po|out.xlf|out.pot|out.ts>\"\n"
    "   or: zelwinconv import \"<in.po|in.xlf|in.ts|in.qm>\" \"<language file>\"\n"
    "\n"
    "Commands:\n"
    "  export  write a language file, with its head file and its backup \"<language file>.bak\"\n"
    "          when there is one, as a gettext PO file (.po), an XLIFF 1.2 file (.xlf, .xliff)\n"
    "          or a Qt translation (.ts) for translators' tools; a .pot is the template of the\n"
    "          head file alone\n"
    "  import  write the translations of a PO, XLIFF or Qt translation file (.ts, .qm) into\n"
    "          the language file, keeping everything the exchange file does not carry; a Qt\n"
    "          translation needs the head file beside the language file; the file as it was\n"
    "          goes to \"<language file>.import.bak\"\n"
    "\n"
    "Options:\n"
    "  -h, --help  show this help and exit\n"
    "  --version   show the version of the tool suite and exit\n"
    "  --          end of the options: a file name may begin with \"-\"\n"
    "\n"
    "Exit status:\n"
    "  0  the file was written, or the import had nothing to change\n"
    "  1  an error, no file was changed; or an import that left out some messages (the\n"
    "     rest was written, the report names what was left out)\n"
    "  2  wrong arguments");

enum class Format { Po, Pot, Xliff, Ts, Qm };

bool formatOf(const QString &Path, Format *Out)
{
    const QString suffix = QFileInfo(Path).suffix().toLower();
    if (suffix == QLatin1String("po"))
        *Out = Format::Po;
    else if (suffix == QLatin1String("pot"))
        *Out = Format::Pot;
    else if (suffix == QLatin1String("xlf") || suffix == QLatin1String("xliff"))
        *Out = Format::Xliff;
    else if (suffix == QLatin1String("ts"))
        *Out = Format::Ts;
    else if (suffix == QLatin1String("qm"))
        *Out = Format::Qm;
    else
        return false;
    return true;
}

// A file's text in UTF-8 and the bytes it is made of; moved, the text stays where it is.
struct Utf8Text
{
    QByteArray Bytes, Converted;
    QByteArrayView Text;
};

// The text of a file in another encoding than UTF-8, its lines as the editor decodes them.
void convertLines(const QStringList &Lines, Utf8Text *Text)
{
    Text->Converted = LangLinesUtf8(Lines);
    Text->Text = QByteArrayView(Text->Converted).sliced(3); // after the mark
}

// A head or language file's text in UTF-8, line for line as LangFileLines decodes it.
Utf8Text signedFileText(const QString &Path)
{
    Utf8Text t;
    t.Bytes = ReadSignedLangFile(Path);
    if (QByteArrayView(t.Bytes).sliced(t.Bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0).isValidUtf8())
        t.Text = LangFileUtf8(Path, t.Bytes, &t.Converted);
    else
        convertLines(LangFileLines(Path, t.Bytes), &t);
    return t;
}

// A backup's text in UTF-8, line for line as the editor reads the file: a backup needs no
// signature line.
Utf8Text backupText(const QString &Path)
{
    Utf8Text t;
    t.Bytes = ReadLangFileBytes(Path);
    const QByteArrayView text = QByteArrayView(t.Bytes).sliced(t.Bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0);
    if (text.isValidUtf8())
        t.Text = text;
    else
        convertLines(DecodeEditorLangLines(t.Bytes, AnsiCodePage()), &t);
    return t;
}

int exportFile(const QString &Language, const QString &Head, const QString &Out, Format OutFormat)
{
    // The files are read at the same time; a failure is reported for the first of them in the
    // order head, language file, backup.
    const bool withLanguage = OutFormat != Format::Pot;
    const QString backup = Language + QStringLiteral(".bak");
    const bool withBackup = withLanguage && QFileInfo::exists(backup);
    std::future<Utf8Text> languageRead, backupRead;
    if (withLanguage)
        languageRead = RunAside([Language] { return signedFileText(Language); });
    if (withBackup)
        backupRead = RunAside([backup] { return backupText(backup); });
    const QString headName = QFileInfo(Head).fileName();
    // The export of a language file makes each unit from the three files' lines as it is
    // written; a template is small enough to be made whole.
    Utf8Text head, language, backupFile;
    ExchangeFile templateFile;
    std::optional<ExchangeUnitList> templateUnits;
    std::optional<LanguageExchange> languageUnits;
    if (!withLanguage) {
        const QByteArray headBytes = ReadSignedLangFile(Head);
        templateFile = BuildTemplate(headName, LangFileLines(Head, headBytes));
        templateUnits.emplace(templateFile.Units);
    } else {
        head = signedFileText(Head);
        if (IsSameFile(Language, Head))
            throw EFOpenError(QStringLiteral("The language file and the head file are the same file \"%1\"").arg(Head));
        language = languageRead.get();
        if (withBackup)
            backupFile = backupRead.get();
        languageUnits.emplace(QFileInfo(Language).fileName(), language.Text, headName, head.Text, backupFile.Text);
        PrintReport(QStringLiteral("Language file: %1").arg(Language));
        PrintReport(!backupFile.Text.isEmpty() ? QStringLiteral("Backup: %1").arg(backup) : QStringLiteral("Backup: none"));
    }
    const ExchangeFile &exchange = languageUnits ? languageUnits->File() : templateFile;
    const ExchangeUnits &units = languageUnits ? static_cast<const ExchangeUnits &>(*languageUnits) : *templateUnits;
    PrintReport(QStringLiteral("Head file: %1").arg(Head));
    // The texts are checked as the units are made; a text the format cannot carry is the
    // reason given, whatever else went wrong in the making.
    const CheckedUnits checked(units, OutFormat == Format::Xliff || OutFormat == Format::Ts);
    const auto refuseUnwritable = [&] {
        if (const QString bad = checked.Unwritable(exchange); !bad.isEmpty())
            throw EConvertError(QStringLiteral("\"%1\" cannot be written: %2").arg(Out, bad));
    };
    // The file is made straight into its place; it takes the place of the old one only when
    // it was made whole. The exchange file is the tool's own: a link in its place is replaced,
    // not written through.
    try {
        WriteLangFileBytes(Out, [&](const ByteSink &Write) {
            if (OutFormat == Format::Xliff)
                WriteXliff(exchange, checked, Write);
            else if (OutFormat == Format::Ts)
                WriteTs(exchange, checked, Write);
            else
                WritePo(exchange, checked, Write);
            refuseUnwritable();
        }, WriteTarget::OwnFile);
    } catch (...) {
        refuseUnwritable();
        throw;
    }
    int untranslated = 0, deleted = 0;
    for (qsizetype i = 0; i < units.Count(); ++i) {
        untranslated += units.StateOf(i) == ExchangeState::Untranslated;
        deleted += units.StateOf(i) == ExchangeState::Deleted;
    }
    PrintReport(QStringLiteral("Entries: %1; untranslated: %2; deleted: %3; with a previous translation: %4")
                    .arg(units.Count()).arg(untranslated).arg(deleted).arg(checked.WithPrevious()));
    PrintReport(QStringLiteral("Written: %1").arg(Out));
    return 0;
}

// A Qt translation matched to the entries of the head file beside the language file; it names
// no language file, so it goes into the one it is imported into. A .ts is read a context at a
// time, each message handed on as it is matched.
void readQtTranslation(const QString &In, Format InFormat, const QString &Language, ExchangeFile *File, ExchangeUnitSink *Units)
{
    const QString head = HeadFileOfLanguageFile(Language);
    // The head file is read beside the translation; the translation's own faults are told first.
    std::exception_ptr headFailure;
    QByteArray headBytes, headConverted;
    std::optional<QtTranslationUnits> matcher;
    if (QFileInfo::exists(head)) {
        try {
            headBytes = ReadSignedLangFile(head);
            matcher.emplace(LangFileUtf8(head, headBytes, &headConverted));
        } catch (...) {
            headFailure = std::current_exception();
        }
    }
    const auto refuse = [&In](const QString &Error) {
        throw EConvertError(QStringLiteral("\"%1\" is not a valid Qt translation: %2").arg(In, Error));
    };
    const auto take = [&](const TrContext &Context) {
        if (!matcher)
            return;
        for (const TrMessage &m : Context.Messages)
            matcher->Take(Context.Name, m, Units, &File->Unkeyed);
    };
    QString error;
    if (InFormat == Format::Qm) {
        QList<TrContext> contexts;
        if (!ReadQmTable(ReadLangFileBytes(In), &contexts, &error))
            refuse(error);
        for (const TrContext &c : std::as_const(contexts))
            take(c);
    } else {
        QFile file;
        QString reason;
        if (!OpenRegularFile(file, In, MaxLangFileSize, &reason))
            throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(In, reason));
        if (!ReadTrContexts(&file, take, &error))
            refuse(error);
    }
    if (!QFileInfo::exists(head))
        throw EFOpenError(QStringLiteral("A Qt translation is matched to the entries of the head file, and there is no \"%1\"").arg(head));
    if (headFailure)
        std::rethrow_exception(headFailure);
    PrintReport(QStringLiteral("Head file: %1").arg(head));
    File->LanguageFile = QFileInfo(Language).fileName();
}

int importFile(const QString &In, Format InFormat, const QString &Language)
{
    if (InFormat == Format::Pot)
        throw EConvertError(QStringLiteral("\"%1\" is a template of a head file; it holds no translations to import").arg(In));
    // The language file is read and indexed while the exchange file is read, and each unit is
    // placed as soon as both are there: neither the units nor the new file are held whole.
    ExchangeImport import(RunAside([Language] { return ImportTarget(Language); }));
    const QString languageName = QFileInfo(Language).fileName();
    ExchangeFile exchange;
    if (InFormat == Format::Xliff)
        ReadXliff(In, &exchange, &import);
    else if (InFormat == Format::Po)
        ReadPo(In, &exchange, &import);
    else
        readQtTranslation(In, InFormat, Language, &exchange, &import);
    if (exchange.LanguageFile.isEmpty())
        throw EConvertError(QStringLiteral("\"%1\" was not exported from a language file: it does not name one").arg(In));
    if (exchange.LanguageFile != languageName)
        throw EConvertError(QStringLiteral("\"%1\" was exported from the language file \"%2\", not from \"%3\"")
                                .arg(In, exchange.LanguageFile, languageName));
    ImportTarget &target = import.Target();
    // Units named only by an id (po2xliff keeps no msgctxt) are found by their program text,
    // which the head file beside the language file holds.
    QByteArray headBytes, headConverted;
    if (import.HasUnitsById()) {
        const QString head = exchange.HeadFile.isEmpty() ? HeadFileOfLanguageFile(Language)
                                                         : QFileInfo(Language).dir().filePath(QFileInfo(exchange.HeadFile).fileName());
        if (QFileInfo::exists(head)) {
            headBytes = ReadSignedLangFile(head);
            target.SetHead(LangFileUtf8(head, headBytes, &headConverted));
            PrintReport(QStringLiteral("Head file: %1 (units without a key are found by their program text)").arg(head));
        } else {
            PrintReport(QStringLiteral("No head file: units without a key cannot be found by their program text"));
        }
    }
    const ImportReport report = import.Finish(exchange.Unkeyed);

    PrintReport(QStringLiteral("Exchange file: %1 (%2 entries)").arg(In).arg(report.Units));
    for (const QString &n : std::as_const(report.NotPlaced))
        PrintReport(QStringLiteral("Not imported: ") + n);
    PrintReport(QStringLiteral("Changed: %1; unchanged: %2; not imported: %3")
                    .arg(report.Changed).arg(report.Unchanged).arg(report.NotPlaced.size()));
    // The rest is imported all the same; the exit code lets a script notice what was not.
    const int exitCode = report.NotPlaced.isEmpty() ? 0 : 1;
    if (report.Changed == 0) {
        PrintReport(QStringLiteral("Nothing to change: the language file was left as it is: %1").arg(Language));
        return exitCode;
    }
    // "<language file>.bak" is the updater's: it holds the translations of the last update,
    // which the editor shows as the previous ones. The import keeps its own.
    const QString backup = Language + QStringLiteral(".import.bak");
    ReplaceLanguageFile(Language, backup, target.Bytes(), [&import](const ByteSink &Write) { import.Write(Write); });
    PrintReport(QStringLiteral("Backup written: %1").arg(backup));
    PrintReport(QStringLiteral("Language file written: %1 (%2 lines)").arg(Language).arg(import.LineCount()));
    return exitCode;
}

} // namespace

int main(int argc, char **argv)
{
    if (AnswerInfoRequest(argc, argv, QStringLiteral("zelwinconv"), Help))
        return 0;
    QCoreApplication app(argc, argv);
    PrintReport(QStringLiteral("zelwinconv %1").arg(ToolSuiteVersion));
    try {
        QStringList options, operands;
        SplitOptions(ToolArguments(argc, argv), &options, &operands);
        const QString command = operands.value(0);
        Format format = Format::Po;
        if (options.isEmpty() && command == QLatin1String("export") && operands.size() == 4 && formatOf(operands[3], &format)
            && format != Format::Qm)
            return exportFile(operands[1], operands[2], operands[3], format);
        if (options.isEmpty() && command == QLatin1String("import") && operands.size() == 3 && formatOf(operands[1], &format))
            return importFile(operands[1], format, operands[2]);
        PrintError(QStringLiteral("Usage: zelwinconv export \"<language file>\" \"<head file>\" \"<out.po|out.xlf|out.pot|out.ts>\"\n"
                                  "       zelwinconv import \"<in.po|in.xlf|in.ts|in.qm>\" \"<language file>\"\n"
                                  "Try \"zelwinconv --help\"."));
        return 2;
    } catch (const Exception &e) {
        PrintFailure(e, QStringLiteral("No file was changed."));
        return 1;
    }
}
