#pragma once

#include <QString>
#include <QStringList>

// A text file held as a list of lines and written back in the encoding, and with the
// byte-order mark, it was read with, so that the program the file belongs to reads it as
// before.
class TLineFile
{
public:
    enum class TEncoding { Utf8, Utf8Bom, Utf16LEBom, Utf16BEBom, Ansi };

    // Larger files are refused: a settings file of this size is no settings file.
    static constexpr qint64 MaxSize = 64 * 1024 * 1024;

    // The encoding is chosen by the byte-order mark; without one, valid UTF-8 is UTF-8 and
    // anything else is read in the system's ANSI code page. Lines end at CR LF, CR or LF.
    // Throws EFOpenError when the file cannot be read, is no regular file or is larger than
    // MaxSize.
    static TLineFile Read(const QString &Path);

    // Every line ended by CR LF, in the file's encoding. A text that the ANSI code page cannot
    // hold is written as UTF-8 with a mark instead, and the file keeps that encoding from then
    // on: nothing typed is lost. The file is replaced atomically; throws EFCreateError.
    void Write(const QString &Path);

    // The bytes Write writes; Encoding may change as described there.
    QByteArray Encode();

    QStringList Lines;
    TEncoding Encoding = TEncoding::Utf8;
    int CodePage = 0; // of TEncoding::Ansi
};
