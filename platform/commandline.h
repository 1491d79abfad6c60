#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

// What a program's command line asks for besides its work: its usage or its version.
enum class TInfoRequest { None, Help, Version };

// "--help" (or "-h") or "--version" among the arguments before "--"; the first one given
// counts. Args are the arguments after the program's name.
TInfoRequest FindInfoRequest(const QStringList &Args);

// The arguments after the program's name as the system passed them, before an application
// object exists (file names in the locale's encoding).
QStringList RawArguments(int argc, char **argv);

// Writes Line and a line break to Stream in UTF-8 and flushes it, so that a reader of both
// standard output and standard error sees the lines in order.
void PrintLine(std::FILE *Stream, const QString &Line);
