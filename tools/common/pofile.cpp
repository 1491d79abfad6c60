// The PO format: read through GNU gettext's own library, so that what is accepted here is
// exactly what gettext's tools accept, and written as gettext's own writer writes it.

#include "tools/common/exchangeformats.h"

#include "langfile/FileNames.h"
#include "langfile/LangFile.h"
#include "platform/exceptions.h"
#include "platform/fileio.h"
#include "tools/common/exchangethreads.h"
#include "tools/common/seenhashes.h"
#include "tools/common/toolconsole.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <gettext-po.h>
#include <unilbrk.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// The problems the library reports during one call. The library requires that a fatal error
// never returns to it, so the handler jumps back to the call (see guarded), whose frame holds
// nothing that needs a destructor.
struct PoProblems
{
    struct Problem
    {
        size_t Line;
        std::string Text;
    };
    std::vector<Problem> Errors;
    std::jmp_buf *Abort = nullptr;
};
thread_local PoProblems *currentProblems = nullptr;

void onProblem(int severity, po_message_t, const char *filename, size_t lineno, size_t, int, const char *text)
{
    if (severity != PO_SEVERITY_WARNING)
        currentProblems->Errors.push_back({filename && lineno != size_t(-1) ? lineno : 0, text ? text : ""});
    if (severity == PO_SEVERITY_FATAL_ERROR)
        std::longjmp(*currentProblems->Abort, 1);
}

// A problem with two messages (a duplicate): the place of the first message is where to look.
void onProblem2(int severity, po_message_t, const char *filename1, size_t lineno1, size_t column1, int multiline1,
                const char *text1, po_message_t, const char *, size_t lineno2, size_t, int, const char *text2)
{
    std::string text = text1 ? text1 : "";
    if (lineno2 != size_t(-1) && lineno2 > 0)
        text += " (" + std::string(text2 ? text2 : "") + ": line " + std::to_string(lineno2) + ")";
    onProblem(severity, nullptr, filename1, lineno1, column1, multiline1, text.c_str());
}

const po_xerror_handler problemHandler{onProblem, onProblem2};

// Runs Call with the problem handler in place; false when a fatal error ended it.
template <typename F>
bool guarded(PoProblems &Problems, F Call)
{
    std::jmp_buf abort;
    Problems.Abort = &abort;
    currentProblems = &Problems;
    if (setjmp(abort) == 0) {
        Call();
        currentProblems = nullptr;
        return true;
    }
    currentProblems = nullptr;
    return false;
}

QString problemText(const PoProblems::Problem &P)
{
    const QString text = QString::fromUtf8(P.Text).trimmed();
    return P.Line > 0 ? QStringLiteral("line %1: %2").arg(P.Line).arg(text) : text;
}

// gettext finds the characters of every string by handing it to iconv a byte at a time, in
// the writer's line wrapping and in the reader's lexer: most of its time on a large file. Its
// switches for the PO files of old tools leave that out and take each byte for a character.
// For UTF-8 that changes nothing else: no byte of a multibyte character is below 0x80, so
// escapes, quotes and line breaks stay where they were (the wrapping itself works on the UTF-8
// text); only invalid UTF-8 would pass unnoticed, which the callers rule out first. The
// variable holds for the lifetime of the object: the tools call gettext from one thread.
class ByteCharacters
{
public:
    explicit ByteCharacters(const char *Variable)
        : Name(Variable)
    {
        if (const char *old = std::getenv(Variable)) {
            HadValue = true;
            OldValue = old;
        }
        ::setenv(Variable, "1", 1);
    }
    ~ByteCharacters()
    {
        if (HadValue)
            ::setenv(Name, OldValue.c_str(), 1);
        else
            ::unsetenv(Name);
    }
    ByteCharacters(const ByteCharacters &) = delete;
    ByteCharacters &operator=(const ByteCharacters &) = delete;

private:
    const char *Name;
    bool HadValue = false;
    std::string OldValue;
};

// A file in memory for the library, which reads and writes files by name only.
class MemoryFile
{
public:
    MemoryFile()
        : Fd(memfd_create("po", MFD_CLOEXEC))
    {
        if (Fd < 0)
            throw EFCreateError(QStringLiteral("Cannot make the PO file in memory. %1").arg(SystemErrorText(errno)));
    }
    // A file in memory that holds Bytes.
    explicit MemoryFile(QByteArrayView Bytes)
        : MemoryFile()
    {
        for (qsizetype done = 0; done < Bytes.size();) {
            const ssize_t n = ::write(Fd, Bytes.data() + done, size_t(Bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw EFCreateError(QStringLiteral("Cannot make the PO file in memory. %1").arg(SystemErrorText(errno)));
            done += n;
        }
    }
    ~MemoryFile() { ::close(Fd); }
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;

    int Handle() const { return Fd; }
    QByteArray Name() const { return "/proc/self/fd/" + QByteArray::number(Fd); }

private:
    int Fd;
};

using PoFile = std::unique_ptr<std::remove_pointer_t<po_file_t>, decltype(&po_file_free)>;

// The translator's comments of a message: the previous translation, for which PO has no field
// of its own ("#|" holds the previous program text).
QString poComments(const ExchangeUnit &U)
{
    if (!U.HasPrevious)
        return {};
    if (U.Forms.isEmpty())
        return QStringLiteral("Previous translation: ") + U.Previous;
    QStringList lines;
    for (qsizetype f = 0; f < U.PreviousForms.size(); ++f)
        lines << QStringLiteral("Previous translation [%1]: %2").arg(f).arg(U.PreviousForms.at(f));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString PoHeaderText(const ExchangeFile &File)
{
    return PoHeaderText(File, ExchangeUnitList(File.Units).MostForms());
}

QString PoHeaderText(const ExchangeFile &File, int MostForms)
{
    QString h;
    auto field = [&h](const QString &Name, const QString &Value) { h += Name + QStringLiteral(": ") + Value + QLatin1Char('\n'); };
    field(QStringLiteral("Project-Id-Version"), WithoutLangExtension(File.HeadFile));
    if (!File.Language.isEmpty())
        field(QStringLiteral("Language"), File.Language);
    field(QStringLiteral("MIME-Version"), QStringLiteral("1.0"));
    field(QStringLiteral("Content-Type"), QStringLiteral("text/plain; charset=UTF-8"));
    field(QStringLiteral("Content-Transfer-Encoding"), QStringLiteral("8bit"));
    // gettext's tools need the number of forms of the plural messages, and the rule.
    if (MostForms > 0)
        field(QStringLiteral("Plural-Forms"), PluralFormsHeader(File.Language, MostForms));
    field(QStringLiteral("X-Generator"), QStringLiteral("zelwinconv ") + ToolSuiteVersion);
    if (!File.LanguageFile.isEmpty())
        field(QString::fromLatin1(LanguageFileField), File.LanguageFile);
    field(QString::fromLatin1(HeadFileField), File.HeadFile);
    // The language file's own header keys, for the translator to see; a key that is no valid
    // field name stays out (the header of the language file is never taken from here).
    static const QRegularExpression fieldName(QStringLiteral("^[A-Za-z0-9_-]+$"));
    for (const auto &[key, value] : File.HeaderKeys) {
        if (fieldName.match(key).hasMatch())
            field(QStringLiteral("X-Zelwin-Header-") + key, value);
    }
    return h;
}

namespace {

// The texts of the library's strings. Every character is kept, a leading U+FEFF too: it is
// part of the text, not a mark of the encoding. One decoder per thread.
class Utf8Reader
{
public:
    // False when Bytes is not valid UTF-8.
    bool operator()(const char *Bytes, QString *Text)
    {
        const QByteArrayView bytes(Bytes ? Bytes : "");
        if (!bytes.isValidUtf8())
            return false;
        *Text = Decoder.decode(bytes);
        return true;
    }

private:
    QStringDecoder Decoder{QStringConverter::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom};
};

QString notUtf8(const QString &What)
{
    return QStringLiteral("%1 is not valid UTF-8").arg(What);
}

// A message as the library holds it; the strings live as long as the file read.
struct PoMessage
{
    qsizetype Number = 0; // in the file, the header left out
    const char *Context = nullptr;
    const char *Msgid = nullptr;
    const char *Msgstr = nullptr;
    std::vector<const char *> Forms; // msgstr[0], msgstr[1], ... of a plural message
    const char *Previous = nullptr;
    bool Obsolete = false;
    bool Fuzzy = false;
};

// The unit of a message; false when one of its texts is not valid UTF-8.
bool unitOf(const PoMessage &M, Utf8Reader &Utf8, ExchangeUnit *U)
{
    if (!Utf8(M.Context, &U->Key) || !Utf8(M.Msgid, &U->Source))
        return false;
    bool holds = false;
    if (M.Forms.empty()) {
        if (!Utf8(M.Msgstr, &U->Target))
            return false;
        holds = !U->Target.isEmpty();
    } else {
        for (const char *form : M.Forms) {
            QString text;
            if (!Utf8(form, &text))
                return false;
            holds = holds || !text.isEmpty();
            U->Forms.append(std::move(text));
        }
        U->Target = U->Forms.constFirst();
    }
    // "#|" holds the program's text before the last update, no translation.
    if (M.Previous && !Utf8(M.Previous, &U->PreviousSource))
        return false;
    U->State = M.Obsolete ? ExchangeState::Deleted : M.Fuzzy ? ExchangeState::Untranslated : ExchangeState::Translated;
    U->HoldsTranslation = holds;
    U->StateKnown = U->State == ExchangeState::Deleted || U->HoldsTranslation;
    return true;
}

QString headerField(const char *Header, const char *Name)
{
    char *value = po_header_field(Header, Name);
    if (!value)
        return {};
    const QString text = QString::fromUtf8(value).trimmed();
    std::free(value);
    return text;
}

// How an entry of the file is named in a message.
QString entryName(const QString &Path, qsizetype Number)
{
    return QStringLiteral("\"%1\": entry %2").arg(Path).arg(Number);
}

} // namespace

namespace {

// The page width of gettext's PO writer: a string is wrapped so that its lines, quotes
// included, stay within it.
constexpr int PoPageWidth = 79;

// What the file is handed to the sink in: large enough that the sink's writes cost nothing
// beside the making.
constexpr qsizetype PoPieceSize = qsizetype(1) << 20;

// Writes messages as gettext's own writer does (po_file_write, msgcat), byte for byte: its
// escapes, its comment lines and its wrapping of strings, whose breaks GNU libunistring finds
// by Unicode's line breaking rules, as it does for gettext. Texts go out as UTF-8, each cut at
// its first NUL as gettext's C strings are.
class PoWriter
{
public:
    explicit PoWriter(QByteArray &Out)
        : m_out(Out)
    {
    }

    // The header entry: msgid "" and the header's fields.
    void Header(const QString &Fields)
    {
        startMessage();
        field({}, "msgid", QString());
        field({}, "msgstr", Fields);
    }

    // A message of a unit; one of the deleted state is obsolete ("#~"). An obsolete message
    // without a translation is left out, as gettext leaves it out.
    void Message(const ExchangeUnit &U)
    {
        const bool obsolete = U.State == ExchangeState::Deleted;
        const QString &msgstr = U.Forms.isEmpty() ? U.Target : U.Forms.constFirst();
        if (obsolete && cString(msgstr).isEmpty())
            return;
        startMessage();
        commentLines("#", poComments(U));
        // "#.", the comments that come from the program's sources.
        commentLines("#.", U.TranslatorComment);
        // gettext marks a live message fuzzy only where it has a translation.
        if (U.State == ExchangeState::Untranslated && !cString(msgstr).isEmpty())
            m_out.append("#, fuzzy\n");
        const QByteArrayView previous = obsolete ? QByteArrayView("#~| ") : QByteArrayView("#| ");
        if (!U.PreviousSource.isEmpty()) {
            field(previous, "msgid", U.PreviousSource);
            if (!U.Forms.isEmpty())
                field(previous, "msgid_plural", U.PreviousSource);
        }
        const QByteArrayView prefix = obsolete ? QByteArrayView("#~ ") : QByteArrayView();
        field(prefix, "msgctxt", U.Key);
        field(prefix, "msgid", U.Source);
        if (U.Forms.isEmpty()) {
            field(prefix, "msgstr", U.Target);
            return;
        }
        // A tr() text has one source text for all of its forms.
        field(prefix, "msgid_plural", U.Source);
        for (qsizetype f = 0; f < U.Forms.size(); ++f)
            field(prefix, "msgstr[" + QByteArray::number(f) + ']', U.Forms.at(f));
    }

private:
    // Messages are parted by a blank line.
    void startMessage()
    {
        if (!m_first)
            m_out.append('\n');
        m_first = false;
    }

    // Text as gettext holds it: UTF-8 up to the first NUL.
    QByteArrayView cString(const QString &Text)
    {
        m_utf8.resize(Text.size() * 3);
        char *end = m_encoder.appendToBuffer(m_utf8.data(), Text);
        const QByteArrayView bytes(m_utf8.constData(), end - m_utf8.constData());
        const qsizetype nul = bytes.indexOf('\0');
        return nul < 0 ? bytes : bytes.first(nul);
    }

    // One comment line per line of Text, as gettext splits a comment into lines: no line
    // after a last line break, none for an empty text.
    void commentLines(QByteArrayView Mark, const QString &Text)
    {
        QByteArrayView rest = cString(Text);
        while (!rest.isEmpty()) {
            const qsizetype end = rest.indexOf('\n');
            const QByteArrayView line = end < 0 ? rest : rest.first(end);
            m_out.append(Mark);
            if (!line.isEmpty())
                m_out.append(' ');
            m_out.append(line);
            m_out.append('\n');
            rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        }
    }

    // A keyword and its string: one quoted line per line of the text, each wrapped to the page
    // width. Where the string does not fit on the keyword's line (it wraps, or holds more than
    // one line), the keyword stands with "" and the string starts on the next line.
    void field(QByteArrayView Prefix, QByteArrayView Name, const QString &Text)
    {
        const QByteArrayView value = cString(Text);
        // The column of a continued line's text, after the prefix and the opening quote; the
        // room of a line after it, the closing quote left.
        const int afterBreak = int(Prefix.size()) + 1;
        const int width = PoPageWidth - 1 - afterBreak;
        bool firstLine = true;
        qsizetype from = 0;
        do {
            qsizetype end = from;
            while (end < value.size() && value[end++] != '\n') {
            }
            escapePortion(value.sliced(from, end - from));
            bool breaks = false;
            for (;;) {
                const int startColumn = int(Prefix.size()) + (firstLine ? int(Name.size()) + 1 : 0) + 1 - afterBreak;
                breaks = findBreaks(startColumn, width);
                if (!firstLine || m_portion.isEmpty() || (end == value.size() && startColumn <= width && !breaks))
                    break;
                m_out.append(Prefix);
                m_out.append(Name);
                m_out.append(" \"\"\n");
                firstLine = false;
            }
            m_out.append(Prefix);
            if (firstLine) {
                m_out.append(Name);
                m_out.append(' ');
                firstLine = false;
            }
            m_out.append('"');
            if (!breaks) {
                m_out.append(m_portion);
            } else {
                for (qsizetype i = 0; i < m_portion.size(); ++i) {
                    if (m_breaks[size_t(i)] == UC_BREAK_POSSIBLE) {
                        m_out.append("\"\n");
                        m_out.append(Prefix);
                        m_out.append('"');
                    }
                    m_out.append(m_portion.at(i));
                }
            }
            m_out.append("\"\n");
            from = end;
        } while (from < value.size());
    }

    // The escaped bytes of one line of a string, with where a break may not fall: inside an
    // escape, and right before the "\n" that ends the line.
    void escapePortion(QByteArrayView Line)
    {
        m_portion.resize(0);
        m_overrides.clear();
        for (const char c : Line) {
            char escaped = 0;
            switch (c) {
            case '\a': escaped = 'a'; break;
            case '\b': escaped = 'b'; break;
            case '\f': escaped = 'f'; break;
            case '\n': escaped = 'n'; break;
            case '\r': escaped = 'r'; break;
            case '\t': escaped = 't'; break;
            case '\v': escaped = 'v'; break;
            case '\\':
            case '"': escaped = c; break;
            default: break;
            }
            if (escaped) {
                m_portion.append('\\');
                m_portion.append(escaped);
                m_overrides.push_back(UC_BREAK_UNDEFINED);
                m_overrides.push_back(UC_BREAK_PROHIBITED);
            } else {
                m_portion.append(c);
                m_overrides.push_back(UC_BREAK_UNDEFINED);
            }
        }
        if (Line.endsWith('\n'))
            m_overrides[m_overrides.size() - 2] = UC_BREAK_PROHIBITED;
    }

    // Finds where the portion, starting at StartColumn, breaks to stay within Width; true
    // when it breaks anywhere. A character takes no more columns than its UTF-8 bytes, so a
    // portion of no more bytes than the room left never breaks and is not looked at.
    bool findBreaks(int StartColumn, int Width)
    {
        const qsizetype size = m_portion.size();
        if (StartColumn + size <= Width)
            return false;
        m_breaks.resize(size_t(size));
        ulc_width_linebreaks(m_portion.constData(), size_t(size), Width, StartColumn, 0, m_overrides.data(), "UTF-8",
                             m_breaks.data());
        return std::find(m_breaks.cbegin(), m_breaks.cend(), char(UC_BREAK_POSSIBLE)) != m_breaks.cend();
    }

    QByteArray &m_out;
    bool m_first = true;
    QStringEncoder m_encoder{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
    QByteArray m_utf8;
    QByteArray m_portion;
    std::vector<char> m_overrides, m_breaks;
};

} // namespace

void WritePo(const ExchangeFile &File, const ExchangeUnits &Units, const ByteSink &Write)
{
    QByteArray out;
    out.reserve(PoPieceSize + PoPieceSize / 4);
    PoWriter writer(out);
    const auto handOver = [&] {
        if (!Write(out))
            throw EFCreateError(QStringLiteral("The PO file could not be written whole"));
        out.resize(0);
    };
    writer.Header(PoHeaderText(File, Units.MostForms()));
    // gettext writes the obsolete messages after all others.
    std::vector<qint32> order;
    order.reserve(size_t(Units.Count()));
    for (const bool obsolete : {false, true}) {
        for (qsizetype i = 0; i < Units.Count(); ++i) {
            if ((Units.StateOf(i) == ExchangeState::Deleted) == obsolete)
                order.push_back(qint32(i));
        }
    }
    ForEachUnit(Units, qsizetype(order.size()), [&order](qsizetype K) { return order[size_t(K)]; },
                [&](qsizetype, const ExchangeUnit &U) {
                    writer.Message(U);
                    if (out.size() >= PoPieceSize)
                        handOver();
                });
    handOver();
}

void WritePo(const ExchangeFile &File, const ByteSink &Write)
{
    WritePo(File, ExchangeUnitList(File.Units), Write);
}

namespace {

// The file read by the library; a syntax error, and a file it cannot read, are thrown.
PoFile readPoFile(const QString &Path)
{
    QFile file;
    QString reason;
    if (!OpenRegularFile(file, Path, MaxLangFileSize, &reason))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(Path, reason));
    // The library opens files by name: the name of the handle just checked is the same file.
    QByteArray name = "/proc/self/fd/" + QByteArray::number(file.handle());
    PoProblems problems;
    po_file_t read = nullptr;
    const QByteArray bytes = file.readAll();
    // Editors on other systems start a UTF-8 file with a byte-order mark, which gettext takes
    // for a syntax error: the library reads the file without it (it stands on line 1 alone, so
    // every line keeps its number).
    std::optional<MemoryFile> withoutMark;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        withoutMark.emplace(QByteArrayView(bytes).sliced(3));
        name = withoutMark->Name();
    }
    // A file that is valid UTF-8 throughout is lexed byte by byte; any other goes through
    // gettext's own check of its characters, which names the line of a bad one.
    const bool utf8 = bytes.isValidUtf8() && file.error() == QFileDevice::NoError;
    std::optional<ByteCharacters> bytewise;
    if (utf8)
        bytewise.emplace("OLD_PO_FILE_INPUT");
    const bool finished = guarded(problems, [&] { read = po_file_read(name.constData(), &problemHandler); });
    bytewise.reset();
    PoFile po(read, &po_file_free);
    const QString prefix = QStringLiteral("\"%1\" is not a valid PO file: ").arg(Path);
    if (!problems.Errors.empty())
        throw EConvertError(prefix + problemText(problems.Errors.front()));
    if (!finished || !po)
        throw EConvertError(prefix + QStringLiteral("it could not be read"));
    return po;
}

// The fields of the header the exchange file keeps; a header of another character set than
// UTF-8 is thrown.
void checkPoHeader(const char *Header, const QString &Path, ExchangeFile *Result)
{
    Result->LanguageFile = headerField(Header, LanguageFileField);
    Result->HeadFile = headerField(Header, HeadFileField);
    Result->Language = headerField(Header, "Language");
    static const QRegularExpression charset(QStringLiteral("charset=([^;\\s]+)"), QRegularExpression::CaseInsensitiveOption);
    const QString charsetName = charset.match(headerField(Header, "Content-Type")).captured(1);
    if (charsetName.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
        throw EConvertError(QStringLiteral("\"%1\" is in the character set \"%2\"; only UTF-8 is read").arg(Path, charsetName));
}

// The fields of the header the exchange file keeps; a file without a header, or of another
// character set than UTF-8, is thrown.
void readPoHeader(po_file_t Po, const QString &Path, ExchangeFile *Result)
{
    const char *header = po_file_domain_header(Po, nullptr);
    if (!header)
        throw EConvertError(QStringLiteral("\"%1\" has no PO header, so it was not exported from a language file").arg(Path));
    checkPoHeader(header, Path, Result);
}

// The messages with msgctxt, taken from the library here, where every call of it is made. A
// message without msgctxt names no entry: it goes to Result's unkeyed list, or, when its
// msgid is no UTF-8, its number to UnkeyedBad (the first such only). *Number counts the
// messages of the file before these, the header left out.
std::vector<PoMessage> poMessages(po_file_t Po, const QString &Path, ExchangeFile *Result, qsizetype *UnkeyedBad,
                                  qsizetype *Number)
{
    std::vector<PoMessage> messages;
    const std::unique_ptr<std::remove_pointer_t<po_message_iterator_t>, decltype(&po_message_iterator_free)> it(
        po_message_iterator(Po, nullptr), &po_message_iterator_free);
    Utf8Reader decode;
    while (po_message_t m = po_next_message(it.get())) {
        PoMessage message;
        message.Context = po_message_msgctxt(m);
        message.Msgid = po_message_msgid(m);
        if (!message.Context && message.Msgid && !*message.Msgid)
            continue; // the header
        message.Number = ++*Number;
        if (!message.Context) {
            QString msgid;
            if (!decode(message.Msgid, &msgid)) {
                if (*UnkeyedBad < 0)
                    *UnkeyedBad = message.Number;
                continue;
            }
            Result->Unkeyed.append(QStringLiteral("%1 (msgid \"%2\"): it has no msgctxt, so it names no entry")
                                       .arg(entryName(Path, message.Number), msgid.left(80)));
            continue;
        }
        if (po_message_msgid_plural(m)) {
            for (int f = 0; const char *form = po_message_msgstr_plural(m, f); ++f)
                message.Forms.push_back(form);
        } else {
            message.Msgstr = po_message_msgstr(m);
        }
        message.Previous = po_message_prev_msgid(m);
        message.Obsolete = po_message_is_obsolete(m);
        message.Fuzzy = po_message_is_fuzzy(m);
        messages.push_back(message);
    }
    return messages;
}

// Hands the units of the messages to Units in order; the first message in file order that cannot
// be read goes to *FirstBad, a message without msgctxt (UnkeyedBad) among them.
void takeUnits(const std::vector<PoMessage> &Messages, qsizetype UnkeyedBad, ExchangeUnitSink *Units, qsizetype *FirstBad)
{
    Utf8Reader utf8;
    qsizetype bad = UnkeyedBad;
    for (const PoMessage &m : Messages) {
        ExchangeUnit u;
        if (unitOf(m, utf8, &u)) {
            Units->Take(std::move(u));
        } else if (bad < 0 || m.Number < bad) {
            bad = m.Number;
        }
    }
    if (bad > 0 && (*FirstBad < 0 || bad < *FirstBad))
        *FirstBad = bad;
}

// Throws the first entry that could not be read.
void refuseBadEntry(const QString &Path, qsizetype FirstBad)
{
    if (FirstBad > 0)
        throw EConvertError(notUtf8(entryName(Path, FirstBad)));
}

// The whole file read by the library at once: what gettext itself makes of any file.
void readWholePo(const QString &Path, ExchangeFile *Result, ExchangeUnitSink *Units)
{
    const PoFile po = readPoFile(Path);
    readPoHeader(po.get(), Path, Result);
    qsizetype unkeyedBad = -1, number = 0, firstBad = -1;
    // The messages point into the file read, which lives until their units are made.
    const std::vector<PoMessage> messages = poMessages(po.get(), Path, Result, &unkeyedBad, &number);
    takeUnits(messages, unkeyedBad, Units, &firstBad);
    refuseBadEntry(Path, firstBad);
}

// The bytes of a large PO file are handed to the library a part at a time, each part whole
// messages, so that the library never holds the whole file. gettext reads every message on its
// own, but for what it checks across messages: a message defined twice and the "domain"
// keyword, which puts the messages after it elsewhere. Where a part meets anything of that, a
// syntax error, or bytes that are not UTF-8, the file is read whole instead, so that gettext
// itself decides and names the line.
constexpr qsizetype PoBlockSize = qsizetype(1) << 20;

// Whether a line of a PO file continues a msgstr (a string, or the msgstr keyword), and whether
// it can begin a message (a comment, msgctxt or msgid), live or obsolete ("#~ ").
struct PoLine
{
    bool Msgstr = false;
    bool Begins = false;
};

PoLine poLineOf(QByteArrayView Line)
{
    PoLine kind;
    QByteArrayView rest = Line;
    const bool obsolete = rest.startsWith("#~");
    if (obsolete) {
        rest = rest.sliced(2);
        while (!rest.isEmpty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest = rest.sliced(1);
    }
    kind.Msgstr = rest.startsWith("msgstr") || rest.startsWith('"');
    if (obsolete)
        kind.Begins = rest.startsWith("msgctxt") || (rest.startsWith("msgid") && !rest.startsWith("msgid_plural"))
                   || rest.startsWith('|');
    else
        kind.Begins = rest.startsWith('#') || rest.startsWith("msgctxt") || (rest.startsWith("msgid") && !rest.startsWith("msgid_plural"));
    return kind;
}

// Where the bytes can be cut last before a message: at the start of a line that begins one,
// after a msgstr and the blank lines after it. 0 when nowhere.
qsizetype lastMessageStart(QByteArrayView Bytes)
{
    qsizetype cut = 0;
    bool afterMsgstr = false;
    for (qsizetype start = 0; start < Bytes.size();) {
        const qsizetype end = Bytes.indexOf('\n', start);
        if (end < 0)
            break; // an unfinished line waits for the rest of it
        QByteArrayView line = Bytes.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty()) {
            const PoLine kind = poLineOf(line);
            if (afterMsgstr && kind.Begins)
                cut = start;
            afterMsgstr = kind.Msgstr;
        }
        start = end + 1;
    }
    return cut;
}

// The parts of one file read one after the other.
class PoParts
{
public:
    PoParts(const QString &Path, ExchangeFile *Result, ExchangeUnitSink *Units)
        : m_path(Path), m_result(Result), m_units(Units)
    {
    }

    // False where the file is to be read whole.
    bool Read()
    {
        QFile file;
        QString reason;
        if (!OpenRegularFile(file, m_path, MaxLangFileSize, &reason))
            return false;
        const ByteCharacters bytewise("OLD_PO_FILE_INPUT");
        QByteArray buffer;
        qint64 total = 0;
        bool first = true;
        for (bool ended = false; !ended;) {
            const QByteArray block = file.read(PoBlockSize);
            if (file.error() != QFileDevice::NoError || (total += block.size()) > MaxLangFileSize)
                return false;
            ended = block.isEmpty();
            buffer += block;
            // Editors on other systems start a UTF-8 file with a byte-order mark, which gettext
            // takes for a syntax error: the library reads the file without it.
            if (first && (buffer.size() >= 3 || ended)) {
                if (buffer.startsWith("\xEF\xBB\xBF"))
                    buffer.remove(0, 3);
                first = false;
            }
            const qsizetype cut = ended ? buffer.size() : lastMessageStart(buffer);
            if (cut == 0 && !ended)
                continue;
            if (!readPart(QByteArrayView(buffer).first(cut)))
                return false;
            buffer.remove(0, cut);
        }
        if (!m_header)
            throw EConvertError(QStringLiteral("\"%1\" has no PO header, so it was not exported from a language file").arg(m_path));
        checkPoHeader(m_header->constData(), m_path, m_result);
        refuseBadEntry(m_path, m_firstBad);
        return true;
    }

private:
    bool readPart(QByteArrayView Part)
    {
        if (!Part.isValidUtf8())
            return false;
        // A file in memory counts against the size limit of the process like any other.
        std::optional<MemoryFile> memory;
        try {
            memory.emplace(Part);
        } catch (const EFCreateError &) {
            return false;
        }
        const QByteArray name = memory->Name();
        PoProblems problems;
        po_file_t read = nullptr;
        const bool finished = guarded(problems, [&] { read = po_file_read(name.constData(), &problemHandler); });
        const PoFile po(read, &po_file_free);
        if (!finished || !po || !problems.Errors.empty())
            return false;
        for (const char *const *domain = po_file_domains(po.get()); domain && *domain; ++domain) {
            if (std::strcmp(*domain, "messages") != 0)
                return false;
        }
        if (!m_header) {
            if (const char *header = po_file_domain_header(po.get(), nullptr))
                m_header = QByteArray(header);
        }
        if (!uniqueMessages(po.get()))
            return false;
        qsizetype unkeyedBad = -1;
        const std::vector<PoMessage> messages = poMessages(po.get(), m_path, m_result, &unkeyedBad, &m_number);
        takeUnits(messages, unkeyedBad, m_units, &m_firstBad);
        return true;
    }

    // False when a message of the part may have come before in the file.
    bool uniqueMessages(po_file_t Po)
    {
        const std::unique_ptr<std::remove_pointer_t<po_message_iterator_t>, decltype(&po_message_iterator_free)> it(
            po_message_iterator(Po, nullptr), &po_message_iterator_free);
        while (po_message_t m = po_next_message(it.get())) {
            const char *context = po_message_msgctxt(m);
            const QByteArrayView msgid(po_message_msgid(m));
            size_t hash = qHash(msgid, context ? 0x2C7 : 0x1D3);
            if (context)
                hash = qHash(QByteArrayView(context), hash);
            if (!m_seen.Insert(hash))
                return false;
        }
        return true;
    }

    const QString &m_path;
    ExchangeFile *m_result;
    ExchangeUnitSink *m_units;
    std::optional<QByteArray> m_header;
    SeenHashes m_seen;
    qsizetype m_number = 0, m_firstBad = -1;
};

} // namespace

void ReadPo(const QString &Path, ExchangeFile *File, ExchangeUnitSink *Units)
{
    if (PoParts(Path, File, Units).Read())
        return;
    Units->StartOver();
    *File = ExchangeFile();
    readWholePo(Path, File, Units);
}
