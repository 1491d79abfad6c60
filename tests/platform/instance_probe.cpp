// A program that makes the single-instance check as the program does, says "alone" or
// "another" on its standard output, and when alone runs until its standard input closes.
#include "platform/paths.h"
#include "platform/system.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const TSingleInstance instance(ExtractFileName(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()));
    std::puts(instance.AnotherRuns() ? "another" : "alone");
    std::fflush(stdout);
    if (!instance.AnotherRuns()) {
        while (std::getchar() != EOF) {
        }
    }
    return 0;
}
