#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// Reading and writing the files of a test.

// The bytes of a file; empty when it cannot be read.
QByteArray ReadFileBytes(const QString &Path);

// Writes Bytes as the file Path, making its folder first, and returns Path. A fixture that
// cannot be written ends the test program: every later check would be meaningless.
QString WriteFileBytes(const QString &Path, const QByteArray &Bytes);

// Every file below Dir, hidden ones included, with its bytes: to prove that nothing changed.
QHash<QString, QByteArray> FolderSnapshot(const QString &Dir);

// While it lives, files of this process may grow to at most Limit bytes, and a write past
// that fails with EFBIG instead of raising SIGXFSZ: a write that fails on any file system,
// without privileges.
class TFileSizeLimit
{
public:
    explicit TFileSizeLimit(unsigned long long Limit);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
    unsigned long long m_savedCurrent;
    void (*m_savedHandler)(int);
};
