#pragma once

// The merges of the translation table as first conceived: every row compared with every key
// line of the backup, and every section of the head file searched row by row. Kept for the
// tests and the benchmark, to hold the indexed merges to exactly the same cells and counts.

#include <QStringList>

QStringList RowByRowPreviousTranslations(const QStringList &names, const QStringList &translations,
                                         QStringList lines, int *count);
QStringList RowByRowProgramStrings(const QStringList &names, const QStringList &lines);
