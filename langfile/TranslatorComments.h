#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// What the program's sources tell the translator about a text (a "//:" comment before a tr()
// call, the comment and extracomment of a Designer text) stands in the head file as comment
// lines ";: <line>" right before the entry, one per line of the comment. Every reader takes a
// line that begins with ";" for a comment, so files with them load everywhere as before. A
// tr() text's disambiguation keeps its own line "; <disambiguation>", which stands last,
// directly before the entry.

inline const QString TranslatorCommentPrefix = QStringLiteral(";: ");

inline bool IsTranslatorCommentLine(QStringView Line)
{
    return Line.startsWith(QStringView(TranslatorCommentPrefix).chopped(1));
}

// A line of a comment with every control character made a blank: a CR would cut the line when
// the file is read back, and XML carries none of them.
inline QString TranslatorCommentLineText(QStringView Line)
{
    QString text = Line.toString();
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return text.trimmed();
}

// The lines of Comment as the head file writes them; none for an empty comment.
inline QStringList TranslatorCommentLines(const QString &Comment)
{
    QStringList lines;
    const QString text = Comment.trimmed();
    if (text.isEmpty())
        return lines;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n')))
        lines.append(TranslatorCommentPrefix + TranslatorCommentLineText(line));
    return lines;
}

// The comment that the ";:" lines among Lines make, its lines joined by LF; empty when none is.
inline QString TranslatorCommentOf(const QStringList &Lines)
{
    QStringList text;
    for (const QString &line : Lines) {
        if (IsTranslatorCommentLine(line))
            text.append(TranslatorCommentLineText(QStringView(line).mid(TranslatorCommentPrefix.size() - 1)));
    }
    return text.join(QLatin1Char('\n'));
}
