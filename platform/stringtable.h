#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One resource string of a program: its identifier, the unit that declares it, its name and
// its native text. The qualified name is the unit with "." replaced by "_", "_", the name.
struct ResStringEntry
{
    quint32 Identifier = 0;
    QString Unit;
    QString Name;
    QString Text;

    QString QualifiedName() const;
};

// The string table as it is stored in the Zelwin resources: UTF-8, one entry per line,
// "identifier TAB unit TAB name TAB text", the text escaped with EscapeText.
QByteArray WriteStringTable(const QList<ResStringEntry> &entries);
// Reads a stored table; a malformed line makes the whole table invalid (ok = false) rather
// than silently dropping strings.
QList<ResStringEntry> ReadStringTable(const QByteArray &data, bool *ok = nullptr, QString *error = nullptr);

// Backslash escapes for \\ \" \r \n \t, so that a text stays on one line.
QString EscapeText(const QString &text);
// Reverses EscapeText; false on a dangling or unknown escape.
bool UnescapeText(QStringView escaped, QString *text);
