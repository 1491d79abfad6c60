#pragma once

#include "platform/exceptions.h"

#include <QString>
#include <QStringList>

// The version of the tool suite, as zelwin.diz states it.
inline const QString ToolSuiteVersion = QStringLiteral(ZELWIN_SUITE_VERSION);

// The console of a tool: the report goes to standard output, problems to standard error, both
// in UTF-8, each line flushed at once so that a reader sees them in order.
void PrintReport(const QString &Line);
void PrintError(const QString &Line);
// "Error: <class>: <message>", then what was left untouched.
void PrintFailure(const Exception &Error, const QString &Untouched);

// Answers "--help" (or "-h") with Help and "--version" with the tool's name and the suite's
// version, on standard output, when one of them stands before "--". True when it answered; the
// tool then ends with status 0 and does nothing else.
bool AnswerInfoRequest(int argc, char **argv, const QString &Tool, const QString &Help);

// The command-line arguments after the program name. Throws EFOpenError for one that is no
// valid UTF-8, the encoding of file names here: the name could not be handed to the system
// unchanged, and "No such file or directory" would hide why.
QStringList ToolArguments(int argc, char **argv);

// The arguments split at the options: every one that begins with "-" is an option until "--",
// which ends the options and is itself dropped; everything else is an operand, in order.
// "-" alone is an operand.
void SplitOptions(const QStringList &Args, QStringList *Options, QStringList *Operands);
