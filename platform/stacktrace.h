#pragma once

#include <QString>
#include <QStringList>

// Call stacks of raised exceptions. While stack tracing is on, every throw in the program
// records the frames active at the throw; the application-wide error handler reads them back
// for the exception it is handling, so the error log shows where an error was raised rather
// than where it was caught.

void SetStackTracing(bool on);
bool StackTracing();

// Stack tracing on for the lifetime of the object.
class ScopedStackTracing
{
public:
    ScopedStackTracing() { SetStackTracing(true); }
    ~ScopedStackTracing() { SetStackTracing(false); }
    ScopedStackTracing(const ScopedStackTracing &) = delete;
    ScopedStackTracing &operator=(const ScopedStackTracing &) = delete;
};

// The exception being handled, as the error handler shows it.
struct CaughtException
{
    // Exception::Message for the program's own errors, what() for other standard exceptions,
    // the type's name for anything else.
    QString Message;
    // One line per frame, the throwing function first and the outermost frame last: the
    // function and, where the debug information knows them, the source file and line. Empty
    // when the throw was not recorded.
    QStringList Trace;
};

// Only valid inside a catch block: the exception being handled there.
CaughtException CurrentException();
