/*
 * Strips and assigns & marks: Unmarked drops each single & and turns && into one &, noting where
 * the first marked character lands; WithUniqueMnemonics then gives each text in turn a key and
 * writes the marks back.
 */
#include "platform/widgets/mnemonics.h"

#include <QSet>

#include <optional>

namespace {

constexpr QChar Ampersand = QLatin1Char('&');

// The text without its mnemonic mark, and where in that text the marked character stands.
std::pair<QString, std::optional<qsizetype>> Unmarked(const QString &Text)
{
    QString plain;
    std::optional<qsizetype> marked;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text[i] == Ampersand) {
            // A trailing & has nothing to mark and is dropped, so "Save&" reads "Save".
            if (++i == Text.size())
                break;
            // Only the first mark counts: "&a&b" marks the a at 0.
            if (Text[i] != Ampersand && !marked)
                marked = plain.size();
        }
        plain += Text[i];
    }
    return {plain, marked};
}

} // namespace

QString WithoutMnemonic(const QString &Text)
{
    return Unmarked(Text).first;
}

QStringList WithUniqueMnemonics(const QStringList &Texts)
{
    QSet<QChar> taken;
    QStringList marked;
    for (const QString &text : Texts) {
        const auto [plain, preferred] = Unmarked(text);
        QList<qsizetype> candidates;
        if (preferred)
            candidates << *preferred;
        for (qsizetype i = 0; i < plain.size(); ++i) {
            if (i == 0 || plain[i - 1].isSpace())
                candidates << i;
        }
        for (qsizetype i = 0; i < plain.size(); ++i)
            candidates << i;
        std::optional<qsizetype> chosen;
        for (const qsizetype at : candidates) {
            // Keys are upper-cased, so after "Open" takes O, "options" passes its o and takes p.
            const QChar key = plain[at].toUpper();
            if (plain[at].isLetterOrNumber() && !taken.contains(key)) {
                chosen = at;
                taken.insert(key);
                break;
            }
        }
        QString shown;
        for (qsizetype i = 0; i < plain.size(); ++i) {
            if (chosen == i)
                shown += Ampersand;
            shown += plain[i];
            // A literal & is doubled again so it shows rather than marks.
            if (plain[i] == Ampersand)
                shown += Ampersand;
        }
        marked << shown;
    }
    return marked;
}
