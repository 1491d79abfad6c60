#include "langfile/LangDocument.h"

#include "langfile/LangFile.h"

#include <cstring>

namespace {

char16_t unitAt(QStringView s, qsizetype i) { return s[i].unicode(); }
char16_t unitAt(QByteArrayView s, qsizetype i) { return uchar(s[i]); }

// The code units of the character at the start of s when it is one UTF-16 unit; 0 otherwise.
qsizetype singleUnitCharLength(QStringView) { return 1; }
qsizetype singleUnitCharLength(QByteArrayView s)
{
    const uchar lead = uchar(s.front());
    return lead < 0x80 ? 1 : lead >= 0xC0 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3 : 0;
}

qsizetype firstEqual(QStringView s) { return s.indexOf(QLatin1Char('=')); }
qsizetype firstEqual(QByteArrayView s)
{
    const void *found = s.isEmpty() ? nullptr : memchr(s.data(), '=', size_t(s.size()));
    return found ? static_cast<const char *>(found) - s.data() : -1;
}

template <typename View>
LangEntryParts splitEntry(View line)
{
    LangEntryParts p;
    const qsizetype eq = firstEqual(line);
    p.NameEnd = eq < 0 ? line.size() : eq;
    p.ValueBegin = eq < 0 ? -1 : eq + 1;
    if (p.NameEnd >= 3 && unitAt(line, 0) == u'(') {
        const qsizetype marker = singleUnitCharLength(line.sliced(1));
        if (marker > 0 && p.NameEnd >= marker + 2 && unitAt(line, marker + 1) == u')') {
            p.MarkerBegin = 1;
            p.NameBegin = marker + 2;
        }
    }
    p.VersionBegin = p.NameEnd;
    // A version suffix: "{", at least one digit 0-9, "}" at the end.
    if (p.NameEnd > p.NameBegin && unitAt(line, p.NameEnd - 1) == u'}') {
        qsizetype open = p.NameEnd - 2;
        while (open >= p.NameBegin && unitAt(line, open) >= u'0' && unitAt(line, open) <= u'9')
            --open;
        if (open >= p.NameBegin && open < p.NameEnd - 2 && unitAt(line, open) == u'{')
            p.VersionBegin = open;
    }
    return p;
}

} // namespace

LangEntryParts SplitLangEntry(QStringView Line)
{
    return splitEntry(Line);
}

LangEntryParts SplitLangEntry(QByteArrayView Utf8Line)
{
    return splitEntry(Utf8Line);
}

LangEntry ParseLangEntry(const QString &line)
{
    const LangEntryParts p = SplitLangEntry(line);
    LangEntry e;
    if (p.MarkerBegin >= 0)
        e.Marker = line.at(p.MarkerBegin);
    e.Name = line.mid(p.NameBegin, p.VersionBegin - p.NameBegin);
    if (p.VersionBegin < p.NameEnd)
        e.Version = line.mid(p.VersionBegin, p.NameEnd - p.VersionBegin);
    if (p.ValueBegin >= 0)
        e.Value = line.mid(p.ValueBegin);
    return e;
}

QString LangEntry::Line() const
{
    QString line;
    if (!Marker.isNull())
        line = QLatin1Char('(') + Marker + QLatin1Char(')');
    return line + NamePart() + QLatin1Char('=') + Value;
}

bool IsResourceStringsSection(QStringView Name)
{
    return Name.compare(ResourceStringsSection, Qt::CaseInsensitive) == 0;
}

bool LangSection::IsResourceStrings() const
{
    return IsResourceStringsSection(Name);
}

bool LangDocument::HasSignature() const
{
    return !Header.isEmpty() && Header.first() == LangSignature;
}

QString LangFileKindOf(const QStringList &Header)
{
    return LangHeaderValue(Header, FileKindKey).trimmed();
}

QString LangDocument::Kind() const
{
    return LangFileKindOf(Header);
}

QStringList LangDocument::Lines() const
{
    QStringList lines = Header;
    for (const LangSection &s : Sections) {
        lines.append(SectionLine(s.Name));
        for (const LangEntry &e : s.Entries) {
            lines.append(e.Comments);
            lines.append(e.Line());
        }
        lines.append(s.TrailingComments);
    }
    return lines;
}

QString SectionLine(const QString &Name)
{
    return QLatin1Char('[') + Name + QLatin1Char(']');
}

LangDocument ParseLangDocument(QStringList Lines)
{
    LangDocument doc;
    QStringList comments;
    // Each line is taken out of the list as it is parsed: a large file is not held twice.
    for (QString &lineInList : Lines) {
        const QString line = std::exchange(lineInList, QString());
        if (line.startsWith(QLatin1Char('['))) {
            if (!doc.Sections.isEmpty())
                doc.Sections.last().TrailingComments = std::exchange(comments, {});
            doc.Sections.append(LangSection{line.mid(1, line.size() - 2), {}, {}});
        } else if (doc.Sections.isEmpty()) {
            doc.Header.append(line);
        } else if (line.startsWith(QLatin1Char(';'))) {
            comments.append(line);
        } else if (!line.isEmpty()) {
            LangEntry e = ParseLangEntry(line);
            e.Comments = std::exchange(comments, {});
            doc.Sections.last().Entries.append(std::move(e));
        }
    }
    if (!doc.Sections.isEmpty())
        doc.Sections.last().TrailingComments = comments;
    return doc;
}

QStringList LangHeaderLines(QByteArrayView Utf8Text)
{
    QStringList header;
    LangByteLines lines(Utf8Text);
    QByteArrayView line;
    while (lines.Next(&line) && !line.startsWith('['))
        header.append(QString::fromUtf8(line));
    return header;
}

QString VersionSuffix(int Version)
{
    return Version >= 2 ? QStringLiteral("{%1}").arg(Version) : QString();
}

int VersionOf(const QString &Suffix)
{
    if (Suffix.isEmpty())
        return 1;
    if (Suffix.size() < 3 || !Suffix.startsWith(QLatin1Char('{')) || !Suffix.endsWith(QLatin1Char('}')))
        return 0;
    bool ok = false;
    const int n = Suffix.mid(1, Suffix.size() - 2).toInt(&ok);
    return ok && n >= 1 ? n : 0;
}

int NextVersion(int Version)
{
    return Version >= 2 && Version < 99 ? Version + 1 : 2;
}

bool SplitResourceName(const QString &Name, quint32 *Identifier, QString *QualifiedName)
{
    const qsizetype us = Name.indexOf(QLatin1Char('_'));
    if (us <= 0)
        return false;
    bool ok = false;
    const quint32 id = Name.left(us).toUInt(&ok);
    if (!ok || us + 1 >= Name.size())
        return false;
    for (qsizetype i = 0; i < us; ++i) {
        if (!Name.at(i).isDigit())
            return false;
    }
    *Identifier = id;
    *QualifiedName = Name.mid(us + 1);
    return true;
}

bool SplitResourceName(QByteArrayView Name, quint32 *Identifier, QByteArrayView *QualifiedName)
{
    // Decoded only up to the "_": the identifier follows the rules of the text.
    const qsizetype us = Name.indexOf('_');
    if (us <= 0)
        return false;
    QString qualified;
    if (!SplitResourceName(QString::fromUtf8(Name.first(qMin(us + 2, Name.size()))), Identifier, &qualified))
        return false;
    *QualifiedName = Name.sliced(us + 1);
    return true;
}
