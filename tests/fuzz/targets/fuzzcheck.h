#pragma once

// What every fuzz target shares: a failed invariant aborts with its text, and inputs that a
// reader takes from a file are written to a scratch file of this process first.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

inline void Check(bool condition, const char *what)
{
    if (!condition) {
        fprintf(stderr, "fuzz target: invariant violated: %s\n", what);
        abort();
    }
}

// Check for two values, which are shown when they differ.
inline void CheckEqual(const QString &actual, const QString &expected, const char *what)
{
    if (actual != expected)
        fprintf(stderr, "fuzz target: got \"%s\", expected \"%s\"\n", qUtf8Printable(actual), qUtf8Printable(expected));
    Check(actual == expected, what);
}

// A scratch file named Name in a folder of this process, holding Bytes.
inline QString ScratchFile(const QString &Name, const QByteArray &Bytes)
{
    static const QString dir = [] {
        const QString shm = QStringLiteral("/dev/shm");
        const QString base = QDir(shm).exists() ? shm : QDir::tempPath();
        const QString path = base + QStringLiteral("/zelwin_fuzz.") + QString::number(getpid());
        QDir().mkpath(path);
        return path;
    }();
    const QString path = dir + QLatin1Char('/') + Name;
    QFile file(path);
    Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(Bytes) == Bytes.size(),
          "the scratch file can be written");
    return path;
}

inline QByteArray FileBytes(const QString &Path)
{
    QFile file(Path);
    Check(file.open(QIODevice::ReadOnly), "the written file can be read");
    return file.readAll();
}
