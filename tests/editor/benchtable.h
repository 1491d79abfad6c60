#pragma once

// The table the window benchmarks fill the grid with: Rows rows in sections of 100 (a section
// row "[TFormN]" starts each), every seventh row untranslated, every third with a previous
// translation. Columns: marker, name, program text, translation, previous translation.

#include <QList>
#include <QStringList>

inline QList<QStringList> GeneratedGridTable(int Rows)
{
    constexpr int RowsPerSection = 100;
    QList<QStringList> columns(5);
    for (QStringList &column : columns) {
        column.reserve(Rows + 1);
        column.append(QString());
    }
    for (int row = 1; row <= Rows; ++row) {
        const int section = row / RowsPerSection;
        const bool isSection = row % RowsPerSection == 1;
        columns[0].append(row % 7 == 0 ? QStringLiteral("!") : QString());
        columns[1].append(isSection ? QStringLiteral("[TForm%1]").arg(section)
                                    : QStringLiteral("Button%1.Caption").arg(row % RowsPerSection));
        columns[2].append(isSection ? QString() : QStringLiteral("Открыть файл проекта номер %1").arg(row));
        columns[3].append(isSection ? QString() : QStringLiteral("Open the project file number %1").arg(row));
        columns[4].append(isSection || row % 3 ? QString() : QStringLiteral("\u2021Open project file %1").arg(row));
    }
    return columns;
}
