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
    QString line;
    if (!Marker.trimmed().isEmpty())
        line = QLatin1Char('(') + Marker + QLatin1Char(')');
    return line + Name + QLatin1Char('=') + TranslationFileValue(Translation, Sequences);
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
