/*
 * Writes the tool's report and errors line by line to standard output and standard error, and
 * answers the help and version requests. It turns argv into strings, refusing any argument that is
 * not UTF-8 and showing its bad bytes escaped. It also splits the arguments into options and
 * operands.
 */
#include "tools/common/toolconsole.h"

#include "platform/commandline.h"

#include <QFile>
#include <QStringDecoder>

namespace {

bool isUtf8(QByteArrayView bytes)
{
    // With Stateless, each check stands alone; no partial sequence is held over from an earlier
    // call.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// The name with every byte that is not part of valid UTF-8 shown as \xNN.
QString shownName(const QByteArray &raw)
{
    QString shown;
    qsizetype i = 0;
    while (i < raw.size()) {
        qsizetype length = 1;
        // Finds the shortest prefix of 1 to 4 bytes that is valid UTF-8. When there is none, one
        // byte is escaped and the scan moves on by one, so bytes 'a', 0xFF, 'b' show as "a\xFFb".
        while (length <= 4 && i + length <= raw.size() && !isUtf8(QByteArrayView(raw).sliced(i, length)))
            ++length;
        if (length <= 4 && i + length <= raw.size()) {
            shown += QString::fromUtf8(raw.constData() + i, length);
            i += length;
        } else {
            // rightJustified pads to two digits, so byte 0x0A shows as "\x0A".
            shown += QStringLiteral("\\x") + QString::number(uchar(raw[i]), 16).toUpper().rightJustified(2, QLatin1Char('0'));
            ++i;
        }
    }
    return shown;
}

} // namespace

void PrintReport(const QString &Line)
{
    PrintLine(stdout, Line);
}

void PrintError(const QString &Line)
{
    PrintLine(stderr, Line);
}

void PrintFailure(const Exception &Error, const QString &Untouched)
{
    PrintError(QStringLiteral("Error: %1: %2").arg(Error.ClassName(), Error.Message));
    PrintError(Untouched);
}

bool AnswerInfoRequest(int argc, char **argv, const QString &Tool, const QString &Help)
{
    switch (FindInfoRequest(RawArguments(argc, argv))) {
    case TInfoRequest::Help:
        PrintReport(Help);
        return true;
    case TInfoRequest::Version:
        PrintReport(Tool + QLatin1Char(' ') + ToolSuiteVersion);
        return true;
    case TInfoRequest::None:
        break;
    }
    return false;
}

QStringList ToolArguments(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        const QByteArray raw(argv[i]);
        if (!isUtf8(raw))
            throw EFOpenError(QStringLiteral("Cannot open file \"%1\". The name is not valid UTF-8, the encoding of "
                                             "file names on this system; rename the file")
                                  .arg(shownName(raw)));
        args.append(QFile::decodeName(raw));
    }
    return args;
}

void SplitOptions(const QStringList &Args, QStringList *Options, QStringList *Operands)
{
    bool optionsEnded = false;
    for (const QString &a : Args) {
        // Only the first "--" ends the options and is dropped; a later one is an operand, and "-"
        // alone, of size 1, is an operand too.
        if (!optionsEnded && a == QLatin1String("--"))
            optionsEnded = true;
        else if (!optionsEnded && a.size() > 1 && a.startsWith(QLatin1Char('-')))
            Options->append(a);
        else
            Operands->append(a);
    }
}
