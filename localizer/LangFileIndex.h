#pragma once

// The index kept beside a large language file, so that a program does not read the file's
// tr() texts again at every start: the texts' table (TrTextTable.h) with the places of their
// sections in the file and the reports reading them made. It lives in the user's cache folder,
// named by the file's path, and is mapped, not read: a program's memory then grows with the
// texts it shows, not with the file.
//
// An index is used only for the very file it was made from (its size, modification time,
// inode, device and a checksum of its first bytes) and only when it is whole (a checksum of all
// it holds), of this layout and within its own bounds; any other is passed over and made anew.
// It is written with the one writer of files, beside and renamed: a program that maps an index
// keeps the one it mapped when another replaces it.

#include "localizer/TrTextTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What tells a language file's content without reading it all.
struct TLangFileStamp
{
    qint64 Size = 0;
    qint64 ModifiedNs = 0;
    quint64 Inode = 0;
    quint64 Device = 0;
    quint64 HeadChecksum = 0; // of its first bytes

    bool operator==(const TLangFileStamp &) const = default;
};
// The stamp of the regular file at Path; none when it cannot be had.
std::optional<TLangFileStamp> LangFileStampOf(const QString &Path);

// A report that reading the file made, kept to be made again.
struct TKeptReport
{
    qsizetype Line = 0;
    QString Text;

    bool operator==(const TKeptReport &) const = default;
};

// Consecutive tr() sections of the file: their bytes, their lines and the reports they gave.
struct TTrRun
{
    qint64 Begin = 0;        // the byte of the first section line
    qint64 End = 0;          // the byte after the run: the next section line's, or the file's end
    qsizetype LinesBefore = 0; // the lines of the file before the run
    qsizetype LinesAfter = 0;  // the number of the run's last line
    QList<TKeptReport> Reports;
};

// What an index says of its file besides the table of its tr() texts.
struct TLangFileIndex
{
    TLangFileStamp Stamp;
    // The lines of the file that state its value encoding (ValueEncoding::FromHeader).
    QStringList KeyLines;
    // In the order of the file.
    QList<TTrRun> Runs;
};

// The checksum an index keeps of its bytes after the header, a block at a time.
quint64 LangFileIndexChecksum(QByteArrayView AfterHeader);

// Where the index of the language file at Path lives: a file named by a hash of its absolute
// path in the folder "zelwin" of the user's cache folder.
QString LangFileIndexPath(const QString &Path);
// Writes Index and Table to IndexPath, making its folder (for the user alone) when it is
// missing. False with *Reason when it cannot be written; nothing else then changes.
bool WriteLangFileIndex(const QString &IndexPath, const TLangFileIndex &Index, const TTrTextTable &Table, QString *Reason);
// Reads the index at IndexPath into *Index and maps its table into *Table, when it is sound and
// was made from the file Stamp stamps; false, and neither changed, otherwise.
bool ReadLangFileIndex(const QString &IndexPath, const TLangFileStamp &Stamp, TLangFileIndex *Index, TTrTextTable *Table);
