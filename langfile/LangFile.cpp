#include "langfile/LangFile.h"

#include "platform/exceptions.h"
#include "platform/fileio.h"

#include <QFile>
#include <QStringDecoder>
#include <QtEndian>

#include <atomic>
#include <cerrno>
#include <iconv.h>

namespace {

std::atomic<int> g_ansiCodePageOverride{0};

const QChar kReplacement(QChar::ReplacementCharacter);

bool HasPrefix(const QByteArray &b, const char *mark, qsizetype len)
{
    return b.size() >= len && memcmp(b.constData(), mark, size_t(len)) == 0;
}

// UTF-16 code units as they are; an odd last byte becomes U+FFFD.
QString DecodeUtf16(const char *data, qsizetype bytes, bool bigEndian)
{
    const qsizetype units = bytes / 2;
    QString s(units + (bytes & 1), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(s.data());
    if (bigEndian)
        qFromBigEndian<quint16>(data, units, out);
    else
        qFromLittleEndian<quint16>(data, units, out);
    if (bytes & 1)
        out[units] = kReplacement.unicode();
    return s;
}

// Decodes UTF-8 without state (an incomplete sequence at the end is an error too);
// *valid tells whether the bytes were valid UTF-8. A mark in the bytes is kept as U+FEFF.
QString DecodeUtf8(const char *data, qsizetype bytes, bool *valid)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless
                               | QStringConverter::Flag::ConvertInitialBom);
    QString s = decoder.decode(QByteArrayView(data, bytes));
    if (valid)
        *valid = !decoder.hasError();
    return s;
}

QByteArray IconvName(const char *prefix, int codePage)
{
    return QByteArray(prefix) + QByteArray::number(codePage);
}

QString FileErrorText(const QString &what, const QString &path, const QString &reason)
{
    return what + QStringLiteral(" \"") + path + QStringLiteral("\". ") + reason;
}

// ---- Streaming line reading: the file is read in chunks into one reused buffer and every
// line is decoded straight from the bytes into a string of its exact size (no copy of the
// whole file in memory, few fresh pages: the readers reach their speed on a cold heap too).

constexpr qsizetype kChunkSize = 1 << 20;

class ByteSource
{
public:
    virtual ~ByteSource() = default;
    // Reads up to max bytes; 0 at the end; -1 on a read error.
    virtual qsizetype Read(char *buffer, qsizetype max) = 0;
    // All the bytes from the start (for the encodings decoded as a whole); false on error.
    virtual bool ReadAllFromStart(QByteArray *bytes) = 0;
    virtual qsizetype ChunkSize() const { return kChunkSize; }
};

// A file read up to a size limit: a file that grows beyond it while it is read fails the read.
class FileSource : public ByteSource
{
public:
    FileSource(QFile &file, qint64 limit) : m_file(file), m_limit(limit) {}
    qsizetype Read(char *buffer, qsizetype max) override
    {
        const qsizetype n = m_file.read(buffer, max);
        if (n > 0 && (m_read += n) > m_limit)
            return tooLarge();
        return n;
    }
    bool ReadAllFromStart(QByteArray *bytes) override
    {
        if (!m_file.seek(0))
            return false;
        m_read = 0;
        bytes->clear();
        bytes->reserve(qMin(m_file.size(), m_limit));
        QByteArray chunk(ChunkSize(), Qt::Uninitialized);
        for (;;) {
            const qsizetype n = Read(chunk.data(), chunk.size());
            if (n <= 0)
                return n == 0;
            bytes->append(chunk.constData(), n);
        }
    }
    // Why the last read failed.
    QString ErrorText() const { return m_tooLarge ? FileTooLargeText(m_limit) : m_file.errorString(); }

private:
    qsizetype tooLarge()
    {
        m_tooLarge = true;
        return -1;
    }

    QFile &m_file;
    qint64 m_limit;
    qint64 m_read = 0;
    bool m_tooLarge = false;
};

class BytesSource : public ByteSource
{
public:
    BytesSource(const QByteArray &bytes, qsizetype chunk)
        : m_bytes(bytes), m_chunk(chunk > 0 ? chunk : kChunkSize) {}
    qsizetype Read(char *buffer, qsizetype max) override
    {
        const qsizetype n = qMin(qMin(max, m_chunk), m_bytes.size() - m_pos);
        memcpy(buffer, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    bool ReadAllFromStart(QByteArray *bytes) override
    {
        *bytes = m_bytes;
        return true;
    }
    qsizetype ChunkSize() const override { return m_chunk; }

private:
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
    qsizetype m_chunk;
};

// Cuts UTF-8 bytes fed in chunks into lines (CR LF, lone CR, lone LF; a final break makes no
// empty line) and decodes each line with one stateless decoder (U+FFFD for invalid bytes; a
// U+FEFF at the start of a line is kept). A multi-byte UTF-8 sequence never holds a CR or LF
// byte, so cutting before decoding changes nothing for valid text.
class Utf8LineAssembler
{
public:
    explicit Utf8LineAssembler(QStringList *lines)
        : m_lines(lines),
          m_decoder(QStringConverter::Utf8,
                    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom)
    {
    }

    void Feed(const char *p, qsizetype n)
    {
        qsizetype i = 0;
        if (m_pendingCR) {
            m_pendingCR = false;
            if (n > 0 && p[0] == '\n')
                i = 1;
        }
        qsizetype start = i;
        for (; i < n; ++i) {
            const char c = p[i];
            if (c > '\r' || (c != '\r' && c != '\n'))
                continue;
            EmitLine(p + start, i - start);
            if (c == '\r') {
                if (i + 1 < n) {
                    if (p[i + 1] == '\n')
                        ++i;
                } else {
                    m_pendingCR = true;
                }
            }
            start = i + 1;
        }
        if (start < n)
            m_carry.append(p + start, n - start);
    }

    void Finish()
    {
        if (!m_carry.isEmpty()) {
            QByteArray last;
            last.swap(m_carry);
            Decode(last.constData(), last.size());
        }
    }

    bool HasError() const { return m_decoder.hasError(); }

private:
    void EmitLine(const char *p, qsizetype n)
    {
        if (m_carry.isEmpty()) {
            Decode(p, n);
            return;
        }
        m_carry.append(p, n);
        Decode(m_carry.constData(), m_carry.size());
        m_carry.clear();
    }

    void Decode(const char *p, qsizetype n)
    {
        const qsizetype need = m_decoder.requiredSpace(n);
        if (m_scratch.size() < need)
            m_scratch.resize(qMax(need, qsizetype(4096)));
        QChar *end = m_decoder.appendToBuffer(m_scratch.data(), QByteArrayView(p, n));
        m_lines->append(QString(m_scratch.constData(), end - m_scratch.constData()));
    }

    QStringList *m_lines;
    QStringDecoder m_decoder;
    QByteArray m_carry;
    QList<QChar> m_scratch;
    bool m_pendingCR = false;
};

enum class LineMode { Editor, Runtime };

// Reads all lines of a source. Editor: the mark decides (UTF-8, UTF-16 LE/BE); no mark: UTF-8
// when valid, else the ANSI code page. Runtime: UTF-8, a leading mark skipped.
// False on a read error.
bool ReadLines(ByteSource &source, LineMode mode, int ansiCodePage, QStringList *lines)
{
    lines->clear();
    QByteArray buffer(qMax(source.ChunkSize(), qsizetype(16)), Qt::Uninitialized);
    // The first three bytes decide the mark; read until there are three or the end.
    qsizetype have = 0;
    while (have < 3) {
        const qsizetype r = source.Read(buffer.data() + have, buffer.size() - have);
        if (r < 0)
            return false;
        if (r == 0)
            break;
        have += r;
    }
    const QByteArray head = QByteArray::fromRawData(buffer.constData(), have);
    qsizetype skip = 0;
    bool strictUtf8 = false;
    if (HasPrefix(head, "\xEF\xBB\xBF", 3)) {
        skip = 3;
    } else if (mode == LineMode::Editor
               && (HasPrefix(head, "\xFF\xFE", 2) || HasPrefix(head, "\xFE\xFF", 2))) {
        QByteArray all;
        if (!source.ReadAllFromStart(&all))
            return false;
        *lines = SplitLangLines(DecodeEditorLangBytes(all, ansiCodePage));
        return true;
    } else if (mode == LineMode::Editor) {
        strictUtf8 = true;
    }

    Utf8LineAssembler assembler(lines);
    assembler.Feed(buffer.constData() + skip, have - skip);
    for (;;) {
        if (strictUtf8 && assembler.HasError())
            break;
        const qsizetype r = source.Read(buffer.data(), buffer.size());
        if (r < 0)
            return false;
        if (r == 0)
            break;
        assembler.Feed(buffer.constData(), r);
    }
    assembler.Finish();
    if (strictUtf8 && assembler.HasError()) {
        // Not UTF-8: the whole file in the ANSI code page.
        QByteArray all;
        if (!source.ReadAllFromStart(&all))
            return false;
        *lines = SplitLangLines(DecodeAnsi(all, ansiCodePage));
    }
    return true;
}

} // namespace

QStringList SplitLangLines(const QString &Text)
{
    QStringList lines;
    const QChar *const base = Text.constData();
    const qsizetype n = Text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = base[i].unicode();
        if (c > u'\r' || (c != u'\r' && c != u'\n')) {
            ++i;
            continue;
        }
        lines.append(QString(base + start, i - start));
        if (c == u'\r' && i + 1 < n && base[i + 1].unicode() == u'\n')
            ++i;
        ++i;
        start = i;
    }
    if (start < n)
        lines.append(QString(base + start, n - start));
    return lines;
}

QString DecodeEditorLangBytes(const QByteArray &Bytes)
{
    return DecodeEditorLangBytes(Bytes, AnsiCodePage());
}

QString DecodeEditorLangBytes(const QByteArray &Bytes, int AnsiCodePageValue)
{
    const char *d = Bytes.constData();
    const qsizetype n = Bytes.size();
    if (HasPrefix(Bytes, "\xEF\xBB\xBF", 3))
        return DecodeUtf8(d + 3, n - 3, nullptr);
    if (HasPrefix(Bytes, "\xFF\xFE", 2))
        return DecodeUtf16(d + 2, n - 2, false);
    if (HasPrefix(Bytes, "\xFE\xFF", 2))
        return DecodeUtf16(d + 2, n - 2, true);
    bool valid = false;
    QString s = DecodeUtf8(d, n, &valid);
    if (valid)
        return s;
    return DecodeAnsi(Bytes, AnsiCodePageValue);
}

QStringList ReadEditorLangFile(const QString &Path)
{
    QFile file;
    QString reason;
    QStringList lines;
    if (!OpenRegularFile(file, Path, MaxLangFileSize, &reason))
        throw EFOpenError(FileErrorText(QStringLiteral("Cannot open file"), Path, reason));
    FileSource source(file, MaxLangFileSize);
    if (!ReadLines(source, LineMode::Editor, AnsiCodePage(), &lines))
        throw EFOpenError(FileErrorText(QStringLiteral("Cannot read file"), Path, source.ErrorText()));
    return lines;
}

QString DecodeRuntimeLangBytes(const QByteArray &Bytes)
{
    qsizetype skip = HasPrefix(Bytes, "\xEF\xBB\xBF", 3) ? 3 : 0;
    return DecodeUtf8(Bytes.constData() + skip, Bytes.size() - skip, nullptr);
}

QStringList ReadRuntimeLangFile(const QString &Path, bool *Ok, QString *Reason)
{
    auto failed = [&](const QString &reason) {
        if (Ok)
            *Ok = false;
        if (Reason)
            *Reason = reason;
        return QStringList();
    };
    QFile file;
    QString reason;
    if (!OpenRegularFile(file, Path, MaxLangFileSize, &reason))
        return failed(reason);
    FileSource source(file, MaxLangFileSize);
    QStringList lines;
    if (!ReadLines(source, LineMode::Runtime, 0, &lines))
        return failed(source.ErrorText());
    if (Ok)
        *Ok = true;
    return lines;
}

QStringList DecodeEditorLangLines(const QByteArray &Bytes, int AnsiCodePageValue, qsizetype ChunkSize)
{
    BytesSource source(Bytes, ChunkSize);
    QStringList lines;
    ReadLines(source, LineMode::Editor, AnsiCodePageValue, &lines);
    return lines;
}

QStringList DecodeRuntimeLangLines(const QByteArray &Bytes, qsizetype ChunkSize)
{
    BytesSource source(Bytes, ChunkSize);
    QStringList lines;
    ReadLines(source, LineMode::Runtime, 0, &lines);
    return lines;
}

QByteArray EncodeLangFile(const QStringList &Lines)
{
    // Line by line into one buffer: no UTF-16 copy of the whole text. A line ends in CR LF, so
    // encoding each line alone gives the same bytes as encoding the joined text.
    qsizetype total = 3;
    for (const QString &line : Lines)
        total += line.size() + 2;
    QByteArray out;
    out.reserve(total);
    out.append("\xEF\xBB\xBF");
    for (const QString &line : Lines)
        AppendLangLine(&out, line);
    return out;
}

void AppendLangLine(QByteArray *Out, QStringView Line)
{
    Out->append(Line.toUtf8());
    Out->append("\r\n", 2);
}

void WriteLangFile(const QString &Path, const QStringList &Lines)
{
    QString reason;
    if (!WriteFileAtomically(Path, EncodeLangFile(Lines), &reason))
        throw EFCreateError(FileErrorText(QStringLiteral("Cannot create file"), Path, reason));
}

QString LangHeaderValue(const QStringList &Lines, const QString &Key, bool *Found)
{
    for (const QString &line : Lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (QStringView(line).left(eq).compare(Key, Qt::CaseInsensitive) == 0) {
            if (Found)
                *Found = true;
            return line.mid(eq + 1);
        }
    }
    if (Found)
        *Found = false;
    return QString();
}

int AnsiCodePageForLocale(const QLocale &Locale)
{
    const QLocale::Script script = Locale.script();
    switch (Locale.language()) {
    // Cyrillic
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Belarusian:
    case QLocale::Bulgarian:
    case QLocale::Macedonian:
    case QLocale::Kazakh:
    case QLocale::Kyrgyz:
    case QLocale::Tatar:
    case QLocale::Bashkir:
    case QLocale::Tajik:
    case QLocale::Mongolian:
    case QLocale::Sakha:
        return 1251;
    case QLocale::Serbian:
    case QLocale::Bosnian:
        return script == QLocale::CyrillicScript ? 1251 : 1250;
    case QLocale::Azerbaijani:
    case QLocale::Uzbek:
        return script == QLocale::CyrillicScript ? 1251 : 1254;
    // Central European
    case QLocale::Polish:
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Hungarian:
    case QLocale::Slovenian:
    case QLocale::Croatian:
    case QLocale::Romanian:
    case QLocale::Albanian:
    case QLocale::Turkmen:
        return 1250;
    case QLocale::Greek:
        return 1253;
    case QLocale::Turkish:
        return 1254;
    case QLocale::Hebrew:
    case QLocale::Yiddish:
        return 1255;
    case QLocale::Arabic:
    case QLocale::Persian:
    case QLocale::Urdu:
    case QLocale::Pashto:
    case QLocale::Sindhi:
    case QLocale::Uyghur:
    case QLocale::CentralKurdish:
        return 1256;
    case QLocale::Estonian:
    case QLocale::Latvian:
    case QLocale::Lithuanian:
        return 1257;
    case QLocale::Vietnamese:
        return 1258;
    case QLocale::Thai:
        return 874;
    case QLocale::Japanese:
        return 932;
    case QLocale::Korean:
        return 949;
    case QLocale::Chinese:
        if (script == QLocale::TraditionalChineseScript)
            return 950;
        switch (Locale.territory()) {
        case QLocale::Taiwan:
        case QLocale::HongKong:
        case QLocale::Macao:
            return script == QLocale::SimplifiedChineseScript ? 936 : 950;
        default:
            return 936;
        }
    default:
        return 1252;
    }
}

int AnsiCodePage()
{
    const int forced = g_ansiCodePageOverride.load(std::memory_order_relaxed);
    if (forced != 0)
        return forced;
    return AnsiCodePageForLocale(QLocale::system());
}

void SetAnsiCodePageForTesting(int CodePage)
{
    g_ansiCodePageOverride.store(CodePage, std::memory_order_relaxed);
}

QString DecodeAnsi(const QByteArray &Bytes, int CodePage)
{
    if (Bytes.isEmpty())
        return QString();
    iconv_t cd = iconv_open("UTF-16LE", IconvName("CP", CodePage).constData());
    if (cd == iconv_t(-1))
        cd = iconv_open("UTF-16LE", IconvName("WINDOWS-", CodePage).constData());
    if (cd == iconv_t(-1))
        return QString::fromLatin1(Bytes);

    QByteArray out;
    out.resize(Bytes.size() * 2 + 16);
    char *in = const_cast<char *>(Bytes.constData());
    size_t inLeft = size_t(Bytes.size());
    qsizetype written = 0;
    auto appendReplacement = [&]() {
        if (out.size() - written < 2)
            out.resize(out.size() * 2);
        out[written++] = char(0xFD);
        out[written++] = char(0xFF);
    };
    bool flushing = false;
    for (;;) {
        char *outPtr = out.data() + written;
        size_t outLeft = size_t(out.size() - written);
        const size_t rc = flushing ? iconv(cd, nullptr, nullptr, &outPtr, &outLeft)
                                   : iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        written = outPtr - out.data();
        if (rc != size_t(-1)) {
            if (flushing)
                break;
            flushing = true; // all input taken: flush a stateful converter
            continue;
        }
        const int err = errno;
        if (err == E2BIG) {
            out.resize(out.size() * 2);
        } else if (err == EILSEQ && !flushing && inLeft > 0) {
            appendReplacement();
            ++in;
            --inLeft;
        } else if (err == EINVAL && !flushing) {
            appendReplacement(); // an incomplete sequence at the end
            inLeft = 0;
            flushing = true;
        } else {
            break;
        }
    }
    iconv_close(cd);
    QString s(written / 2, Qt::Uninitialized);
    qFromLittleEndian<quint16>(out.constData(), written / 2, s.data());
    return s;
}
