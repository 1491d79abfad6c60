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
