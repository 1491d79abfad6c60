#include "tools/common/toolconsole.h"

#include <cstdio>

namespace {

void print(std::FILE *stream, const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

void PrintReport(const QString &Line)
{
    print(stdout, Line);
}

void PrintError(const QString &Line)
{
    print(stderr, Line);
}

void PrintFailure(const Exception &Error, const QString &Untouched)
{
    PrintError(QStringLiteral("Error: %1: %2").arg(Error.ClassName(), Error.Message));
    PrintError(Untouched);
}
