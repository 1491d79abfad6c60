#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The error log: a UTF-8 text file with CR LF line ends that only ever grows. Each entry is a
// time stamp, the error text, an empty line, the call stack and one more empty line.

// The locale's separator between hours, minutes and seconds.
QChar LocaleTimeSeparator();

// "yyyy.mm.dd - hh:mm:ss " for When, with TimeSeparator between the parts of the time.
QString ErrorLogStamp(const QDateTime &When, QChar TimeSeparator = LocaleTimeSeparator());

// Text with every line break (CR LF, CR or LF) as CR LF, the line end of the error log and of
// the error report.
QString WithCrLf(const QString &Text);

// The text of an entry: Message, an empty line, then the lines of Trace, each line ended by
// CR LF.
QString ErrorLogText(const QString &Message, const QStringList &Trace);

// Appends Stamp, Text and a line break to the log FileName, creating the file when it is
// missing; line breaks of Text are written as CR LF. False when the file cannot be written or
// is no regular file (a FIFO is not waited for, a link not followed); a log never raises an
// error of its own.
bool AppendErrorLog(const QString &FileName, const QString &Text, const QDateTime &When);

// What the application-wide handler does with an error.
enum class ErrorDisposition { Ignore, LogOnly, Report };

// Errors marked "<LogOnly>" and the painting noise of the size grip are only logged; the
// platform's "parameter is incorrect" error is ignored; everything else is reported.
ErrorDisposition SortError(const QString &Message, const QStringList &Trace);
