#pragma once

// Whole-file reading and writing for every file a user hands the program or the tools.
//
// Reading opens only regular files: a FIFO, a device or a socket is refused before a single
// byte is read (the file is opened without blocking and checked on the opened handle), and so
// is a file beyond a size limit that no real file of its kind reaches.
//
// Writing never leaves a half-written file in place of a good one: the bytes go to a
// temporary file beside the target, every write, the flush to the disk and the close are
// checked, and only then is the temporary file renamed over the target.
//
// Every failure carries the system's reason ("No space left on device", "Permission denied").

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QFile;

// The system's text for an errno value.
QString SystemErrorText(int Error);

// The reason a size check refuses a file: "It is larger than <limit> bytes".
QString FileTooLargeText(qint64 MaxSize);

// Opens Path read-only into File when it is a regular file of at most MaxSize bytes. On
// failure File stays closed and *Reason says why. File's own name is not set: report Path.
bool OpenRegularFile(QFile &File, const QString &Path, qint64 MaxSize, QString *Reason);

// All bytes of a regular file of at most MaxSize bytes (a file that grows beyond the limit
// while it is read is refused too). False with *Reason on failure.
bool ReadRegularFile(const QString &Path, qint64 MaxSize, QByteArray *Bytes, QString *Reason);

// Replaces the file at Path by Bytes: a temporary file in the same folder is written, synced
// and renamed over the target, then the folder is synced. A symbolic link stays a link: the
// file it leads to is replaced. An existing file keeps its permissions (and, where the system
// allows, its owner and group); a new one gets the default permissions. An existing file that
// is not writable, or that is no regular file, is refused as writing into it would be. On
// failure the temporary file is removed, the target is unchanged and *Reason says why.
bool WriteFileAtomically(const QString &Path, QByteArrayView Bytes, QString *Reason);
