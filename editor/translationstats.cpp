#include "editor/translationstats.h"

#include "editor/rowmarkers.h"
#include "editor/translationtable.h"
#include "langfile/FileNames.h"
#include "langfile/LangDocument.h"
#include "langfile/LangFile.h"
#include "platform/exceptions.h"

#include <QFileInfo>

#include <algorithm>

int TTranslationStats::Percent() const
{
    const int inProgram = Entries - Deleted;
    return inProgram > 0 ? int(qint64(Translated) * 100 / inProgram) : 100;
}

TTranslationStats &TTranslationStats::operator+=(const TTranslationStats &Other)
{
    Entries += Other.Entries;
    Translated += Other.Translated;
    Untranslated += Other.Untranslated;
    Deleted += Other.Deleted;
    Changed += Other.Changed;
    Words += Other.Words;
    Checks += Other.Checks;
    return *this;
}

int WordCount(const QString &Text)
{
    int words = 0;
    bool inWord = false;
    for (const QChar c : Text) {
        const bool wordChar = c.isLetterOrNumber();
        words += wordChar && !inWord;
        inWord = wordChar;
    }
    return words;
}

namespace {

// An entry row that holds a text of the program: not a comment, nor the runtime's mark entry of
// the resource strings, which only tells the runtime that the file is one of its own.
bool IsTextEntry(const QString &Name, bool ResourceStrings)
{
    if (RowKind(Name) != TRowKind::Entry || Name.startsWith(QLatin1Char(';')))
        return false;
    quint32 identifier = 0;
    QString qualified;
    return !(ResourceStrings && SplitResourceName(DeleteNumVersion(Name), &identifier, &qualified)
             && qualified == MarkQualifiedName);
}

QString cellOf(const QStringList &Column, int Row)
{
    return Row < Column.size() ? Column[Row] : QString();
}

bool unfinished(const TTableTexts &Table, int Row)
{
    return RowKind(Table.Names[Row]) == TRowKind::Entry
           && EntryState(cellOf(Table.Markers, Row), cellOf(Table.Translations, Row),
                         Row < Table.Programs.size() && Table.Programs[Row].isEmpty())
                  == TEntryState::Untranslated;
}

} // namespace

int UnfinishedRow(const TTableTexts &Table, int Row, bool Forward)
{
    const int rows = int(Table.Names.size());
    if (rows <= 1)
        return -1;
    const int data = rows - 1;
    // From the caption row the search starts at the first row going down, at the last going up.
    const int start = Row < 1 ? (Forward ? 0 : rows) : std::min(Row, rows - 1);
    for (int step = 1; step <= data; ++step) {
        const int offset = Forward ? step : -step;
        const int row = 1 + ((start - 1 + offset) % data + data) % data;
        if (unfinished(Table, row))
            return row;
    }
    return -1;
}

TTranslationStats TableStats(const TTableTexts &Table, const TTranslationChecks &Checks)
{
    TTranslationStats stats;
    bool resourceStrings = false;
    for (int row = 1; row < Table.Names.size(); ++row) {
        const QString &name = Table.Names[row];
        if (RowKind(name) == TRowKind::Section)
            resourceStrings = IsResourceStringsSection(QStringView(name).mid(1, name.size() - 2));
        if (!IsTextEntry(name, resourceStrings))
            continue;
        ++stats.Entries;
        const QString marker = row < Table.Markers.size() ? Table.Markers[row] : QString();
        const QString translation = row < Table.Translations.size() ? Table.Translations[row] : QString();
        const QString program = row < Table.Programs.size() ? Table.Programs[row] : QString();
        switch (EntryState(marker, translation, row < Table.Programs.size() && program.isEmpty())) {
        case TEntryState::Deleted:
            ++stats.Deleted;
            break;
        case TEntryState::Untranslated:
            ++stats.Untranslated;
            stats.Words += WordCount(program);
            break;
        case TEntryState::Translated:
            ++stats.Translated;
            stats.Checks += Checks.RowProblems(Table, row) != 0;
            break;
        }
        if (row < Table.Previous.size() && Table.Previous[row].startsWith(ChangedTranslationMark))
            ++stats.Changed;
    }
    return stats;
}

TTableTexts LanguageFileTable(const QString &LanguageFile, const QString &HeadFile, const TTableReading &How)
{
    const auto stopped = [&How] { return How.Stopped && How.Stopped(); };
    TTranslationRows rows = TranslationRows(ReadEditorLangLines(LanguageFile), How.Shared);
    if (How.HeaderLines)
        *How.HeaderLines = std::move(rows.Header);
    TTableTexts table;
    table.Markers = std::move(rows.Markers);
    table.Names = std::move(rows.Names);
    table.Translations = std::move(rows.Translations);
    const QString backup = LanguageFile + QStringLiteral(".bak");
    if (How.Previous && !stopped() && QFileInfo(backup).isFile()) {
        int changed = 0;
        table.Previous = PreviousTranslations(table.Names, table.Translations, ReadEditorLangLines(backup), &changed);
    }
    if (!stopped() && QFileInfo(HeadFile).isFile())
        table.Programs = ProgramStrings(table.Names, ReadEditorLangLines(HeadFile),
                                        How.Shared ? &How.Shared->Programs : nullptr);
    return table;
}

TTranslationStats LanguageFileStats(const QString &LanguageFile, const QString &HeadFile, TCheckKinds Enabled)
{
    QStringList header;
    TTableReading how;
    how.HeaderLines = &header;
    const TTableTexts table = LanguageFileTable(LanguageFile, HeadFile, how);
    // Without a section a file holds no translation (random bytes, another kind of file): its
    // counts would be nothing, and nothing counts as done.
    if (std::none_of(table.Names.cbegin(), table.Names.cend(),
                     [](const QString &Name) { return RowKind(Name) == TRowKind::Section; }))
        throw EConvertError(QStringLiteral("\"%1\" is not a language file: it holds no section").arg(LanguageFile));
    return TableStats(table,
                      TTranslationChecks(Enabled, ValueDecoderFromHeader(header), LangFileLanguage(header, LanguageFile)));
}

QString StatsLine(const QString &FileName, const TTranslationStats &Stats)
{
    return QStringLiteral("%1\tentries=%2 translated=%3 untranslated=%4 deleted=%5 changed=%6 words=%7 checks=%8")
        .arg(FileName)
        .arg(Stats.Entries)
        .arg(Stats.Translated)
        .arg(Stats.Untranslated)
        .arg(Stats.Deleted)
        .arg(Stats.Changed)
        .arg(Stats.Words)
        .arg(Stats.Checks);
}
