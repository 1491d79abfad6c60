#pragma once

#include <QString>
#include <QStringList>

// The header the scanner writes with its default settings: humanized values, "\r" for CR,
// "\r\n" for CR LF, "\n" for LF.
QStringList HumanizedHeader();

// Writes a language file as the editor does (UTF-8 with byte-order mark): the signature,
// Header, then Body.
void WriteLang(const QString &Path, const QStringList &Body, const QStringList &Header = HumanizedHeader());

// The mark entry under this build's identifier.
QString MarkEntry();

// Puts the runtime in the state every test starts from: reports collected (error mode 4) in
// an empty list, automatic translation off, resource strings switched on, no language folder
// and no notifications.
void ResetRuntime();

// The first bytes of a routine's machine code.
QByteArray CodeBytes(const void *Routine, int Count);
