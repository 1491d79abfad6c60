#include "langfile/LangDocument.h"

#include "langfile/LangFile.h"


LangEntry ParseLangEntry(const QString &line)
{
    LangEntry e;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    QString name = eq < 0 ? line : line.left(eq);
    e.Value = eq < 0 ? QString() : line.mid(eq + 1);
    if (name.size() >= 3 && name.at(0) == QLatin1Char('(') && name.at(2) == QLatin1Char(')')) {
        e.Marker = name.at(1);
        name.remove(0, 3);
    }
    // A version suffix: "{", at least one digit 0-9, "}" at the end.
    if (name.endsWith(QLatin1Char('}'))) {
        qsizetype open = name.size() - 2;
        while (open >= 0 && name.at(open) >= QLatin1Char('0') && name.at(open) <= QLatin1Char('9'))
            --open;
        if (open >= 0 && open < name.size() - 2 && name.at(open) == QLatin1Char('{')) {
            e.Version = name.mid(open);
            name.truncate(open);
        }
    }
    e.Name = name;
    return e;
}

QString LangEntry::Line() const
{
    QString line;
    if (!Marker.isNull())
        line = QLatin1Char('(') + Marker + QLatin1Char(')');
    return line + NamePart() + QLatin1Char('=') + Value;
}

bool LangSection::IsResourceStrings() const
{
    return Name.compare(ResourceStringsSection, Qt::CaseInsensitive) == 0;
}

bool LangDocument::HasSignature() const
{
    return !Header.isEmpty() && Header.first() == LangSignature;
}

QString LangDocument::Kind() const
{
    return LangHeaderValue(Header, FileKindKey).trimmed();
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
