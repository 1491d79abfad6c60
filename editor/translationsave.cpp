#include "editor/translationsave.h"

#include "editor/translationtable.h"
#include "langfile/StringUtils.h"

QString TranslationFileValue(const QString &Translation, const TLineBreakSequences &Sequences)
{
    const QString &cr = Sequences.CR.isEmpty() ? Sequences.CRLF : Sequences.CR;
    const QString &lf = Sequences.LF.isEmpty() ? Sequences.CRLF : Sequences.LF;
    return StringToHumanized(Translation, cr, Sequences.CRLF, lf);
}

QString TranslationFileLine(const QString &Marker, const QString &Name, const QString &Translation,
                            const TLineBreakSequences &Sequences)
{
    if (Translation.isEmpty())
        return Name;
    // Built in one string: a save writes a line for each of up to a million rows.
    const bool hasBreaks = Translation.contains(QLatin1Char('\r')) || Translation.contains(QLatin1Char('\n'));
    const QString value = hasBreaks ? TranslationFileValue(Translation, Sequences) : Translation;
    const bool prefixed = !QStringView(Marker).trimmed().isEmpty();
    QString line;
    line.reserve((prefixed ? Marker.size() + 2 : 0) + Name.size() + 1 + value.size());
    if (prefixed)
        line.append(QLatin1Char('(')).append(Marker).append(QLatin1Char(')'));
    return line.append(Name).append(QLatin1Char('=')).append(value);
}

QStringList TranslationFileLines(const QStringList &Header, const QStringList &Markers, const QStringList &Names,
                                 const QStringList &Translations, const TLineBreakSequences &Sequences)
{
    QStringList lines = Header;
    const qsizetype rows = qMin(Markers.size(), qMin(Names.size(), Translations.size()));
    lines.reserve(Header.size() + rows);
    for (qsizetype row = 1; row < rows; ++row)
        lines.append(TranslationFileLine(Markers.at(row), Names.at(row), Translations.at(row), Sequences));
    return lines;
}

bool HasUntranslatedEntries(const QStringList &Lines)
{
    for (qsizetype i = qMax(LastHeaderLine(Lines), 0); i < Lines.size(); ++i) {
        const QString &line = Lines.at(i);
        if (line.startsWith(QLatin1String("(!")) && line.indexOf(QLatin1Char('=')) >= 2)
            return true;
    }
    return false;
}
