#pragma once

#include "platform/redirectable.h"
#include "platform/stringtable.h"

#include <QList>
#include <QString>
#include <cstdint>

// A resource string: the module that holds it (nullptr for this program) and its identifier.
// An identifier of 65536 or more is the address of a literal UTF-8 text instead.
struct TResStringRec
{
    const void *Module;
    uintptr_t Identifier;
};

// Answers a resource string from the program's embedded string table. It is a real function
// with its own entry point so that the localizer runtime can redirect it; never inline it.
ZELWIN_REDIRECTABLE QString LoadResString(const TResStringRec *ResStringRec);

// The table lookup LoadResString answers with: the program's own text of Identifier, empty
// when the program has no such string. It never goes through LoadResString, so a redirection
// of that routine may call it; any thread may call it at any time.
QString ProgramResString(quint32 Identifier);

// The program's whole string table in stored order (identifier, unit, name, native text).
const QList<ResStringEntry> &ProgramStringTable();

// The text of a resource string, through LoadResString.
inline QString ResStr(const TResStringRec &rec) { return LoadResString(&rec); }
