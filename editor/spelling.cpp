/*
 * Finds the words of a translation that are worth checking and judges them with a Hunspell
 * dictionary chosen by language code. When the dictionary is not UTF-8, words are converted
 * through iconv. TSpeller keeps the accepted words and a cache of verdicts under one mutex; Accept
 * clears the cache. Misspelled and HasMisspelling run CheckedWords and ask isCorrect for each
 * word. TSpellHighlighter underlines the spans that Misspelled gives, and TAcceptedWords loads and
 * rewrites the project's word list file.
 */
#include "editor/spelling.h"

#include "platform/fileio.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <hunspell.hxx>

#include <iconv.h>

#include <algorithm>

namespace {

// Combining marks count as letters, so that a word written with them is not split at each mark.
bool isWordLetter(QChar c)
{
    return c.isLetter() || c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_SpacingCombining;
}

// U+2019 is the typographic apostrophe.
bool isInnerJoiner(QChar c)
{
    return c == QLatin1Char('\'') || c == QChar(0x2019) || c == QLatin1Char('-');
}

// The language, region pair of a code: "pt-BR" and "pt_BR.UTF-8" are ("pt", "BR").
QPair<QString, QString> languageAndRegion(const QString &Code)
{
    // The part from '.' (the encoding) and from '@' (a modifier) is cut off first: "sr_RS@latin"
    // gives ("sr", "RS"). A code without a region gives an empty region.
    QString c = Code.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    c.replace(QLatin1Char('-'), QLatin1Char('_'));
    return {c.section(QLatin1Char('_'), 0, 0).toLower(), c.section(QLatin1Char('_'), 1, 1).toUpper()};
}

} // namespace

QList<TWordSpan> CheckedWords(const QString &Text)
{
    QList<TWordSpan> words;
    const qsizetype n = Text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = Text.at(i);
        // Markup tags and entities are the program's, not words.
        if (c == QLatin1Char('<')) {
            // A '<' that is never closed falls through and is skipped below as a non-letter.
            const qsizetype close = Text.indexOf(QLatin1Char('>'), i);
            if (close > i) {
                i = close + 1;
                continue;
            }
        }
        if (c == QLatin1Char('%') && i + 1 < n) {
            // Skips an optional 'L', then digits and at most one following letter, number or dot:
            // for "%2 files" only "%2" is skipped. A '%' that is last in the text falls through as
            // a non-letter.
            qsizetype j = i + 1;
            if (Text.at(j) == QLatin1Char('L'))
                ++j;
            while (j < n && (Text.at(j).isLetterOrNumber() || Text.at(j) == QLatin1Char('.'))) {
                ++j;
                if (!Text.at(j - 1).isDigit())
                    break; // %s, %n, %ld: the conversion letter ends the marker
            }
            i = qMax(j, i + 1);
            continue;
        }
        if (c == QLatin1Char('&') && i + 1 < n && Text.at(i + 1) == QLatin1Char('#')) {
            const qsizetype semi = Text.indexOf(QLatin1Char(';'), i);
            // Without a ';' after it, only the '&' is skipped.
            i = semi > i ? semi + 1 : i + 1;
            continue;
        }
        if (!isWordLetter(c) && !c.isDigit()) {
            ++i;
            continue;
        }
        // A word: letters (an accelerator's "&" inside is dropped later by the caller's
        // reading), joined by apostrophes or hyphens between letters.
        const qsizetype begin = i;
        bool digits = false;
        while (i < n) {
            const QChar w = Text.at(i);
            if (isWordLetter(w) || w.isDigit()) {
                digits = digits || w.isDigit();
                ++i;
            } else if ((isInnerJoiner(w) || w == QLatin1Char('&')) && i + 1 < n && isWordLetter(Text.at(i + 1)) && i > begin) {
                ++i;
            } else {
                break;
            }
        }
        const qsizetype length = i - begin;
        // A word without a small letter is an abbreviation or a name ("ZELWIN", "PDF").
        const QStringView word = QStringView(Text).mid(begin, length);
        // A word with no lowercase letter is not checked, and neither is a word in a script
        // without letter case.
        const bool capitals = std::none_of(word.begin(), word.end(), [](QChar l) { return l.isLower(); });
        // For example, "PDF", "x" and "mp3" are skipped, while "Datei" is kept.
        if (!digits && !capitals && length > 1)
            words.append({begin, length});
    }
    return words;
}

// Between QString and the dictionary's encoding (Debian's Russian dictionary is KOI8-R).
struct TSpeller::Codec
{
    explicit Codec(const QString &Encoding)
    {
        // An empty encoding name from the dictionary is taken as UTF-8, which needs no iconv
        // handles.
        const QByteArray name = Encoding.trimmed().toUpper().toLatin1();
        Utf8 = name.isEmpty() || name == "UTF-8" || name == "UTF8";
        if (!Utf8) {
            // iconv_open gives iconv_t(-1) for an encoding it does not know; valid() then reports
            // false and ForLanguage gives up.
            To = iconv_open(name.constData(), "UTF-8");
            From = iconv_open("UTF-8", name.constData());
        }
    }
    ~Codec()
    {
        if (To != iconv_t(-1))
            iconv_close(To);
        if (From != iconv_t(-1))
            iconv_close(From);
    }
    bool valid() const { return Utf8 || (To != iconv_t(-1) && From != iconv_t(-1)); }

    // False for a word the dictionary's encoding cannot hold.
    bool encode(const QString &Text, std::string *Out) const { return convert(To, Text.toUtf8(), Out); }
    QString decode(const std::string &Text) const
    {
        std::string utf8;
        return convert(From, QByteArray::fromStdString(Text), &utf8) ? QString::fromStdString(utf8) : QString();
    }

    bool convert(iconv_t Cd, const QByteArray &In, std::string *Out) const
    {
        if (Utf8) {
            *Out = In.toStdString();
            return true;
        }
        // The call with null buffers resets the conversion state that an earlier word left behind.
        iconv(Cd, nullptr, nullptr, nullptr, nullptr);
        // The buffer holds four bytes per input byte plus four. A conversion that does not fit, or
        // that meets a character the target lacks, makes iconv fail and the method return false.
        std::string out(size_t(In.size()) * 4 + 4, '\0');
        char *inPtr = const_cast<char *>(In.constData());
        size_t inLeft = size_t(In.size());
        char *outPtr = out.data();
        size_t outLeft = out.size();
        if (iconv(Cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1))
            return false;
        // outLeft is the space left unused, so the buffer is cut to the bytes written.
        out.resize(out.size() - outLeft);
        *Out = std::move(out);
        return true;
    }

    bool Utf8 = true;
    iconv_t To = iconv_t(-1);
    iconv_t From = iconv_t(-1);
};

TSpeller::~TSpeller() = default;

QStringList TSpeller::DictionaryFolders()
{
    return {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts"),
            QStringLiteral("/usr/share/myspell")};
}

std::unique_ptr<TSpeller> TSpeller::ForLanguage(const QString &Language, const QStringList &Folders)
{
    const auto [language, region] = languageAndRegion(Language);
    if (language.isEmpty())
        return nullptr;
    // Candidates in order of preference: for "de" they are de_DE, then de; for "pt-BR" they are
    // pt_BR, pt_PT, then pt.
    QStringList wanted;
    if (!region.isEmpty())
        wanted << language + QLatin1Char('_') + region;
    wanted << language + QLatin1Char('_') + language.toUpper() << language;
    QString found;
    // Names form the outer loop, so a better name in a later folder beats a worse one in the first
    // folder.
    for (const QString &name : std::as_const(wanted)) {
        for (const QString &folder : Folders) {
            if (QFileInfo::exists(folder + QLatin1Char('/') + name + QStringLiteral(".dic"))) {
                found = folder + QLatin1Char('/') + name;
                break;
            }
        }
        if (!found.isEmpty())
            break;
    }
    // As a fallback, the alphabetically first region of the language is taken from the earliest
    // folder that has one; chopped(4) drops ".dic".
    for (qsizetype f = 0; found.isEmpty() && f < Folders.size(); ++f) {
        const QStringList any = QDir(Folders.at(f)).entryList({language + QStringLiteral("_*.dic")}, QDir::Files, QDir::Name);
        if (!any.isEmpty())
            found = Folders.at(f) + QLatin1Char('/') + any.constFirst().chopped(4);
    }
    // Both files are needed; when no .aff lies beside the .dic found, there is no speller.
    if (found.isEmpty() || !QFileInfo::exists(found + QStringLiteral(".aff")))
        return nullptr;
    std::unique_ptr<TSpeller> speller(new TSpeller);
    speller->m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(found + QStringLiteral(".aff")).constData(),
                                                     QFile::encodeName(found + QStringLiteral(".dic")).constData());
    speller->m_codec = std::make_unique<Codec>(QString::fromStdString(speller->m_hunspell->get_dict_encoding()));
    if (!speller->m_codec->valid())
        return nullptr;
    speller->m_name = QFileInfo(found).fileName();
    speller->m_script = LanguageScript(language);
    return speller;
}

bool TSpeller::IsCorrect(const QString &Word) const
{
    return isCorrect(Word);
}

bool TSpeller::isCorrect(QStringView Word) const
{
    // Looked up without a copy: only a word kept, or one with an accelerator, is copied.
    const QString word = Word.contains(QLatin1Char('&'))
        ? Word.toString().remove(QLatin1Char('&'))
        : QString::fromRawData(reinterpret_cast<const QChar *>(Word.utf16()), Word.size());
    // The lock covers the lookup, the judging and the storing, so concurrent callers take turns
    // with the one Hunspell.
    const QMutexLocker lock(&m_lock);
    if (const auto kept = m_verdicts.constFind(word); kept != m_verdicts.cend())
        return *kept;
    const bool correct = judge(word);
    // Enough for the words of any one program; past it words are judged each time.
    constexpr qsizetype keptVerdicts = 1 << 18;
    if (m_verdicts.size() < keptVerdicts)
        m_verdicts.insert(QString(word.constData(), word.size()), correct);
    return correct;
}

bool TSpeller::judge(const QString &Word) const
{
    // The lowercase form lets an accepted "word" cover "Word" at the start of a sentence, but an
    // accepted "Word" does not cover "word".
    if (m_accepted.contains(Word) || m_accepted.contains(Word.toLower()))
        return true;
    // A word with no character in the language's script is counted as correct without asking the
    // dictionary.
    if (m_script != QChar::Script_Unknown
        && std::none_of(Word.cbegin(), Word.cend(), [this](QChar c) { return c.script() == m_script; }))
        return true;
    std::string encoded;
    // A word of letters the dictionary's language does not use is not its to judge.
    return !m_codec->encode(Word, &encoded) || m_hunspell->spell(encoded);
}

QStringList TSpeller::Suggestions(const QString &Word) const
{
    QString word = Word;
    // Accelerators are stripped as in isCorrect, so the suggestions are for the plain word.
    word.remove(QLatin1Char('&'));
    std::string encoded;
    QStringList out;
    const QMutexLocker lock(&m_lock);
    if (!m_codec->encode(word, &encoded))
        return out;
    for (const std::string &s : m_hunspell->suggest(encoded)) {
        // Suggestions that fail to decode come back empty and are left out.
        if (const QString text = m_codec->decode(s); !text.isEmpty())
            out.append(text);
    }
    return out;
}

QList<TWordSpan> TSpeller::Misspelled(const QString &Text) const
{
    QList<TWordSpan> wrong;
    for (const TWordSpan &w : CheckedWords(Text)) {
        if (!isCorrect(QStringView(Text).sliced(w.Begin, w.Length)))
            wrong.append(w);
    }
    return wrong;
}

bool TSpeller::HasMisspelling(const QString &Text) const
{
    // Stops at the first unknown word, unlike Misspelled.
    for (const TWordSpan &w : CheckedWords(Text)) {
        if (!isCorrect(QStringView(Text).sliced(w.Begin, w.Length)))
            return true;
    }
    return false;
}

void TSpeller::Accept(const QString &Word)
{
    const QMutexLocker lock(&m_lock);
    // The accelerator is dropped because judge sees words without it. Clearing the verdicts lets a
    // word that was judged wrong before become correct.
    m_accepted.insert(QString(Word).remove(QLatin1Char('&')));
    m_verdicts.clear();
}

void TSpellHighlighter::SetSpeller(std::shared_ptr<const TSpeller> Speller)
{
    // With the same speller nothing is done, which avoids rechecking every block of the document.
    if (Speller == m_speller)
        return;
    m_speller = std::move(Speller);
    rehighlight();
}

void TSpellHighlighter::highlightBlock(const QString &Text)
{
    if (!m_speller)
        return;
    QTextCharFormat wrong;
    wrong.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    wrong.setUnderlineColor(Qt::red);
    for (const TWordSpan &w : m_speller->Misspelled(Text))
        setFormat(int(w.Begin), int(w.Length), wrong);
}

bool TAcceptedWords::Load(const QString &Path, QString *Error)
{
    // The list is emptied first, so a failed load leaves it empty.
    m_words.clear();
    QByteArray bytes;
    if (!ReadFileIfPresent(Path, MaxFileSize, &bytes, Error))
        return false;
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        *Error = QStringLiteral("\"%1\": the file is not UTF-8 text").arg(Path);
        return false;
    }
    // Lines are trimmed, so the CR of a CRLF line end is dropped. Blank lines and repeated words
    // are skipped, and the first-seen order is kept.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (const QString word = line.trimmed(); !word.isEmpty() && !m_words.contains(word))
            m_words.append(word);
    }
    return true;
}

bool TAcceptedWords::AddAndSave(const QString &Word, const QString &Path, QString *Error)
{
    const QString word = Word.trimmed();
    // An empty or already known word needs no write and counts as success.
    if (word.isEmpty() || m_words.contains(word))
        return true;
    // The kept list changes only after the file is written, so a failed write leaves both the list
    // and the file as they were.
    QStringList words = m_words;
    words.append(word);
    QString reason;
    if (!WriteFileAtomically(Path, (words.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), &reason)) {
        *Error = QStringLiteral("\"%1\": %2").arg(Path, reason);
        return false;
    }
    m_words = words;
    return true;
}

QString AcceptedWordsPath(const QString &ProjectFile, const QString &Language)
{
    const QFileInfo project(ProjectFile);
    // completeBaseName keeps all but the last suffix: "app.pro" with "de" gives "app.de.words.txt"
    // in the project's folder.
    return project.path() + QLatin1Char('/') + project.completeBaseName() + QLatin1Char('.') + Language
           + QStringLiteral(".words.txt");
}
