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

inline const QString TrSectionPrefix = QStringLiteral("tr ");
inline const QString TrPluralHeadSuffix = QStringLiteral("#n");

// The context of a section name "tr <context>"; a null string for any other section.
QString TrSectionContext(const QString &SectionName);

quint64 TrKey(QByteArrayView Context, QByteArrayView Source, QByteArrayView Disambiguation);
QString TrKeyText(quint64 Key);
// The key of an entry name "<16 hex digits>" or "<16 hex digits>#<form>"; Form is -1 for a
// plain text and for the head file's "#n". False for any other name.
bool ParseTrEntryName(const QString &Name, quint64 *Key, int *Form);

// The plural rules of languages, as gettext and Qt Linguist state them.
enum class TPluralRule {
    One,        // a single form (Japanese, Chinese, Korean, ...)
    NotOne,     // n == 1; other (English, German, Spanish, Italian, ...)
    OverOne,    // n <= 1; other (French, Brazilian Portuguese)
    EastSlavic, // 1, 21, 31, ... but 11; 2-4, 22-24, ... but 12-14; other (Russian, Ukrainian, ...)
    Polish,     // 1; 2-4, 22-24, ... but 12-14; other
    Czech,      // 1; 2-4; other (Czech, Slovak)
};

// The rule of a language by its code ("ru", "pt_BR", ...; letter case ignored). A language
// this table does not know counts as having two forms, one for n == 1.
TPluralRule PluralRuleOf(const QString &Language);
int PluralFormCount(TPluralRule Rule);
// The form for the count N.
int PluralFormIndex(TPluralRule Rule, int N);
// The language code of a language file's name: "demo.ru.lng", "demo.ru" -> "ru"; empty when
// the name carries none.
QString LanguageOfFileName(const QString &FileName);
