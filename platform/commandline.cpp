/*
 * Command-line helpers a program can use before its application object exists: raw argument
 * decoding, the help or version check, and ordered output.
 */
#include "platform/commandline.h"

#include <QFile>

TInfoRequest FindInfoRequest(const QStringList &Args)
{
    for (const QString &a : Args) {
        // Arguments after "--" are never taken as requests.
        if (a == QLatin1String("--"))
            break;
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return TInfoRequest::Help;
        if (a == QLatin1String("--version"))
            return TInfoRequest::Version;
    }
    return TInfoRequest::None;
}

QStringList RawArguments(int argc, char **argv)
{
    QStringList args;
    // A null entry ends the list even when argc counts further.
    for (int i = 1; i < argc && argv[i]; ++i)
        args.append(QFile::decodeName(argv[i]));
    return args;
}

void PrintLine(std::FILE *Stream, const QString &Line)
{
    // The line break goes in after the UTF-8 conversion, so the line leaves in a single write.
    const QByteArray bytes = Line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), Stream);
    std::fflush(Stream);
}
