#include "langfile/LangFile.h"

#include "platform/exceptions.h"

#include <QFile>
#include <QSaveFile>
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
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(FileErrorText(QStringLiteral("Cannot open file"), Path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(FileErrorText(QStringLiteral("Cannot open file"), Path, file.errorString()));
    return SplitLangLines(DecodeEditorLangBytes(bytes));
}

QString DecodeRuntimeLangBytes(const QByteArray &Bytes)
{
    qsizetype skip = HasPrefix(Bytes, "\xEF\xBB\xBF", 3) ? 3 : 0;
    return DecodeUtf8(Bytes.constData() + skip, Bytes.size() - skip, nullptr);
}

QStringList ReadRuntimeLangFile(const QString &Path, bool *Ok)
{
    if (Ok)
        *Ok = false;
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {};
    if (Ok)
        *Ok = true;
    return SplitLangLines(DecodeRuntimeLangBytes(bytes));
}

QByteArray EncodeLangFile(const QStringList &Lines)
{
    qsizetype total = 0;
    for (const QString &line : Lines)
        total += line.size() + 2;
    QString text;
    text.reserve(total);
    for (const QString &line : Lines) {
        text.append(line);
        text.append(QLatin1String("\r\n"));
    }
    QByteArray out("\xEF\xBB\xBF");
    out.append(text.toUtf8());
    return out;
}

void WriteLangFile(const QString &Path, const QStringList &Lines)
{
    const QByteArray bytes = EncodeLangFile(Lines);
    QSaveFile file(Path);
    // No direct-write fallback: a folder we cannot create a temporary file in is a failure,
    // never a truncated file.
    file.setDirectWriteFallback(false);
    auto fail = [&](const QString &reason) {
        file.cancelWriting();
        throw EFCreateError(FileErrorText(QStringLiteral("Cannot create file"), Path, reason));
    };
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    if (file.write(bytes) != bytes.size())
        fail(file.errorString());
    if (!file.commit())
        throw EFCreateError(
            FileErrorText(QStringLiteral("Cannot create file"), Path, file.errorString()));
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
