#pragma once

// Spell checking of translations with Hunspell and the dictionaries the system has installed
// (Debian's hunspell-* packages), and the words a project accepts beyond them.

#include "editor/translationchecks.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QSyntaxHighlighter>
#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

// A word of a text: where it stands.
struct TWordSpan
{
    qsizetype Begin = 0;
    qsizetype Length = 0;
};

// The words of a text that a spell checker looks at: runs of letters, with an apostrophe or a
// hyphen between letters taken into the word. Place markers (%1, %L1, %n, %s), accelerators
// ("&" before a letter), markup tags, entities, words with digits or of one letter, and words
// in capitals alone (abbreviations, names) are no words to check.
QList<TWordSpan> CheckedWords(const QString &Text);

class TSpeller : public TSpellingCheck
{
public:
    ~TSpeller() override;

    // The folders the system keeps Hunspell dictionaries in.
    static QStringList DictionaryFolders();
    // The speller of a language code ("ru", "en_US", "pt-BR", "ru_RU.UTF-8"): the dictionary of
    // exactly that language and region, else the language's own region ("de" → de_DE), else any
    // region of it; null when none is installed.
    static std::unique_ptr<TSpeller> ForLanguage(const QString &Language,
                                                 const QStringList &Folders = DictionaryFolders());

    // The dictionary's name, such as "ru_RU".
    const QString &Dictionary() const { return m_name; }

    // Whether the dictionary or the accepted words know Word. A word written in another script
    // than the language's (a name in Latin letters in a Russian text) is not the dictionary's
    // to judge.
    bool IsCorrect(const QString &Word) const;
    QStringList Suggestions(const QString &Word) const;
    // The words of Text that are not correct.
    QList<TWordSpan> Misspelled(const QString &Text) const;
    bool HasMisspelling(const QString &Text) const override;
    // A word the project accepts: it is correct from now on.
    void Accept(const QString &Word);

private:
    TSpeller() = default;
    bool isCorrect(QStringView Word) const;
    // Word, without accelerators, by the accepted words, its script and the dictionary.
    bool judge(const QString &Word) const;
    struct Codec;
    std::unique_ptr<Hunspell> m_hunspell;
    std::unique_ptr<Codec> m_codec;
    QString m_name;
    QChar::Script m_script = QChar::Script_Unknown; // of the dictionary's language
    QSet<QString> m_accepted;
    // Hunspell is not safe to share between threads, and the counts of a large table ask
    // about the same few thousand words again and again: the verdicts are kept until a word is
    // accepted. The lock guards Hunspell, the accepted words and the verdicts.
    mutable QMutex m_lock;
    mutable QHash<QString, bool> m_verdicts;
};

// Underlines the words of a text document that the speller does not know, as the cell editor
// shows a translation.
class TSpellHighlighter : public QSyntaxHighlighter
{
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;
    // No speller: nothing is underlined.
    void SetSpeller(std::shared_ptr<const TSpeller> Speller);
    const TSpeller *Speller() const { return m_speller.get(); }

protected:
    void highlightBlock(const QString &Text) override;

private:
    std::shared_ptr<const TSpeller> m_speller;
};

// The words a project accepts in one language, kept beside the project file one a line (UTF-8).
class TAcceptedWords
{
public:
    static constexpr qint64 MaxFileSize = qint64(4) << 20;

    const QStringList &Words() const { return m_words; }
    // Reads the list at Path; a missing file is an empty list. False with *Error.
    bool Load(const QString &Path, QString *Error);
    // Adds Word and writes the list to Path safely. False with *Error, the file unchanged.
    bool AddAndSave(const QString &Word, const QString &Path, QString *Error);

private:
    QStringList m_words;
};

// Where a project keeps its accepted words for a language: beside the project file, named
// after it, with the language code and ".words.txt".
QString AcceptedWordsPath(const QString &ProjectFile, const QString &Language);
