#pragma once

// The tr() texts of a Qt program in language files: one section per translation context,
// "[tr <context>]", whose entries are named by a key of the text. The key is a 64-bit FNV-1a
// hash of the context, the source text and the disambiguation (as UTF-8, each followed by a
// zero byte), written as 16 lower-case hexadecimal digits: it depends on nothing else, so it
// stays the same across rebuilds, moved code and reordered sources, and the runtime computes
// it from the arguments of QTranslator::translate without any conversion.
//
// A plural text (one with %n) has one entry per plural form of the language: "<key>#0",
// "<key>#1", ...; the head file, which belongs to no language, names it "<key>#n".

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>

inline const QString TrSectionPrefix = QStringLiteral("tr ");
inline const QString TrPluralHeadSuffix = QStringLiteral("#n");

// The context of a section name "tr <context>"; a null string for any other section.
QString TrSectionContext(const QString &SectionName);

quint64 TrKey(QByteArrayView Context, QByteArrayView Source, QByteArrayView Disambiguation);
QString TrKeyText(quint64 Key);
// The key of an entry name "<16 hex digits>" or "<16 hex digits>#<form>"; Form is -1 for a
// plain text and for the head file's "#n". False for any other name.
bool ParseTrEntryName(const QString &Name, quint64 *Key, int *Form);

// How a language chooses among the plural forms of a text: CLDR's plural rules as ICU holds
// them, the forms numbered as gettext's Plural-Forms and Qt Linguist number them. A small value
// that copies cheaply and never changes: any number of threads may evaluate it at once.
class TPluralRule
{
public:
    // The rule of a language this program does not know: one form for n == 1, one for every
    // other count.
    static const TPluralRule NotOne;

private:
    struct TForms;

    constexpr TPluralRule() = default;
    explicit TPluralRule(std::shared_ptr<const TForms> Forms);

    std::shared_ptr<const TForms> Forms; // none: NotOne

    friend TPluralRule PluralRuleOf(const QString &Language);
    friend int PluralFormCount(const TPluralRule &Rule);
    friend int PluralFormIndex(const TPluralRule &Rule, int N);
};

inline const TPluralRule TPluralRule::NotOne;

// The rule of a language by its code ("ru", "pt_BR", "zh-TW", "sr@latin"; letter case ignored).
// A language ICU has no rule for, and anything that is no language code, gets NotOne.
TPluralRule PluralRuleOf(const QString &Language);
int PluralFormCount(const TPluralRule &Rule);
// The form for the count N (a negative count takes the form of its magnitude). No lock, no
// allocation for counts below 1000.
int PluralFormIndex(const TPluralRule &Rule, int N);
