#pragma once

#include <QStringList>

// Three-way merge of head or language files, as git's merge driver asks for it: two branches
// changed one file that both had as a common base.

struct ThreeWayReport
{
    int Entries = 0;      // entries of the merged file
    int FromTheirs = 0;   // entries that only their branch changed, taken as theirs
    int AddedByTheirs = 0;
    int RemovedByTheirs = 0;
    QStringList Conflicts; // one line per entry both branches changed differently
};

// The merged lines of Ours and Theirs with Base as their common ancestor (empty when there is
// none). Every file is given as its lines, the signature line first.
// - The header (the lines before the first section) never conflicts: a key line that only
//   their branch changed, added or removed is taken from theirs, any other stays as ours.
// - Entries are matched by their section and name (a resource string by its qualified name),
//   whatever their marker, version suffix or place. An entry that one branch changed is taken
//   as that branch has it, the same change on both once; an entry one branch added is added,
//   after the entry it follows there; one that a branch removed and the other left as it was
//   is removed.
// - Where both branches changed an entry differently, ours stays, marked "(!)", with theirs on
//   a comment line before it ("; theirs: <line>"); where one removed an entry the other changed,
//   the changed entry stays, marked "(!)", with a comment that the other branch removed it.
//   Each is reported in Conflicts.
// - Lines that are no entries (comments, empty lines) stay as ours has them.
QStringList MergeThreeWay(const QStringList &Base, const QStringList &Ours, const QStringList &Theirs, ThreeWayReport *Report);

// The comment line that stands before an entry of ours that their branch changed otherwise.
inline const QString TheirsCommentPrefix = QStringLiteral("; theirs: ");
