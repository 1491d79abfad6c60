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

#include <functional>

class QFile;

// The largest settings or project file the readers take; no real one comes near it.
inline constexpr qint64 MaxSettingsFileSize = qint64(64) << 20;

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

// ReadRegularFile for a file that may not be there yet (a list the program keeps beside a
// project): a missing file reads as no bytes. False with *Error, which names Path, on failure.
bool ReadFileIfPresent(const QString &Path, qint64 MaxSize, QByteArray *Bytes, QString *Error);

// What a write does with a symbolic link at the path it replaces.
enum class WriteTarget
{
    // A file the user named: a link is followed and the file it leads to is replaced, except
    // another user's link in a sticky folder that everyone may write to (the system's own rule
    // for such folders), which is refused.
    UsersFile,
    // A file the program makes on its own (a backup, an export, a head file): a link in its
    // place is replaced by the file; what the link leads to is never touched.
    OwnFile,
};

// The reason a write gives for another user's link in a shared sticky folder.
QString ForeignLinkText();

// Replaces the file at Path by Bytes: a temporary file in the same folder is written, synced
// and renamed over the target, then the folder is synced. Target says what becomes of a link.
// An existing file keeps its permissions (and, where the system allows, its owner and group);
// a new one gets those of PermissionsOf when that names a file, else the default permissions.
// An existing file that is not writable, or that is no regular file, is refused as writing
// into it would be. Temporary files of earlier writes of the same file that were cut short
// are removed first. On failure the temporary file is removed, the target is unchanged and
// *Reason says why.
bool WriteFileAtomically(const QString &Path, QByteArrayView Bytes, QString *Reason,
                         WriteTarget Target = WriteTarget::UsersFile, const QString &PermissionsOf = QString());

// Where a file made piece by piece goes: each piece in turn; false once the file could not
// take one (the writer then stops, and the write fails with the system's reason).
using ByteSink = std::function<bool(QByteArrayView)>;
// Makes a file's bytes piece by piece into the sink it is handed, so that a large file need
// not be held whole. An exception it throws ends the write, which changes nothing.
using ByteProducer = std::function<void(const ByteSink &)>;
// WriteFileAtomically for a file that Produce makes piece by piece into the temporary file.
bool WriteFileAtomically(const QString &Path, const ByteProducer &Produce, QString *Reason,
                         WriteTarget Target = WriteTarget::UsersFile, const QString &PermissionsOf = QString());

// Appends Bytes to the program's own file at Path (a log), creating it when it is missing. A
// link at Path is not followed, and a FIFO or a device is refused without waiting for it.
// False with *Reason on failure.
bool AppendToOwnFile(const QString &Path, QByteArrayView Bytes, QString *Reason);

// True when nothing is at Path: no entry, a link that leads nowhere, or a path through a
// folder that does not exist. A FIFO, a folder or a loop of links is something, and reading it
// says what it is.
bool FileIsMissing(const QString &Path);

// True when both paths lead to one file (links followed, hard links included).
bool IsSameFile(const QString &A, const QString &B);

// A long read says how far it got to whoever watches reads on its thread: a background job
// shows its progress by it, and stops a read it no longer needs by throwing from Read.
class TReadWatcher
{
public:
    // Watches the reads of the calling thread for its lifetime.
    TReadWatcher();
    virtual ~TReadWatcher();
    TReadWatcher(const TReadWatcher &) = delete;
    TReadWatcher &operator=(const TReadWatcher &) = delete;

    // Bytes more of a file were taken.
    virtual void Read(qint64 Bytes) = 0;

private:
    TReadWatcher *m_outer;
};

// Tells the watcher of the calling thread, if there is one, that Bytes more were taken.
void ReportBytesRead(qint64 Bytes);
