// The error log, the sorting of errors, the call stacks recorded at a throw, and the texts of
// the versions window: everything of the error handler and the about box that needs no window.

#include "app/help/versions.h"
#include "platform/errorlog.h"
#include "platform/exceptions.h"
#include "platform/stacktrace.h"
#include "platform/zelwinresources.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Each throws from the line it reports, so that the recorded frame can be checked against it.
__attribute__((noinline)) static void throwOwnError(int *line)
{
    *line = __LINE__ + 1;
    // The line above stores __LINE__ + 1, which is this throw, so traceOfARealThrow can expect
    // exactly this line in the first frame; anything inserted between the two lines breaks that
    // check.
    throw EFOpenError(QStringLiteral("Cannot open file «a.lng»"));
}

// noinline keeps each thrower a frame of its own, so the first entry of the recorded trace names
// it and not its caller.
__attribute__((noinline)) static void throwStandardError(int *line)
{
    *line = __LINE__ + 1;
    // A standard exception: the test expects the caught message to be its what() text.
    throw std::runtime_error("vector too long");
}

__attribute__((noinline)) static void throwPlainValue(int *line)
{
    *line = __LINE__ + 1;
    // A value with no text of its own: the test expects the caught message to be the type's name,
    // "int".
    throw 42;
}

using Thrower = void (*)(int *);

namespace {

// Returns the index of the first frame that begins with start, or -1 if none does; the trace test
// compares these indexes to check the order of callers.
qsizetype frameIndex(const QStringList &trace, const QString &start)
{
    for (qsizetype i = 0; i < trace.size(); ++i) {
        if (trace[i].startsWith(start))
            return i;
    }
    return -1;
}

} // namespace

// These declarations let QTest::addColumn and QFETCH carry the function pointer and the enum
// through the data rows.
Q_DECLARE_METATYPE(Thrower)
Q_DECLARE_METATYPE(ErrorDisposition)

class TestErrorLog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // Every log test writes into this folder, so a folder that could not be made fails the
        // whole case here.
        QVERIFY(m_dir.isValid());
        QVERIFY(RegisterZelwinResources());
    }

    // The rows fix the sorting rules: the marker counts only at the very start and only in this
    // case; the size box frame counts only as the first frame; code 87 needs two blanks after
    // "Error." and one of the two texts, with or without a stack.
    void sortError_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("trace");
        QTest::addColumn<ErrorDisposition>("expected");
        const QStringList stack{QStringLiteral("TForm1::ErrorExecute() (Unit1_Errors.cpp:12)"), QStringLiteral("main (zelwingui.cpp:60)")};
        QTest::newRow("log only") << "<LogOnly>Disk full" << stack << ErrorDisposition::LogOnly;
        QTest::newRow("log only needs the prefix") << "Disk full <LogOnly>" << stack << ErrorDisposition::Report;
        QTest::newRow("log only is case-sensitive") << "<logonly>Disk full" << stack << ErrorDisposition::Report;
        // The noise frame is first, so the error goes to the log only; the next row puts the same
        // frame second and expects a report.
        QTest::newRow("size box noise first") << "Access violation"
                                              << QStringList{"Unknown function at DrawSizeBox", "main"} << ErrorDisposition::LogOnly;
        QTest::newRow("size box noise deeper") << "Access violation"
                                               << QStringList{"main", "Unknown function at DrawSizeBox"} << ErrorDisposition::Report;
        // Ignore means neither shown nor logged, as the unhandled-error test in the help windows
        // test shows.
        QTest::newRow("code 87 English") << "System Error.  Code: 87.\nThe parameter is incorrect" << stack
                                         << ErrorDisposition::Ignore;
        QTest::newRow("code 87 Russian") << "System Error.  Code: 87.\nПараметр задан неверно" << QStringList()
                                         << ErrorDisposition::Ignore;
        // One blank between "Error." and "Code" is enough to make it an ordinary error.
        QTest::newRow("code 87 one blank") << "System Error. Code: 87.\nThe parameter is incorrect" << stack
                                           << ErrorDisposition::Report;
        QTest::newRow("code 87 without the text") << "System Error.  Code: 87." << stack << ErrorDisposition::Report;
        QTest::newRow("the text without code 87") << "The parameter is incorrect" << stack << ErrorDisposition::Report;
        QTest::newRow("plain error, no stack") << "Cannot open file" << QStringList() << ErrorDisposition::Report;
    }
    void sortError()
    {
        QFETCH(QString, message);
        QFETCH(QStringList, trace);
        QFETCH(ErrorDisposition, expected);
        QCOMPARE(SortError(message, trace), expected);
    }

    void stamp_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("expected");
        // The format is year.month.day, " - ", then hours, minutes and seconds joined by the
        // separator, then one blank; for example 14:05:09 becomes "14.05.09" with '.'.
        QTest::newRow("colon") << QDateTime(QDate(2021, 3, 7), QTime(14, 5, 9)) << QChar(':') << "2021.03.07 - 14:05:09 ";
        QTest::newRow("dot") << QDateTime(QDate(1999, 12, 31), QTime(0, 0, 0)) << QChar('.') << "1999.12.31 - 00.00.00 ";
    }
    void stamp()
    {
        QFETCH(QDateTime, when);
        QFETCH(QChar, separator);
        QFETCH(QString, expected);
        QCOMPARE(ErrorLogStamp(when, separator), expected);
    }

    void entryText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("trace");
        QTest::addColumn<QString>("expected");
        // The text is the message, a blank line, then each frame followed by CR LF; with no frames
        // only "Boom\r\n\r\n" is left.
        QTest::newRow("with stack") << "Boom" << QStringList{"f (a.cpp:1)", "main"} << "Boom\r\n\r\nf (a.cpp:1)\r\nmain\r\n";
        QTest::newRow("without stack") << "Boom" << QStringList() << "Boom\r\n\r\n";
    }
    void entryText()
    {
        QFETCH(QString, message);
        QFETCH(QStringList, trace);
        QFETCH(QString, expected);
        QCOMPARE(ErrorLogText(message, trace), expected);
    }

    void firstEntryCreatesTheLogLaterOnesAppend()
    {
        const QString path = m_dir.filePath(QStringLiteral("created.txt"));
        const QDateTime first(QDate(2021, 3, 7), QTime(14, 5, 9));
        const QDateTime second(QDate(2021, 3, 8), QTime(9, 0, 1));
        // The first append must create the file, so it must not exist yet.
        QVERIFY(!QFile::exists(path));
        // The LF inside the message comes out as CR LF, giving "Ошибка\r\nвторая
        // строка\r\n\r\nf\r\n".
        QVERIFY(AppendErrorLog(path, ErrorLogText(QStringLiteral("Ошибка\nвторая строка"), {QStringLiteral("f")}), first));
        QVERIFY(QFile::exists(path));
        QVERIFY(AppendErrorLog(path, ErrorLogText(QStringLiteral("Next"), {}), second));
        // Each entry is stamp plus text plus one more CR LF, so "f\r\n" is followed by "\r\n" and
        // "Next\r\n\r\n" by "\r\n"; the exact byte comparison also shows the file is plain UTF-8
        // and the first entry survives the second append.
        const QString expected = ErrorLogStamp(first) + "Ошибка\r\nвторая строка\r\n\r\nf\r\n\r\n"
            + ErrorLogStamp(second) + "Next\r\n\r\n\r\n";
        QCOMPARE(ReadFileBytes(path), expected.toUtf8());
    }

    void unwritableLogFailsQuietly_data()
    {
        QTest::addColumn<QString>("path");
        // The folder does not exist: the append returns false and must not create it.
        QTest::newRow("missing folder") << m_dir.filePath(QStringLiteral("missing/ZELWIN_ErrorLog.txt"));
        // The path is a folder itself, so it cannot be opened as a file.
        QTest::newRow("a folder") << m_dir.path();
    }
    void unwritableLogFailsQuietly()
    {
        QFETCH(QString, path);
        QVERIFY(!AppendErrorLog(path, QStringLiteral("Boom\r\n"), QDateTime::currentDateTime()));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("missing"))));
    }

    // A FIFO in the log's place would hold the program until something read it: it is
    // refused at once, with or without a reader.
    void fifoLogIsRefusedAtOnce()
    {
        const QString path = m_dir.filePath(QStringLiteral("fifo.txt"));
        // mkfifo returns 0 on success; mode 0600 leaves the FIFO readable and writable by the
        // test's own user.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // With no reader, opening a FIFO for writing would wait forever; the append has to return
        // false at once.
        QVERIFY(!AppendErrorLog(path, QStringLiteral("Boom\r\n"), QDateTime::currentDateTime()));
        // O_NONBLOCK lets the read end open without waiting for a writer.
        const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(reader >= 0);
        QVERIFY(!AppendErrorLog(path, QStringLiteral("Boom\r\n"), QDateTime::currentDateTime()));
        char byte;
        // A read of 0 bytes means end of file: no writer holds the FIFO and nothing was written
        // into it.
        QCOMPARE(::read(reader, &byte, 1), ssize_t(0));
        ::close(reader);
    }

    void traceOfARealThrow_data()
    {
        QTest::addColumn<Thrower>("thrower");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("message");
        QTest::newRow("own error") << Thrower(throwOwnError) << "throwOwnError" << "Cannot open file «a.lng»";
        QTest::newRow("standard error") << Thrower(throwStandardError) << "throwStandardError" << "vector too long";
        // The message column is the own error's text, the standard error's what() text, or the
        // type name for a plain value.
        QTest::newRow("plain value") << Thrower(throwPlainValue) << "throwPlainValue" << "int";
    }
    void traceOfARealThrow()
    {
        QFETCH(Thrower, thrower);
        QFETCH(QString, function);
        QFETCH(QString, message);
        // Recording is on only while this object lives; noStackWhileTracingIsOff shows it is off
        // again afterwards.
        const ScopedStackTracing tracing;
        int line = 0;
        CaughtException caught;
        try {
            thrower(&line);
        } catch (...) {
            // CurrentException reads the exception in flight, so it must be called inside the
            // catch block.
            caught = CurrentException();
        }
        QCOMPARE(caught.Message, message);
        // At least the thrower, this slot and main must be there.
        QVERIFY(caught.Trace.size() >= 3);
        // The throwing function first, on its source line; the callers follow, outermost last.
        QVERIFY2(caught.Trace.first().startsWith(function + QLatin1Char('(')), qPrintable(caught.Trace.first()));
        QVERIFY2(caught.Trace.first().endsWith(QStringLiteral("(tst_errorlog.cpp:%1)").arg(line)),
                 qPrintable(caught.Trace.first()));
        // frameIndex gives -1 for a missing frame, and then test > 0 fails; entry > test proves
        // the innermost frames come first.
        const qsizetype test = frameIndex(caught.Trace, QStringLiteral("TestErrorLog::traceOfARealThrow()"));
        // The trailing blank matches main itself, written as "main (file:line)", and not a longer
        // name that begins with "main".
        const qsizetype entry = frameIndex(caught.Trace, QStringLiteral("main "));
        QVERIFY2(test > 0 && entry > test, qPrintable(caught.Trace.join('\n')));
        // No frame may fall back to a hexadecimal address in place of a name.
        for (const QString &frame : std::as_const(caught.Trace))
            QVERIFY2(!frame.contains(QStringLiteral("0x")), qPrintable(frame));
    }

    void nestedThrowsKeepTheirOwnStacks()
    {
        const ScopedStackTracing tracing;
        int line = 0;
        CaughtException outer;
        CaughtException inner;
        try {
            throwOwnError(&line);
        } catch (...) {
            try {
                // This throw happens while the outer exception is still being handled; each must
                // keep the stack of its own throw.
                throwStandardError(&line);
            } catch (...) {
                inner = CurrentException();
            }
            // Taken after the inner handler has ended, it must still give the outer exception's
            // stack, not the inner one's.
            outer = CurrentException();
        }
        // value(0) gives an empty string on an empty trace, so a missing stack fails the check
        // instead of crashing.
        QVERIFY(inner.Trace.value(0).startsWith(QStringLiteral("throwStandardError(")));
        QVERIFY(outer.Trace.value(0).startsWith(QStringLiteral("throwOwnError(")));
    }

    void noStackWhileTracingIsOff()
    {
        int line = 0;
        {
            const ScopedStackTracing tracing;
            try {
                throwOwnError(&line);
            } catch (...) {
                QVERIFY(!CurrentException().Trace.isEmpty());
            }
        }
        // Leaving the inner scope destroyed the ScopedStackTracing and turned recording off.
        QVERIFY(!StackTracing());
        // The next exception object may well lie where the last one did; it must not inherit
        // its stack.
        try {
            throwOwnError(&line);
        } catch (...) {
            const CaughtException caught = CurrentException();
            QCOMPARE(caught.Message, QStringLiteral("Cannot open file «a.lng»"));
            QVERIFY(caught.Trace.isEmpty());
        }
    }

    void splitWords_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("words");
        // Words break at blanks and control characters; double quotes keep blanks inside a word;
        // two quotes inside quotes give one quote; blanks alone give an empty list.
        QTest::newRow("blanks") << "Zelwin tools, version 5.1" << QStringList{"Zelwin", "tools,", "version", "5.1"};
        QTest::newRow("control characters") << "a\tb\r\n" << QStringList{"a", "b"};
        QTest::newRow("quoted") << "Zelwin \"5.0 beta\"" << QStringList{"Zelwin", "5.0 beta"};
        // The input reads "say ""hi""" x, so the quoted word becomes say "hi" and x follows.
        QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\" x" << QStringList{"say \"hi\"", "x"};
        QTest::newRow("nothing") << " \t " << QStringList();
    }
    void splitWords()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, words);
        QCOMPARE(SplitWords(line), words);
    }

    void toolsVersion_data()
    {
        QTest::addColumn<bool>("withDiz");
        QTest::addColumn<QByteArray>("diz");
        QTest::addColumn<QString>("expected");
        // With the file missing, a fixed text is returned instead of a version.
        QTest::newRow("no zelwin.diz") << false << QByteArray() << "Где zelwin.diz?";
        // Only the first line counts, and only its last word; the second line's 9.9 is ignored.
        QTest::newRow("last word of the first line")
            << true << QByteArray("Zelwin localization tools, version 5.2.1\nsecond line 9.9\n") << "5.2.1";
        // The UTF-8 byte-order mark is skipped, and the quoted last word keeps its inner blank.
        QTest::newRow("byte-order mark, quoted word") << true << QByteArray("\xEF\xBB\xBFZelwin \"5.0 beta\"\r\n") << "5.0 beta";
        // An empty file gives an empty string, not the missing-file text.
        QTest::newRow("empty file") << true << QByteArray() << "";
        // A blank first line gives an empty string even though the second line has words.
        QTest::newRow("blank first line") << true << QByteArray("   \nZelwin 5\n") << "";
    }
    void toolsVersion()
    {
        QFETCH(bool, withDiz);
        QFETCH(QByteArray, diz);
        QFETCH(QString, expected);
        // A fresh folder for each row, so no row sees a zelwin.diz written by another.
        QTemporaryDir folder;
        if (withDiz) {
            QFile file(folder.filePath(QStringLiteral("zelwin.diz")));
            // The QFile closes when the block ends, so the bytes are on disk before
            // ZelwinToolsVersion reads them.
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(diz);
        }
        // The folder is passed with its final separator; the second argument is used only when no
        // folder is given, as the next test shows.
        QCOMPARE(ZelwinToolsVersion(folder.path() + QLatin1Char('/'), QStringLiteral("Настройте папку")), expected);
    }
    void toolsVersionWithoutFolder()
    {
        QCOMPARE(ZelwinToolsVersion(QString(), QStringLiteral("Настройте папку")), QStringLiteral("Настройте папку"));
    }
};

// No window is needed here, so the tests run under a QCoreApplication.
QTEST_GUILESS_MAIN(TestErrorLog)
#include "tst_errorlog.moc"
