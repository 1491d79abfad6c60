/*
 * Compiles the find options into one regular expression and rewrites translations with it. A plain
 * search text is escaped so each of its characters matches literally. Apply walks every match,
 * copying the text between matches and the text that replacement() builds for each one.
 * ReplaceInTranslations runs Apply over the chosen entry rows and keeps only the texts that really
 * change.
 */
#include "editor/translationreplace.h"

#include "editor/translationtable.h"

TTextReplacer::TTextReplacer(const TReplaceOptions &Options)
    : m_replace(Options.Replace), m_groups(Options.RegularExpression), m_empty(Options.Find.isEmpty())
{
    QString pattern = Options.RegularExpression ? Options.Find : QRegularExpression::escape(Options.Find);
    // The non-capturing group keeps an alternation such as "a|b" whole inside the boundaries; with
    // Unicode properties the boundaries also follow non-Latin letters.
    if (Options.WholeWords)
        pattern = QStringLiteral("\\b(?:") + pattern + QStringLiteral(")\\b");
    QRegularExpression::PatternOptions flags = QRegularExpression::UseUnicodePropertiesOption;
    if (!Options.CaseSensitive)
        flags |= QRegularExpression::CaseInsensitiveOption;
    m_expression = QRegularExpression(pattern, flags);
}

bool TTextReplacer::IsValid() const
{
    // An empty search text compiles, but it would match at every position, so it is refused here.
    return !m_empty && m_expression.isValid();
}

QString TTextReplacer::Error() const
{
    return m_expression.isValid() ? QString() : m_expression.errorString();
}

QString TTextReplacer::Apply(const QString &Text, int *Count) const
{
    int count = 0;
    QString result;
    qsizetype done = 0;
    for (auto it = m_expression.globalMatch(Text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(Text).mid(done, match.capturedStart() - done);
        result += replacement(match);
        done = match.capturedEnd();
        ++count;
    }
    *Count = count;
    if (count == 0)
        return Text;
    result += QStringView(Text).mid(done);
    return result;
}

// The replacement of one match: with a regular expression "\N" (one or two digits) is its
// group N and "\\" a backslash; a plain replacement is taken as it is.
QString TTextReplacer::replacement(const QRegularExpressionMatch &Match) const
{
    if (!m_groups)
        return m_replace;
    QString text;
    const qsizetype n = m_replace.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = m_replace[i];
        if (c != QLatin1Char('\\') || i + 1 >= n) {
            text += c;
            continue;
        }
        const QChar next = m_replace[i + 1];
        if (next.isDigit()) {
            int group = next.digitValue();
            ++i;
            // A second digit joins the number only when that two-digit group exists: with three
            // groups "\12" is group 1 followed by a literal "2". "\0" gives the whole match.
            if (i + 1 < n && m_replace[i + 1].isDigit() && group * 10 + m_replace[i + 1].digitValue() <= m_expression.captureCount()) {
                group = group * 10 + m_replace[i + 1].digitValue();
                ++i;
            }
            text += Match.captured(group);
        } else {
            text += next;
            ++i;
        }
    }
    return text;
}

QList<QPair<int, QString>> ReplaceInTranslations(const QStringList &Names, const QStringList &Translations,
                                                 const QList<int> &Rows, const TTextReplacer &Replacer, int *Count)
{
    QList<QPair<int, QString>> changes;
    *Count = 0;
    if (!Replacer.IsValid())
        return changes;
    const auto replaceIn = [&](int Row) {
        // Row 0, rows beyond either list and rows that are not entries are passed over silently.
        if (Row < 1 || Row >= Names.size() || Row >= Translations.size() || RowKind(Names[Row]) != TRowKind::Entry)
            return;
        int count = 0;
        const QString after = Replacer.Apply(Translations[Row], &count);
        if (count == 0)
            return;
        *Count += count;
        // Matches are counted even when the new text equals the old one, so Count can exceed the
        // number of changes.
        if (after != Translations[Row])
            changes.append({Row, after});
    };
    if (Rows.isEmpty()) {
        for (int row = 1; row < Names.size(); ++row)
            replaceIn(row);
    } else {
        for (int row : Rows)
            replaceIn(row);
    }
    return changes;
}
