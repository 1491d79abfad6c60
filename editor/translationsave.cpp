#include "editor/translationsave.h"

#include "editor/translationtable.h"
#include "langfile/LangReader.h"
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
        const TLangEntry entry = LangEntryOf(Lines.at(i));
        if (entry.IsUntranslated() && entry.HasValue)
            return true;
    }
    return false;
}

namespace {

// The code units of a file: bytes, or UTF-16 units of either byte order after their mark.
class TCodeUnits
{
public:
    TCodeUnits(const QByteArray &Bytes, int Width, bool BigEndian)
        : m_bytes(Bytes), m_width(Width), m_bigEndian(BigEndian)
    {
    }
    qsizetype Count() const { return m_bytes.size() / m_width; }
    char16_t At(qsizetype Unit) const
    {
        const auto *b = reinterpret_cast<const uchar *>(m_bytes.constData()) + Unit * m_width;
        if (m_width == 1)
            return b[0];
        return m_bigEndian ? char16_t(b[0] << 8 | b[1]) : char16_t(b[1] << 8 | b[0]);
    }
    int Width() const { return m_width; }

private:
    const QByteArray &m_bytes;
    int m_width;
    bool m_bigEndian;
};

} // namespace

std::optional<QByteArray> WithEntriesMarkedTranslated(const QByteArray &Bytes, int *Marked)
{
    *Marked = 0;
    int width = 1;
    bool bigEndian = false;
    qsizetype start = 0; // the first unit after a byte-order mark
    if (Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF")) {
        width = 2;
        bigEndian = Bytes.startsWith("\xFE\xFF");
        start = 1;
    } else if (Bytes.contains('\0')) {
        return std::nullopt;
    }
    // Without a mark the file is UTF-8 or a code page; in each of them a line begins with a
    // character of its own, so the ASCII bytes searched for are never part of another one.
    const TCodeUnits units(Bytes, width, bigEndian);
    const qsizetype count = units.Count();
    QList<qsizetype> markers; // the first unit of each "(!)" taken off
    bool body = false;
    for (qsizetype line = start; line < count;) {
        qsizetype end = line;
        bool hasEquals = false;
        while (end < count && units.At(end) != u'\r' && units.At(end) != u'\n') {
            hasEquals = hasEquals || units.At(end) == u'=';
            ++end;
        }
        body = body || (end > line && units.At(line) == u'[');
        if (body && end - line > 3 && units.At(line) == u'(' && units.At(line + 1) == u'!' && units.At(line + 2) == u')'
            && hasEquals)
            markers.append(line);
        line = end + (end + 1 < count && units.At(end) == u'\r' && units.At(end + 1) == u'\n' ? 2 : 1);
    }
    *Marked = int(markers.size());
    QByteArray result;
    result.reserve(Bytes.size() - markers.size() * 3 * width);
    qsizetype copied = 0; // bytes
    for (const qsizetype marker : std::as_const(markers)) {
        result.append(Bytes.constData() + copied, marker * width - copied);
        copied = (marker + 3) * width;
    }
    result.append(Bytes.constData() + copied, Bytes.size() - copied);
    return result;
}
