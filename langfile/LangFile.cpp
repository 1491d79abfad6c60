#include "langfile/LangFile.h"

#include "platform/exceptions.h"
#include "platform/fileio.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

#include <atomic>
#include <cerrno>
#include <cstring>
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

// Cuts UTF-8 bytes into lines (LangByteLines) and decodes each line into a string of its exact
// size (U+FFFD for invalid bytes; a U+FEFF at the start of a line is kept).
void DecodeUtf8Lines(const char *p, qsizetype n, QStringList *lines)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // Decoded into one reused buffer, then copied into a string of the line's exact size: no
    // room is held for good that a multi-byte text did not need.
    QList<QChar> scratch;
    LangByteLines cutter(QByteArrayView(p, n));
    QByteArrayView line;
    while (cutter.Next(&line)) {
        const qsizetype need = decoder.requiredSpace(line.size());
        if (scratch.size() < need)
            scratch.resize(qMax(need, qsizetype(4096)));
        const QChar *last = decoder.appendToBuffer(scratch.data(), line);
        lines->append(QString(scratch.constData(), last - scratch.constData()));
    }
}

enum class LineMode { Editor, Runtime };

// The lines of a file's bytes. Editor: the mark decides (UTF-8, UTF-16 LE/BE); no mark: UTF-8
// when valid, else the ANSI code page. Runtime: UTF-8, a leading mark skipped.
QStringList DecodeLines(const QByteArray &bytes, LineMode mode, int ansiCodePage)
{
    const bool utf8Mark = HasPrefix(bytes, "\xEF\xBB\xBF", 3);
    if (mode == LineMode::Editor && !utf8Mark) {
        if (HasPrefix(bytes, "\xFF\xFE", 2) || HasPrefix(bytes, "\xFE\xFF", 2))
            return SplitLangLines(DecodeEditorLangBytes(bytes, ansiCodePage));
        // Not UTF-8: the whole file in the ANSI code page.
        if (!QByteArrayView(bytes).isValidUtf8())
            return SplitLangLines(DecodeAnsi(bytes, ansiCodePage));
    }
    QStringList lines;
    const qsizetype skip = utf8Mark ? 3 : 0;
    DecodeUtf8Lines(bytes.constData() + skip, bytes.size() - skip, &lines);
    return lines;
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

void WriteLangFileBytes(const QString &Path, QByteArrayView Bytes)
{
    QString reason;
    if (!WriteFileAtomically(Path, Bytes, &reason))
        throw EFCreateError(FileErrorText(QStringLiteral("Cannot create file"), Path, reason));
}

QStringList ReadEditorLangFile(const QString &Path)
{
    return DecodeLines(ReadLangFileBytes(Path), LineMode::Editor, AnsiCodePage());
}

QString DecodeRuntimeLangBytes(const QByteArray &Bytes)
{
    qsizetype skip = HasPrefix(Bytes, "\xEF\xBB\xBF", 3) ? 3 : 0;
    return DecodeUtf8(Bytes.constData() + skip, Bytes.size() - skip, nullptr);
}

QStringList ReadRuntimeLangFile(const QString &Path, bool *Ok, QString *Reason)
{
    QByteArray bytes;
    QString reason;
    const bool read = ReadLangFileBytes(Path, &bytes, &reason);
    if (Ok)
        *Ok = read;
    if (!read && Reason)
        *Reason = reason;
    return read ? DecodeLines(bytes, LineMode::Runtime, 0) : QStringList();
}

QStringList DecodeEditorLangLines(const QByteArray &Bytes, int AnsiCodePageValue)
{
    return DecodeLines(Bytes, LineMode::Editor, AnsiCodePageValue);
}

QStringList DecodeRuntimeLangLines(const QByteArray &Bytes)
{
    return DecodeLines(Bytes, LineMode::Runtime, 0);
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
