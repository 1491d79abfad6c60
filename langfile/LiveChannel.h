#pragma once

// The messages between the workbench and a program it started: the workbench sends the entries
// of the translation that changed, so that the program shows them at once, and asks it to come
// forward; the program sends the identity of a text the user picked in it.
//
// A message on the wire: its length (4 bytes, big-endian, at most MaxLiveMessageSize), then the
// protocol version, the kind, and the kind's fields. A text is its length in bytes (4 bytes,
// big-endian) and its UTF-8. The reader takes nothing on trust: a length past the limit, a field
// that runs past its message, bytes left over, an unknown version or kind, and text that is not
// UTF-8 make the whole stream unreadable.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The variable that names the channel's socket to the program the workbench starts.
inline constexpr char LiveChannelVariable[] = "ZELWIN_LIVE_CHANNEL";

inline constexpr quint8 LiveProtocolVersion = 1;
// The largest message, length field excluded. The workbench splits longer lists of entries.
inline constexpr qsizetype MaxLiveMessageSize = qsizetype(1) << 20;

enum class TLiveKind : quint8 {
    Show = 1,  // workbench -> program: the language file to show, and entries that replace its own
    Raise = 2, // workbench -> program: bring a window forward
    Pick = 3,  // program -> workbench: the text the user picked
};

// One entry of a language file as the workbench's table holds it: the section's name without
// brackets, the entry's name with its version suffix, and its value as the file writes it.
struct TLiveEntry
{
    QString Section;
    QString Name;
    QString Value;
    bool Deleted = false; // the entry left the program; the program ignores it as in a file

    bool operator==(const TLiveEntry &) const = default;
};

// A text the user picked in the program: the text as the program shows it, and the entries it
// may come from, the likeliest first (a form's property, a tr() text, a resource string; the
// entry's name as the program knows it: a property path, a tr() key without plural form, a
// resource string's qualified name). None for a text that no entry can hold (typed by the
// user, made by code without tr()).
struct TPickedEntry
{
    QString Section;
    QString Name;

    bool operator==(const TPickedEntry &) const = default;
};

struct TLivePick
{
    QString Text;
    QList<TPickedEntry> Entries;

    bool operator==(const TLivePick &) const = default;
};

struct TLiveMessage
{
    TLiveKind Kind = TLiveKind::Raise;
    QString File; // Show: the language file the entries belong to
    QList<TLiveEntry> Entries;
    TLivePick Pick;
};

// The lines of a language file with Entries in force: an entry replaces the line of its section
// that has its name (marker prefix or not), or is added at the end of its section, and a section
// the file lacks is added at its end. A deleted entry is written with its prefix "(x)", which
// every reader passes over.
QStringList LinesWithLiveEntries(const QStringList &Lines, const QList<TLiveEntry> &Entries);

// Show messages for File with Entries, each within the size limit: none is split, and an
// entry too long for a message of its own is left out. At least one message, also for no entries.
QList<QByteArray> EncodeLiveShow(const QString &File, const QList<TLiveEntry> &Entries);
QByteArray EncodeLiveRaise();
QByteArray EncodeLivePick(const TLivePick &Pick);

// Cuts the byte stream of one connection into messages.
class TLiveReader
{
public:
    enum class TResult { Message, NeedMore, Malformed };

    void Append(const QByteArray &Bytes);
    // The next message when a whole one has arrived. After Malformed the stream cannot be
    // trusted any further: every later call answers Malformed.
    TResult Next(TLiveMessage *Message);
    // Bytes waiting for the rest of their message.
    qsizetype Pending() const { return m_buffer.size() - m_start; }

private:
    QByteArray m_buffer;
    qsizetype m_start = 0;
    bool m_broken = false;
};
