#pragma once

// The language-file format: the readers and the writer shared by the editor,
// the runtime and the tools, the header-key lookup, and the ANSI code page of the locale.
//
// Untrusted input: every reader accepts any byte sequence of any length without a crash or a
// hang; invalid UTF-8 / UTF-16 is read as well as it can be (never rejected).

#include "platform/fileio.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <cstring>
#include <memory>

// Splits a text into lines at CR LF, at a lone CR and at a lone LF. A line break at the very
// end does not create an empty last line; an empty text gives no lines.
// "a\r\nb\rc\nd" -> a, b, c, d; "a\r\n" -> a; "\r\n" -> one empty line; "a\n\r" -> a, "".
QStringList SplitLangLines(const QString &Text);

// Cuts bytes into lines the way SplitLangLines cuts a text: at CR LF, a lone CR and a lone LF;
// a break at the very end makes no empty last line. Each line is a view of the bytes. The CR
// and LF found last are kept, so that every byte is searched once (by memchr) however the two
// are mixed. Cutting UTF-8 before decoding changes nothing: no multi-byte sequence holds a CR
// or an LF byte.
class LangByteLines
{
public:
    explicit LangByteLines(QByteArrayView Bytes) : m_bytes(Bytes.data()), m_size(Bytes.size()) {}

    // The next line without its break; false when there is none left.
    bool Next(QByteArrayView *Line)
    {
        if (m_start >= m_size)
            return false;
        if (m_cr < m_start)
            m_cr = find(m_start, '\r');
        if (m_lf < m_start)
            m_lf = find(m_start, '\n');
        const qsizetype end = m_cr < m_lf ? m_cr : m_lf;
        *Line = QByteArrayView(m_bytes + m_start, end - m_start);
        m_start = end + (end + 1 < m_size && m_bytes[end] == '\r' && m_bytes[end + 1] == '\n' ? 2 : 1);
        return true;
    }

private:
    qsizetype find(qsizetype from, char c) const
    {
        const void *found = memchr(m_bytes + from, c, size_t(m_size - from));
        return found ? static_cast<const char *>(found) - m_bytes : m_size;
    }

    const char *m_bytes;
    qsizetype m_size;
    qsizetype m_start = 0;
    qsizetype m_cr = -1;
    qsizetype m_lf = -1;
};

// Texts written one after another into blocks that they share, each followed by its
// terminating null: one allocation serves thousands of texts instead of one each, and a text
// kept alone keeps no more than its block. A text changed later detaches from it as any shared
// string does. The blocks grow from 64 KiB to 6 MiB: a large table's texts then lie mostly on
// huge pages, which cost one page fault where small pages cost 512. A text longer than a block
// gets a block of its own.
class TTextBlocks
{
public:
    // Room for Size characters, to be written there and taken by Take before the next Room.
    QChar *Room(qsizetype Size);
    // The first Size characters written at the last Room, as a string sharing their block.
    QString Take(qsizetype Size);
    QString Copy(QStringView Text);

private:
    QString m_block;
    qsizetype m_used = 0;
    qsizetype m_nextSize = qsizetype(1) << 15;
};

// The lines of a file taken one at a time. A UTF-8 file is decoded line by line, so that the
// lines of a large file are never all held at once; read from the file itself, not even its
// bytes are (they are read a block at a time). A file in another encoding is decoded and split
// whole first. A list of lines given is handed out as it is.
class LangLines
{
public:
    // Lines already split. Handed over with std::move, each is freed once the next is taken.
    // Not explicit: wherever lines are read, a list of them will do.
    LangLines(QStringList Lines);
    // The lines of a file's bytes as DecodeEditorLangLines and DecodeRuntimeLangLines give them.
    static LangLines Editor(QByteArray Bytes, int AnsiCodePage);
    static LangLines Runtime(QByteArray Bytes);
    // The lines of a file as ReadEditorLangFile gives them. The file is opened as
    // ReadLangFileBytes opens it; this and Next throw EFOpenError as it does.
    static LangLines EditorFile(const QString &Path, int AnsiCodePage);
    // The lines of a file as ReadRuntimeLangFile gives them. Nothing is thrown: a file that
    // cannot be opened or read has no more lines, and Failure() tells why.
    static LangLines RuntimeFile(const QString &Path);

    LangLines(LangLines &&Other) noexcept;
    LangLines &operator=(LangLines &&Other) noexcept;
    ~LangLines();

    // The next line; the view lasts until the next call. False when no line is left.
    bool Next(QStringView *Line);
    // The next line as TakeAll hands it out, in a block it shares with the lines around it.
    bool NextShared(QString *Line);
    // How many lines the whole file has, guessed from its size and its first SampleLines lines
    // once they are taken; 0 before.
    static constexpr qsizetype SampleLines = 4096;
    qsizetype ExpectedLines() const;
    // The lines left. Decoded from bytes or a file, they share blocks of 64 KiB growing to
    // 6 MiB in a large file, a few hundred to tens of thousands of lines each: a line kept long
    // after the others keeps its block.
    QStringList TakeAll();
    // Why a file's lines ended early; empty when they did not.
    QString Failure() const;

private:
    struct FileSource;
    LangLines(QByteArray Utf8, qsizetype Start);
    explicit LangLines(std::unique_ptr<FileSource> File);
    // Opens Path for EditorFile and RuntimeFile; a failure is kept in the source.
    static std::unique_ptr<FileSource> openFile(const QString &Path, bool Throws);
    // The bytes of the next line of UTF-8 bytes or of a file; false when none is left.
    bool nextBytes(QByteArrayView *Bytes);
    // Decodes the bytes of one line into Out, which has room for requiredSpace of them;
    // returns the end of what it wrote.
    QChar *decode(QByteArrayView Bytes, QChar *Out);

    bool m_decodes = false; // from UTF-8 bytes or a file, not from a list
    QStringList m_lines;
    qsizetype m_next = 0;
    bool m_ownsLines = false;
    QByteArray m_utf8;
    std::unique_ptr<FileSource> m_file;
    LangByteLines m_cutter{QByteArrayView()}; // the bytes not cut yet, of the file's present block
    QStringDecoder m_decoder{QStringConverter::Utf8,
                             QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom};
    QList<QChar> m_scratch;
    TTextBlocks m_blocks; // NextShared decodes into them
    qsizetype m_sampleLines = 0;
    qint64 m_sampleBytes = 0; // of the first SampleLines lines, a CR LF counted for each
};

// Decodes the bytes of a file the way the editor reads it:
//   EF BB BF -> UTF-8 (after the mark); FF FE -> UTF-16 LE; FE FF -> UTF-16 BE (after the mark);
//   no mark: valid UTF-8 is read as UTF-8, anything else in the ANSI code page (AnsiCodePage(),
//   through iconv).
// Invalid UTF-8 after a UTF-8 mark becomes U+FFFD; UTF-16 code units are taken as they are
// (lone surrogates kept), an odd last byte becomes U+FFFD.
QString DecodeEditorLangBytes(const QByteArray &Bytes);
// The same, with the ANSI code page given explicitly.
QString DecodeEditorLangBytes(const QByteArray &Bytes, int AnsiCodePage);

// ---- What identifies a language file and its entries; the runtime and the tools use these ----

// The first line of every head and language file.
inline const QString LangSignature = QStringLiteral("; Zelwin Language File.");
// The section of the resource strings ("[RESOURCESTRINGS]", letter case ignored).
inline const QString ResourceStringsSection = QStringLiteral("RESOURCESTRINGS");
// The qualified name of the mark entry and its text: a language file without it is refused.
inline const QString MarkQualifiedName = QStringLiteral("ZELWIN_Localizer_rsZelwinMark");
inline const QString MarkText = QStringLiteral("*ZELWIN*Mark*");
// The marker prefix of an entry or a class that left the program: "(x)Name=", "[(x)TOldForm]".
inline const QString DeletedPrefix = QStringLiteral("(x)");
// The marker prefix of an entry that still waits for its translation.
inline const QString UntranslatedPrefix = QStringLiteral("(!)");

// ---- Reading and writing whole files ----

// How many bytes of a file's start LangFileStartIsSigned needs: a mark and the signature line
// with its break, in UTF-16.
inline constexpr qsizetype LangSignatureProbeSize = 2 * 32;
// True when Start, the first LangSignatureProbeSize bytes of a file (or all of a shorter one),
// begins with the signature line as a whole line in an encoding the editor's reader knows. A
// file of any size is refused by its first bytes, without reading it further.
bool LangFileStartIsSigned(QByteArrayView Start);

// The largest language, head or backup file the readers take; no real one comes near it.
inline constexpr qint64 MaxLangFileSize = qint64(1) << 30;

// The one reader of a whole language, head or backup file (and of the files exchanged for
// them): all its bytes, when it is a regular file of at most MaxLangFileSize bytes. A FIFO or a
// device is refused without waiting for it. False with *Reason on failure.
bool ReadLangFileBytes(const QString &Path, QByteArray *Bytes, QString *Reason);
// The same; throws EFOpenError (message: Cannot open file "<Path>". <reason>).
QByteArray ReadLangFileBytes(const QString &Path);

// The one writer of these files: replaces Path by Bytes with WriteFileAtomically (a temporary
// file beside it, synced, renamed over it), which Target and PermissionsOf are handed to.
// Throws EFCreateError (message: Cannot create file "<Path>". <reason>) on any failure; the old
// file, if any, is then left intact.
void WriteLangFileBytes(const QString &Path, QByteArrayView Bytes, WriteTarget Target = WriteTarget::UsersFile,
                        const QString &PermissionsOf = QString());
// The same for a file made piece by piece (WriteFileAtomically); an exception of Produce ends
// the write and passes on.
void WriteLangFileBytes(const QString &Path, const ByteProducer &Produce, WriteTarget Target = WriteTarget::UsersFile,
                        const QString &PermissionsOf = QString());

// The editor's reader: the lines of the file as SplitLangLines(DecodeEditorLangBytes(bytes))
// gives them. The file is opened as ReadLangFileBytes opens it and read a block at a time;
// throws EFOpenError as ReadLangFileBytes does.
QStringList ReadEditorLangFile(const QString &Path);
// The same lines, to be taken one at a time (LangLines::EditorFile).
LangLines ReadEditorLangLines(const QString &Path);

// Decodes the bytes the way the runtime reads them: UTF-8, a leading UTF-8 mark skipped;
// invalid sequences become U+FFFD.
QString DecodeRuntimeLangBytes(const QByteArray &Bytes);

// The runtime's reader: UTF-8, a leading mark skipped, split as SplitLangLines does; the file
// opened as ReadLangFileBytes opens it and read a block at a time. It never throws for a file
// problem: when the file
// cannot be opened or read, it returns an empty list, sets *Ok to false and *Reason to the
// cause (the runtime reports the failure itself); otherwise *Ok is true (an existing empty
// file gives an empty list with *Ok true). Ok and Reason may be null.
QStringList ReadRuntimeLangFile(const QString &Path, bool *Ok = nullptr, QString *Reason = nullptr);

// The readers' line decoding of the bytes of a file: each line decoded straight from the
// bytes, no copy of the whole text. The result equals
// SplitLangLines(DecodeEditorLangBytes(Bytes, AnsiCodePage)) and
// SplitLangLines(DecodeRuntimeLangBytes(Bytes)) respectively.
QStringList DecodeEditorLangLines(const QByteArray &Bytes, int AnsiCodePage);
QStringList DecodeRuntimeLangLines(const QByteArray &Bytes);

// Encodes lines as the writer writes them: the UTF-8 mark EF BB BF, then every line in UTF-8
// followed by CR LF (the last one included). No lines gives the mark alone.
QByteArray EncodeLangFile(const QStringList &Lines);
// Appends one line as EncodeLangFile writes it (UTF-8, then CR LF), for writers that make the
// lines as they go.
void AppendLangLine(QByteArray *Out, QStringView Line);

// The writer: EncodeLangFile written over Path by WriteLangFileBytes, which throws.
void WriteLangFile(const QString &Path, const QStringList &Lines);

// The header-key lookup: the first line that contains "=" and whose text before its first "="
// equals Key, letter case ignored, anywhere in Lines. Returns the text after that "=" and sets
// *Found to true; when there is no such line returns "" and sets *Found to false.
// Found may be null.
QString LangHeaderValue(const QStringList &Lines, const QString &Key, bool *Found = nullptr);

// ---- The system's ANSI code page ----

// The Windows ANSI code page of a locale's language: 1251 Cyrillic (ru, uk, be, bg, sr-Cyrl,
// mk, kk, ...), 1250 central European (pl, cs, sk, hu, sl, hr, ro, sq, ...), 1252 Western and
// every language without a better one, 1253 Greek, 1254 Turkish, 1255 Hebrew, 1256 Arabic,
// 1257 Baltic, 1258 Vietnamese, 874 Thai, 932 Japanese, 936 / 950 Chinese, 949 Korean.
int AnsiCodePageForLocale(const QLocale &Locale);
// The code page the editor's reader uses: the test override if set, else
// AnsiCodePageForLocale(QLocale::system()). The one function that decides it.
int AnsiCodePage();
// Sets the value AnsiCodePage() returns (tests); 0 removes the override.
void SetAnsiCodePageForTesting(int CodePage);

// Decodes bytes in a Windows code page through iconv ("CP<n>"). Bytes that the code page does
// not define become U+FFFD; a code page iconv does not know decodes as Latin-1.
QString DecodeAnsi(const QByteArray &Bytes, int CodePage);
