/*
 * Cuts entry lines into marker, name, version suffix and value, both as decoded text and as UTF-8
 * byte offsets, and rebuilds whole documents from those parts. versionBegin is a template over
 * view types through UnitAt, so the QString path and the byte path find the same suffix.
 * ParseLangDocument groups lines by LangLineKind into header, sections, entries and comments, and
 * LangDocument::Lines writes them back in that order. The file also numbers version suffixes and
 * splits resource-string names.
 */
#include "langfile/LangDocument.h"

#include "langfile/LangFile.h"

namespace {

using LangGrammar::UnitAt;

// Where the version suffix Name ends with begins: "{", at least one digit 0-9, "}" at the end;
// Name.size() when it ends with none.
template <typename View>
qsizetype versionBegin(View Name)
{
    const qsizetype end = Name.size();
    if (end == 0 || UnitAt(Name, end - 1) != u'}')
        return end;
    qsizetype open = end - 2;
    while (open >= 0 && UnitAt(Name, open) >= u'0' && UnitAt(Name, open) <= u'9')
        --open;
    // Tracing "Btn{12}": end is 7, open walks from 5 past "2" and "1" to the "{" at 3, and 3 < 5
    // gives 3. For "Btn{}" open is 3, which fails open < end - 2, so braces with no digit are no
    // suffix.
    return open >= 0 && open < end - 2 && UnitAt(Name, open) == u'{' ? open : end;
}

} // namespace

TVersionedName VersionedName(const TLangEntry &Entry)
{
    const qsizetype version = versionBegin(Entry.Name);
    return {Entry.Name.first(version), Entry.Name.sliced(version)};
}

LangEntryParts SplitLangEntry(QByteArrayView Utf8Line)
{
    LangEntryParts p;
    const qsizetype eq = Utf8Line.indexOf('=');
    p.NameEnd = eq < 0 ? Utf8Line.size() : eq;
    p.ValueBegin = eq < 0 ? -1 : eq + 1;
    // The version offset is found inside the name without its prefix, then shifted back by
    // NameBegin. A prefix "(c)" puts the marker at byte 1, right after "(".
    p.NameBegin = LangGrammar::MarkerPrefixSize(Utf8Line.first(p.NameEnd));
    if (p.NameBegin > 0)
        p.MarkerBegin = 1;
    p.VersionBegin = p.NameBegin + versionBegin(Utf8Line.sliced(p.NameBegin, p.NameEnd - p.NameBegin));
    return p;
}

LangEntry ParseLangEntry(const QString &Line)
{
    const TLangEntry entry = LangEntryOf(Line);
    const TVersionedName name = VersionedName(entry);
    LangEntry e;
    e.Marker = entry.Marker();
    e.Name = name.Name.toString();
    e.Version = name.Version.toString();
    e.Value = entry.Value.toString();
    return e;
}

QString LangEntry::Line() const
{
    QString line;
    if (!Marker.isNull())
        line = QLatin1Char('(') + Marker + QLatin1Char(')');
    // "=" is always written, so an entry that was read from a line without "=" comes back with an
    // empty value after it.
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
    // Each section line comes first, then each entry preceded by its own comments, then the
    // section's trailing comments. Blank lines dropped by parsing are not restored.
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
        const TLangLineKind kind = LangLineKind(line);
        // Pending comments belong to the section that is closing, since no entry followed them.
        if (kind == TLangLineKind::Section) {
            if (!doc.Sections.isEmpty())
                doc.Sections.last().TrailingComments = std::exchange(comments, {});
            doc.Sections.append(LangSection{SectionName(line).toString(), {}, {}});
        } else if (doc.Sections.isEmpty()) {
            doc.Header.append(line);
        } else if (kind == TLangLineKind::Comment) {
            comments.append(line);
        } else if (kind == TLangLineKind::Entry) {
            // Pending comments attach to the entry they precede. Lines inside a section that are
            // neither comments nor entries are dropped.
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
    while (lines.Next(&line) && !IsSectionLine(line))
        header.append(QString::fromUtf8(line));
    return header;
}

QString VersionSuffix(int Version)
{
    // Versions 1 and below give no suffix.
    return Version >= 2 ? QStringLiteral("{%1}").arg(Version) : QString();
}

int VersionOf(const QString &Suffix)
{
    if (Suffix.isEmpty())
        return 1;
    // The empty suffix means version 1; "{0}", "{}" and "{x}" give 0, and "{2}" gives 2.
    if (Suffix.size() < 3 || !Suffix.startsWith(QLatin1Char('{')) || !Suffix.endsWith(QLatin1Char('}')))
        return 0;
    bool ok = false;
    const int n = Suffix.mid(1, Suffix.size() - 2).toInt(&ok);
    return ok && n >= 1 ? n : 0;
}

int NextVersion(int Version)
{
    // 1 goes to 2, 98 goes to 99, and 99 wraps back to 2.
    return Version >= 2 && Version < 99 ? Version + 1 : 2;
}

bool SplitResourceName(const QString &Name, quint32 *Identifier, QString *QualifiedName)
{
    const qsizetype us = Name.indexOf(QLatin1Char('_'));
    if (us <= 0)
        return false;
    bool ok = false;
    const quint32 id = Name.left(us).toUInt(&ok);
    // A valid name needs at least one character after "_": "12_Unit.Text" gives 12 and
    // "Unit.Text", while "12_" fails. The digit loop rejects the signs and spaces that toUInt
    // accepts.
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
    // Decoding us + 2 bytes keeps one byte after "_" so that the check for a following name
    // matches the full text. If that byte starts a multi-byte character, it decodes to a
    // replacement character, which still counts as one character.
    if (!SplitResourceName(QString::fromUtf8(Name.first(qMin(us + 2, Name.size()))), Identifier, &qualified))
        return false;
    *QualifiedName = Name.sliced(us + 1);
    return true;
}
