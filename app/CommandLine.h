#pragma once

#include <QString>
#include <QStringList>

// The program's command line: "zelwingui [options] [project file]".

// What the arguments left after Qt took its own options ask the program to open.
struct TProgramArguments
{
    QString ProjectFile; // as given; empty when none was given
    QString Wrong;       // why the arguments are refused; empty when they are fine
};

// Args are the arguments after the program's name. An argument beginning with "-" before
// "--" is an option the program does not know; more than one project file is refused too.
TProgramArguments ParseProgramArguments(const QStringList &Args);

// The text "--help" prints: usage, every option, the exit status.
QString ProgramHelp();
// "zelwingui <major.minor.release.build>" from the program's own version resource.
QString ProgramVersion();
