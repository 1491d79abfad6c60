#include "langfile/LangFile.h"

#include "platform/exceptions.h"
#include "platform/fileio.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <sys/mman.h>
#include <optional>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

std::atomic<int> g_ansiCodePageOverride{0};

const QChar kReplacement(QChar::ReplacementCharacter);

// Widens the ASCII bytes Bytes begins with into Out, up to the first byte that is not ASCII;
// returns how many it widened.
qsizetype WidenAscii(QByteArrayView Bytes, char16_t *Out)
{
    const char *in = Bytes.data();
    const qsizetype n = Bytes.size();
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        if (const int high = _mm_movemask_epi8(chunk)) {
            // The ASCII bytes before the first high one still go in one store.
            const int ascii = __builtin_ctz(unsigned(high));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(Out + i), _mm_unpacklo_epi8(chunk, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(Out + i + 8), _mm_unpackhi_epi8(chunk, zero));
            return i + ascii;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(Out + i), _mm_unpacklo_epi8(chunk, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(Out + i + 8), _mm_unpackhi_epi8(chunk, zero));
    }
#endif
    for (; i < n && uchar(in[i]) < 0x80; ++i)
        Out[i] = char16_t(in[i]);
    return i;
}

// Decodes the well-formed UTF-8 Bytes begins with into Out: ASCII runs, and the two- and
// three-byte characters that are not surrogates. Stops at the first byte that begins anything
// else (a four-byte character, an invalid or cut sequence), which is a character's start;
// returns how many bytes it decoded and sets *Written to the characters written. What it
// decodes is what any UTF-8 decoder makes of it, so the rest can go to one that knows the
// rules for everything else. Out has room for as many characters as Bytes has bytes.
qsizetype DecodeCommonUtf8(QByteArrayView Bytes, char16_t *Out, qsizetype *Written)
{
    const uchar *in = reinterpret_cast<const uchar *>(Bytes.data());
    const qsizetype n = Bytes.size();
    qsizetype i = 0;
    char16_t *out = Out;
    while (i < n) {
        const uchar b = in[i];
        if (b < 0x80) {
            const qsizetype ascii = WidenAscii(Bytes.sliced(i), out);
            i += ascii;
            out += ascii;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF && i + 1 < n && (in[i + 1] & 0xC0) == 0x80) {
            *out++ = char16_t(((b & 0x1F) << 6) | (in[i + 1] & 0x3F));
            i += 2;
            continue;
        }
        if ((b & 0xF0) == 0xE0 && i + 2 < n && (in[i + 1] & 0xC0) == 0x80 && (in[i + 2] & 0xC0) == 0x80) {
            const char16_t c = char16_t(((b & 0x0F) << 12) | ((in[i + 1] & 0x3F) << 6) | (in[i + 2] & 0x3F));
            const bool overlong = c < 0x800;
            const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
            if (!overlong && !surrogate) {
                *out++ = c;
                i += 3;
                continue;
            }
        }
        break;
    }
    *Written = out - Out;
    return i;
}

// Asks for huge pages for the whole 2 MiB pages of a block of memory not touched yet.
void AdviseHugePages(void *Data, qsizetype Bytes)
{
    constexpr quintptr hugePage = quintptr(1) << 21;
    const quintptr start = (quintptr(Data) + hugePage - 1) & ~(hugePage - 1);
    const quintptr end = (quintptr(Data) + quintptr(Bytes)) & ~(hugePage - 1);
    if (end > start)
        madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
}

// The length of the UTF-8 mark Bytes begin with: 3, or 0 without one.
qsizetype Utf8MarkLength(QByteArrayView Bytes)
{
    return Bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

bool HasUtf16Mark(QByteArrayView Bytes)
{
    return Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF");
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

// The whole lines of a file read a block at a time: each region of bytes ends with a line
// break, or at the end of the file. A CR at the very end of a block is left for the next
// region, as it may be the first half of a CR LF.
class TLineRegions
{
public:
    TLineRegions(int Fd, qint64 Offset)
        : m_fd(Fd),
          m_offset(Offset)
    {
    }

    // The next region; it lasts until the next call. False at the end of the file, and when
    // the file cannot be read on (Failure() says why).
    bool Next(QByteArrayView *Region)
    {
        constexpr qsizetype BlockSize = qsizetype(1) << 20;
        // The rest of a line moves to the front of the one buffer, which keeps its room.
        const qsizetype rest = m_buffer.size() - m_used;
        if (m_used > 0 && rest > 0)
            memmove(m_buffer.data(), m_buffer.constData() + m_used, size_t(rest));
        m_buffer.truncate(rest);
        m_used = 0;
        while (!m_end) {
            const qsizetype have = m_buffer.size();
            m_buffer.resize(have + BlockSize);
            ssize_t n;
            do {
                n = ::pread(m_fd, m_buffer.data() + have, size_t(BlockSize), m_offset);
            } while (n < 0 && errno == EINTR);
            if (n < 0)
                return fail(SystemErrorText(errno));
            m_buffer.truncate(have + n);
            m_offset += n;
            if (m_offset > MaxLangFileSize)
                return fail(FileTooLargeText(MaxLangFileSize));
            m_end = n == 0;
            for (qsizetype i = m_buffer.size() - 1; !m_end && i >= have; --i) {
                const char c = m_buffer[i];
                if (c == '\n' || (c == '\r' && i + 1 < m_buffer.size()))
                    return take(i + 1, Region);
            }
        }
        return !m_buffer.isEmpty() && take(m_buffer.size(), Region);
    }
    const QString &Failure() const { return m_failure; }

private:
    bool take(qsizetype End, QByteArrayView *Region)
    {
        *Region = QByteArrayView(m_buffer.constData(), End);
        m_used = End;
        return true;
    }
    bool fail(const QString &Reason)
    {
        m_failure = Reason;
        m_end = true;
        m_buffer.clear();
        return false;
    }

    int m_fd;
    qint64 m_offset;
    bool m_end = false;
    QByteArray m_buffer;
    qsizetype m_used = 0; // the bytes of the buffer handed out in the last region
    QString m_failure;
};

QString CannotOpenText(const QString &Path, const QString &Reason)
{
    return FileErrorText(QStringLiteral("Cannot open file"), Path, Reason);
}

} // namespace

struct LangLines::FileSource
{
    QFile File;
    QString Path;
    bool Throws = false;
    QString Failure; // of opening it
    std::optional<TLineRegions> Regions;

    QString failure() const { return Regions ? Regions->Failure() : Failure; }
};

LangLines::LangLines(QStringList Lines)
    : m_lines(std::move(Lines)),
      m_ownsLines(m_lines.isDetached())
{
}

LangLines::LangLines(QByteArray Utf8, qsizetype Start)
    : m_decodes(true),
      m_utf8(std::move(Utf8)),
      m_cutter(QByteArrayView(m_utf8).sliced(Start))
{
}

LangLines::LangLines(std::unique_ptr<FileSource> File)
    : m_decodes(true),
      m_file(std::move(File))
{
}

LangLines::LangLines(LangLines &&Other) noexcept = default;
LangLines &LangLines::operator=(LangLines &&Other) noexcept = default;
LangLines::~LangLines() = default;

LangLines LangLines::Editor(QByteArray Bytes, int AnsiCodePage)
{
    // The mark decides (UTF-8, UTF-16 LE/BE); without one: UTF-8 when valid, else the whole
    // file in the ANSI code page.
    if (const qsizetype mark = Utf8MarkLength(Bytes))
        return LangLines(std::move(Bytes), mark);
    if (HasUtf16Mark(Bytes))
        return LangLines(SplitLangLines(DecodeEditorLangBytes(Bytes, AnsiCodePage)));
    if (!QByteArrayView(Bytes).isValidUtf8())
        return LangLines(SplitLangLines(DecodeAnsi(Bytes, AnsiCodePage)));
    return LangLines(std::move(Bytes), 0);
}

LangLines LangLines::Runtime(QByteArray Bytes)
{
    const qsizetype mark = Utf8MarkLength(Bytes);
    return LangLines(std::move(Bytes), mark);
}

std::unique_ptr<LangLines::FileSource> LangLines::openFile(const QString &Path, bool Throws)
{
    auto file = std::make_unique<FileSource>();
    file->Path = Path;
    file->Throws = Throws;
    if (!OpenRegularFile(file->File, Path, MaxLangFileSize, &file->Failure) && Throws)
        throw EFOpenError(CannotOpenText(Path, file->Failure));
    return file;
}

LangLines LangLines::EditorFile(const QString &Path, int AnsiCodePage)
{
    std::unique_ptr<FileSource> file = openFile(Path, true);
    const int fd = file->File.handle();
    // The mark, or UTF-8 without one, as Editor() decides; the other encodings are decoded whole.
    qsizetype start = 0;
    QByteArrayView region;
    TLineRegions first(fd, 0);
    if (first.Next(&region)) {
        start = Utf8MarkLength(region);
        if (start == 0 && HasUtf16Mark(region))
            return Editor(ReadLangFileBytes(Path), AnsiCodePage);
        // Without a mark, UTF-8 when it is valid throughout. Regions end after a line break, so
        // no character is cut between two of them.
        for (bool more = start == 0; more; more = first.Next(&region)) {
            if (!region.isValidUtf8())
                return Editor(ReadLangFileBytes(Path), AnsiCodePage);
        }
    }
    if (!first.Failure().isEmpty())
        throw EFOpenError(CannotOpenText(Path, first.Failure()));
    file->Regions.emplace(fd, start);
    return LangLines(std::move(file));
}

LangLines LangLines::RuntimeFile(const QString &Path)
{
    std::unique_ptr<FileSource> file = openFile(Path, false);
    if (file->File.isOpen()) {
        const int fd = file->File.handle();
        char mark[3];
        ssize_t n;
        do {
            n = ::pread(fd, mark, sizeof mark, 0);
        } while (n < 0 && errno == EINTR);
        file->Regions.emplace(fd, Utf8MarkLength(QByteArrayView(mark, qMax<ssize_t>(n, 0))));
    }
    return LangLines(std::move(file));
}

bool LangLines::nextBytes(QByteArrayView *Bytes)
{
    while (!m_cutter.Next(Bytes)) {
        QByteArrayView region;
        if (!m_file || !m_file->Regions)
            return false;
        if (!m_file->Regions->Next(&region)) {
            if (m_file->Throws && !m_file->failure().isEmpty())
                throw EFOpenError(CannotOpenText(m_file->Path, m_file->failure()));
            return false;
        }
        m_cutter = LangByteLines(region);
        ReportBytesRead(region.size());
    }
    if (m_sampleLines < SampleLines) {
        ++m_sampleLines;
        m_sampleBytes += Bytes->size() + 2;
    }
    return true;
}

QChar *LangLines::decode(QByteArrayView Bytes, QChar *Out)
{
    // Each line on its own (the decoder keeps no state): invalid bytes become U+FFFD, and a
    // U+FEFF at the start of a line is kept. The ASCII, Cyrillic, Greek, CJK... text of almost
    // every line is decoded here; the decoder takes the rest, from a character's start.
    qsizetype written = 0;
    const qsizetype done = DecodeCommonUtf8(Bytes, reinterpret_cast<char16_t *>(Out), &written);
    if (done == Bytes.size())
        return Out + written;
    return m_decoder.appendToBuffer(Out + written, Bytes.sliced(done));
}

bool LangLines::Next(QStringView *Line)
{
    if (!m_decodes) {
        if (m_next >= m_lines.size())
            return false;
        if (m_ownsLines && m_next > 0)
            m_lines[m_next - 1] = QString();
        *Line = m_lines.at(m_next++);
        return true;
    }
    QByteArrayView bytes;
    if (!nextBytes(&bytes))
        return false;
    // Decoded into one reused buffer: callers copy what they keep at its exact size, and no
    // room is held for good that a multi-byte text did not need.
    const qsizetype need = m_decoder.requiredSpace(bytes.size());
    if (m_scratch.size() < need)
        m_scratch.resize(qMax(need, qsizetype(4096)));
    const QChar *last = decode(bytes, m_scratch.data());
    *Line = QStringView(m_scratch.constData(), last - m_scratch.constData());
    return true;
}

bool LangLines::NextShared(QString *Line)
{
    if (!m_decodes) {
        QStringView line;
        if (!Next(&line))
            return false;
        *Line = line.toString();
        return true;
    }
    QByteArrayView bytes;
    if (!nextBytes(&bytes))
        return false;
    QChar *start = m_blocks.Room(m_decoder.requiredSpace(bytes.size()));
    *Line = m_blocks.Take(decode(bytes, start) - start);
    return true;
}

QChar *TTextBlocks::Room(qsizetype Size)
{
    constexpr qsizetype largestBlock = qsizetype(3) << 20;
    const qsizetype need = Size + 1;
    if (m_block.isNull() || m_block.size() - m_used < need) {
        m_block = QString(qMax(need, m_nextSize), Qt::Uninitialized);
        AdviseHugePages(m_block.data(), m_block.size() * qsizetype(sizeof(QChar)));
        m_nextSize = qMin(2 * m_nextSize, largestBlock);
        m_used = 0;
    }
    // Written through the block's own pointer: data() would detach a block texts share.
    return reinterpret_cast<QChar *>(m_block.data_ptr().data() + m_used);
}

QString TTextBlocks::Take(qsizetype Size)
{
    QString::DataPointer shared = m_block.data_ptr(); // one more owner of the block
    char16_t *start = shared.data() + m_used;
    start[Size] = u'\0';
    m_used += Size + 1;
    shared.ptr = start;
    shared.size = Size;
    return QString(std::move(shared));
}

QString TTextBlocks::Copy(QStringView Text)
{
    std::copy(Text.cbegin(), Text.cend(), Room(Text.size()));
    return Take(Text.size());
}

qsizetype LangLines::ExpectedLines() const
{
    if (m_sampleLines < SampleLines)
        return 0;
    // Never for an average line shorter than 16 bytes: the first lines may be much shorter
    // than the rest.
    const qint64 total = m_file ? m_file->File.size() : m_utf8.size();
    return qsizetype(qMin(total * 17 / 16 * SampleLines / qMax<qint64>(m_sampleBytes, 1), total / 16));
}

QStringList LangLines::TakeAll()
{
    QStringList lines;
    for (QString line; NextShared(&line);) {
        // Reserved once from the first lines rather than grown by copies.
        if (lines.size() == SampleLines)
            lines.reserve(ExpectedLines());
        lines.append(std::move(line));
    }
    return lines;
}

QString LangLines::Failure() const
{
    return m_file ? m_file->failure() : QString();
}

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
    if (Utf8MarkLength(Bytes))
        return DecodeUtf8(d + 3, n - 3, nullptr);
    if (Bytes.startsWith("\xFF\xFE"))
        return DecodeUtf16(d + 2, n - 2, false);
    if (Bytes.startsWith("\xFE\xFF"))
        return DecodeUtf16(d + 2, n - 2, true);
    bool valid = false;
    QString s = DecodeUtf8(d, n, &valid);
    if (valid)
        return s;
    return DecodeAnsi(Bytes, AnsiCodePageValue);
}

bool ReadLangFileBytes(const QString &Path, QByteArray *Bytes, QString *Reason)
{
    return ReadRegularFile(Path, MaxLangFileSize, Bytes, Reason);
}

QByteArray ReadLangFileBytes(const QString &Path)
{
    QByteArray bytes;
    QString reason;
    if (!ReadLangFileBytes(Path, &bytes, &reason))
        throw EFOpenError(FileErrorText(QStringLiteral("Cannot open file"), Path, reason));
    return bytes;
}

bool LangFileStartIsSigned(QByteArrayView Start)
{
    static const QByteArray utf8 = LangSignature.toUtf8();
    static const QByteArray utf16le = [] {
        QByteArray b;
        for (const QChar c : LangSignature)
            b.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        return b;
    }();
    static const QByteArray utf16be = [] {
        QByteArray b;
        for (const QChar c : LangSignature)
            b.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        return b;
    }();
    // The mark decides the encoding as the editor's reader decides it; the line must end
    // where the signature does.
    struct Encoding
    {
        QByteArrayView Mark, Signature, Cr, Lf;
    };
    const Encoding encodings[] = {
        {"\xEF\xBB\xBF", utf8, "\r", "\n"},
        {"\xFF\xFE", utf16le, QByteArrayView("\r\0", 2), QByteArrayView("\n\0", 2)},
        {"\xFE\xFF", utf16be, QByteArrayView("\0\r", 2), QByteArrayView("\0\n", 2)},
        {"", utf8, "\r", "\n"},
    };
    for (const Encoding &e : encodings) {
        if (!Start.startsWith(e.Mark))
            continue;
        const QByteArrayView text = Start.sliced(e.Mark.size());
        if (!text.startsWith(e.Signature))
            return false;
        const QByteArrayView rest = text.sliced(e.Signature.size());
        return rest.isEmpty() || rest.startsWith(e.Cr) || rest.startsWith(e.Lf);
    }
    return false;
}

void WriteLangFileBytes(const QString &Path, QByteArrayView Bytes, WriteTarget Target, const QString &PermissionsOf)
{
    WriteLangFileBytes(Path, [Bytes](const ByteSink &Write) { Write(Bytes); }, Target, PermissionsOf);
}

void WriteLangFileBytes(const QString &Path, const ByteProducer &Produce, WriteTarget Target, const QString &PermissionsOf)
{
    QString reason;
    if (!WriteFileAtomically(Path, Produce, &reason, Target, PermissionsOf))
        throw EFCreateError(FileErrorText(QStringLiteral("Cannot create file"), Path, reason));
}

QStringList ReadEditorLangFile(const QString &Path)
{
    return ReadEditorLangLines(Path).TakeAll();
}

LangLines ReadEditorLangLines(const QString &Path)
{
    return LangLines::EditorFile(Path, AnsiCodePage());
}

QString DecodeRuntimeLangBytes(const QByteArray &Bytes)
{
    const qsizetype skip = Utf8MarkLength(Bytes);
    return DecodeUtf8(Bytes.constData() + skip, Bytes.size() - skip, nullptr);
}

QStringList ReadRuntimeLangFile(const QString &Path, bool *Ok, QString *Reason)
{
    LangLines file = LangLines::RuntimeFile(Path);
    QStringList lines = file.TakeAll();
    const QString failure = file.Failure();
    if (Ok)
        *Ok = failure.isEmpty();
    if (!failure.isEmpty() && Reason)
        *Reason = failure;
    return failure.isEmpty() ? lines : QStringList();
}

QStringList DecodeEditorLangLines(const QByteArray &Bytes, int AnsiCodePageValue)
{
    return LangLines::Editor(Bytes, AnsiCodePageValue).TakeAll();
}

QStringList DecodeRuntimeLangLines(const QByteArray &Bytes)
{
    return LangLines::Runtime(Bytes).TakeAll();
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
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const qsizetype at = Out->size();
    const qsizetype room = encoder.requiredSpace(Line.size()) + 2;
    // Encoded straight into Out where the room reserved up front allows: a writer of a million
    // lines then makes no allocation per line, and never grows Out for room it will not use.
    if (Out->capacity() - at >= room) {
        Out->resize(at + room);
        char *end = encoder.appendToBuffer(Out->data() + at, Line);
        if (!encoder.hasError()) {
            *end++ = '\r';
            *end++ = '\n';
            Out->truncate(end - Out->constData());
            return;
        }
        // A lone surrogate: written as QString::toUtf8 writes it ("?"), as the file always had it.
        Out->truncate(at);
    }
    Out->append(Line.toUtf8());
    Out->append("\r\n", 2);
}

void WriteLangFile(const QString &Path, const QStringList &Lines)
{
    WriteLangFileBytes(Path, EncodeLangFile(Lines));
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
