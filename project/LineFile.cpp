#include "project/LineFile.h"

#include "langfile/LangFile.h"
#include "platform/exceptions.h"
#include "platform/fileio.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <iconv.h>
#include <optional>

namespace {

const QByteArray Utf8Mark("\xEF\xBB\xBF");
const QByteArray Utf16LEMark("\xFF\xFE");
const QByteArray Utf16BEMark("\xFE\xFF");

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The result converts only when it is taken.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

TLineFile::TEncoding encodingOf(const QByteArray &bytes)
{
    if (bytes.startsWith(Utf8Mark))
        return TLineFile::TEncoding::Utf8Bom;
    if (bytes.startsWith(Utf16LEMark))
        return TLineFile::TEncoding::Utf16LEBom;
    if (bytes.startsWith(Utf16BEMark))
        return TLineFile::TEncoding::Utf16BEBom;
    return isValidUtf8(bytes) ? TLineFile::TEncoding::Utf8 : TLineFile::TEncoding::Ansi;
}

// The text in a Windows code page through iconv; nothing when the code page cannot hold it.
// A code page iconv does not know is Latin-1, as the reader decodes it.
std::optional<QByteArray> encodeAnsi(const QString &text, int codePage)
{
    iconv_t cd = iconv_open(("CP" + QByteArray::number(codePage)).constData(), "UTF-16LE");
    if (cd == iconv_t(-1))
        cd = iconv_open(("WINDOWS-" + QByteArray::number(codePage)).constData(), "UTF-16LE");
    if (cd == iconv_t(-1)) {
        for (const QChar c : text) {
            if (c.unicode() > 0xFF)
                return std::nullopt;
        }
        return text.toLatin1();
    }
    QStringEncoder toUtf16(QStringConverter::Utf16LE);
    QByteArray in = toUtf16.encode(text);
    char *inPtr = in.data();
    size_t inLeft = size_t(in.size());
    // No single-byte or double-byte code page needs more than two bytes for a UTF-16 unit.
    QByteArray out(in.size() + 16, Qt::Uninitialized);
    char *outPtr = out.data();
    size_t outLeft = size_t(out.size());
    const bool converted = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1)
                           && iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != size_t(-1);
    iconv_close(cd);
    if (!converted)
        return std::nullopt;
    out.truncate(outPtr - out.data());
    return out;
}

} // namespace

TLineFile TLineFile::Read(const QString &Path)
{
    QByteArray bytes;
    QString reason;
    if (!ReadRegularFile(Path, MaxSize, &bytes, &reason))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(Path, reason));

    TLineFile result;
    result.Encoding = encodingOf(bytes);
    result.CodePage = AnsiCodePage();
    result.Lines = SplitLangLines(DecodeEditorLangBytes(bytes, result.CodePage));
    return result;
}

QByteArray TLineFile::Encode()
{
    QString text;
    for (const QString &line : Lines)
        text += line + QStringLiteral("\r\n");
    if (Encoding == TEncoding::Ansi) {
        // Bytes in the code page that would read back as other text (they also form valid
        // UTF-8, which the reader prefers) are no way to keep the lines: UTF-8 with a mark is.
        const std::optional<QByteArray> bytes = encodeAnsi(text, CodePage);
        if (bytes && DecodeEditorLangBytes(*bytes, CodePage) == text)
            return *bytes;
        Encoding = TEncoding::Utf8Bom;
    }
    switch (Encoding) {
    case TEncoding::Utf16LEBom:
        return QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom).encode(text);
    case TEncoding::Utf16BEBom:
        return QStringEncoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom).encode(text);
    case TEncoding::Utf8Bom:
        return Utf8Mark + text.toUtf8();
    default:
        return text.toUtf8();
    }
}

void TLineFile::Write(const QString &Path)
{
    const QByteArray bytes = Encode();
    QString reason;
    if (!WriteFileAtomically(Path, bytes, &reason))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(Path, reason));
}
