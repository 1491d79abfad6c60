#pragma once

// Find and replace in the translations of the table: the matching rules (letter case, whole
// words, regular expressions) and the changes a replacement makes.

#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

struct TReplaceOptions
{
    QString Find;
    QString Replace; // with a regular expression, \1..\99 stand for its groups
    bool CaseSensitive = false;
    bool WholeWords = false;
    bool RegularExpression = false;
};

class TTextReplacer
{
public:
    explicit TTextReplacer(const TReplaceOptions &Options);

    // False for an empty search text or a regular expression that does not compile.
    bool IsValid() const;
    // Why it is not valid (the expression's error); empty when it is.
    QString Error() const;
    // Text with every match replaced; Count (given) receives how many matches there were.
    QString Apply(const QString &Text, int *Count) const;

private:
    QString replacement(const QRegularExpressionMatch &Match) const;

    QRegularExpression m_expression;
    QString m_replace;
    bool m_groups; // the replacement refers to the expression's groups
    bool m_empty;
};

// The translations of the entry rows among Rows (all rows from 1 when Rows is empty) that the
// replacer changes, as (row, new text); Count receives the number of matches replaced.
QList<QPair<int, QString>> ReplaceInTranslations(const QStringList &Names, const QStringList &Translations,
                                                 const QList<int> &Rows, const TTextReplacer &Replacer, int *Count);
