#pragma once

// Translate in context: a program started by the workbench with ZELWIN_LIVE_CHANNEL set talks
// to it over the socket that variable names. Entries the translator changes arrive at once and
// are shown as a switch of language files shows them (forms, tr() texts, resource strings),
// on top of the saved file, which is never written; when the channel closes, the program shows
// the saved file again. Ctrl+Alt+Shift+click on a text sends the workbench its identity.
// Without the variable nothing of this exists: no socket, no filter, no cost.

#include "langfile/LiveChannel.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class TLiveConnection;
class QWidget;

// The keys of a pick: a click of the left button with exactly these held.
inline constexpr Qt::KeyboardModifiers LivePickModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;

// The program's end of the channel.
class TLiveChannelClient : public QObject
{
    Q_OBJECT

public:
    // Shows File, the language file loaded at the start, with what arrives over Connection.
    TLiveChannelClient(TLiveConnection *Connection, const QString &File, QObject *Parent = nullptr);
    ~TLiveChannelClient() override;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void received(const TLiveMessage &Message);
    void show();
    void closed();

    QPointer<TLiveConnection> m_connection;
    QString m_file;
    // The workbench's entries by section and name, in the order they first came.
    QList<TLiveEntry> m_entries;
    QHash<QString, qsizetype> m_entryIndex;
    bool m_showPending = false;
    // The release of a pick's click goes nowhere either.
    bool m_swallowRelease = false;
};

// The tr() texts a shown text may have been made from with a number: tr() puts the number in
// place of every "%n" (and of "%Ln" in the locale's format), so each number of Shown in turn,
// once and at each of its places, is put back as "%n" or "%Ln". None when Shown has no number.
QStringList PluralSourcesOf(const QString &Shown);

// The text a click at Pos (in Widget's coordinates) picks, with the entries it may come from.
TLivePick LivePickAt(QWidget *Widget, const QPoint &Pos);

// Connects to the socket ZELWIN_LIVE_CHANNEL names, when it is set, once the application
// object exists; File is the language file the program has loaded.
void StartZelwinLiveChannel(const QString &File);
