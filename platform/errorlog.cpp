/*
 * Builds error log entries and sorts errors. It normalises line breaks to CR LF, formats the time
 * stamp, joins message and trace, and appends the whole entry through AppendToOwnFile.
 */
#include "platform/errorlog.h"

#include "platform/fileio.h"

#include <QLocale>

namespace {

const QString CrLf = QStringLiteral("\r\n");

} // namespace

QString WithCrLf(const QString &Text)
{
    QString result = Text;
    // Order matters: CR LF is collapsed first, or it would become two breaks; "a\r\nb\rc" becomes
    // "a\nb\nc", then "a\r\nb\r\nc".
    result.replace(CrLf, QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    result.replace(QLatin1Char('\n'), CrLf);
    return result;
}

QChar LocaleTimeSeparator()
{
    // The first character of the time format that is neither a field letter, a blank nor
    // quoted text.
    const QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    bool quoted = false;
    // A quote toggles quoted text, and a doubled quote toggles twice, so "HH:mm:ss" yields ':';
    // ':' is also the fallback.
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && !c.isLetter() && !c.isSpace())
            return c;
    }
    return QLatin1Char(':');
}

QString ErrorLogStamp(const QDateTime &When, QChar TimeSeparator)
{
    const QDate date = When.date();
    const QTime time = When.time();
    // Pads to two digits, so 7 becomes "07"; the year is padded to four.
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("%1.%2.%3 - ").arg(date.year(), 4, 10, QLatin1Char('0')).arg(two(date.month()), two(date.day()))
        + two(time.hour()) + TimeSeparator + two(time.minute()) + TimeSeparator + two(time.second())
        + QLatin1Char(' ');
}

QString ErrorLogText(const QString &Message, const QStringList &Trace)
{
    QString text = Message + CrLf + CrLf;
    for (const QString &line : Trace)
        text += line + CrLf;
    return text;
}

bool AppendErrorLog(const QString &FileName, const QString &Text, const QDateTime &When)
{
    // The reason is dropped; only success is reported.
    QString reason;
    return AppendToOwnFile(FileName, (ErrorLogStamp(When) + WithCrLf(Text) + CrLf).toUtf8(), &reason);
}

ErrorDisposition SortError(const QString &Message, const QStringList &Trace)
{
    // Nine is the length of "<LogOnly>", so only a leading marker counts.
    if (Message.left(9) == QLatin1String("<LogOnly>"))
        return ErrorDisposition::LogOnly;
    if (!Trace.isEmpty() && Trace.first().contains(QLatin1String("Unknown function at DrawSizeBox")))
        return ErrorDisposition::LogOnly;
    // Code 87 must appear together with its English or Russian system text.
    if (Message.contains(QLatin1String("System Error.  Code: 87."))
        && (Message.contains(QLatin1String("The parameter is incorrect")) || Message.contains(QStringLiteral("Параметр задан неверно"))))
        return ErrorDisposition::Ignore;
    return ErrorDisposition::Report;
}
