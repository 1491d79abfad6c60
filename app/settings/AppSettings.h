#pragma once

#include "editor/translationchecks.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class TIniFile;

// The application settings file "zelwingdi.ini" in the service folder: the user's
// preferences between runs. Reading gives every value its default when it is missing or
// does not parse, and brings a value outside its range to the nearest bound.

// Show commands of the window placement.
enum TShowCommand { swCentred = 0, swNormal = 1, swMinimized = 2, swMaximized = 3 };

// Widths of the four grid columns in percent of the grid's width; all 0: default widths.
struct TColumnPercents
{
    double Comp = 0;
    double Sour = 0;
    double Dest = 0;
    double Old = 0;

    bool operator==(const TColumnPercents &) const = default;
};

// Window: a stored window rectangle; Screens: the available area of every screen. A window
// that shows at least a corner on some screen stays where it is; one that lies off every
// screen (a monitor unplugged since) is moved onto the nearest, and made smaller where it
// does not fit there. No screens: Window as it is.
QRect PlacedOnScreens(const QRect &Window, const QList<QRect> &Screens);

struct TAppSettings
{
    // The colour keys in the order of the colour selectors, light set then dark set.
    static const std::array<const char *, 8> ColorKeys;
    static const std::array<int, 8> DefaultColors;

    // APP
    bool ShowHints = true;
    bool ShiftGridUp = true;
    int durationShowHints = -1;   // seconds; -1: hints are not hidden
    bool WinPos = true;
    int WinState = swMaximized;
    QRect Placement;              // the normal rectangle, right and bottom exclusive
    QString SkinName = QStringLiteral("Cold");
    bool Stylization = true;
    bool StdOutZelwinscan = false;
    bool StdOutZelwinMerge = false;
    int Locale = 0;               // 0 automatic, 1049 Russian, 1033 English
    // DIR
    QString ZELWIN;               // the tool folder
    // UTIL
    bool LeaveNotUsed = false;
    bool RealLineWrapping = true;
    // GRID
    int ColumnSequence = 1234;
    int HeightOpenMemo = 96;
    int AutoScrollAfterLines = 2;
    int HeightString = 48;
    bool AutoMarkTranslated = true;
    // The kinds of checks of translated rows that are on, one bit each; all by default.
    unsigned TranslationChecks = AllCheckKinds;
    bool SelectAfterOpen = true;
    bool MarkColorStyleLight = false;
    std::array<int, 8> Colors = DefaultColors;
    TColumnPercents Columns;
    // FIND
    std::array<bool, 4> FindColumns{true, true, true, true};
    // PROJ
    std::optional<QString> LastProjectName; // not written when unset
    bool OpenLastProj = true;
    int memProj = 20;
    QStringList ProjPaths;        // the recent list, top first

    bool operator==(const TAppSettings &) const = default;

    // AppDir gives the default tool folder, WindowSize the default normal rectangle.
    static TAppSettings Read(const TIniFile &ini, const QString &appDir, const QSize &windowSize);
    // Writes every key; the recent list is written up to memProj entries, and entries left
    // from a longer list are removed.
    void Write(TIniFile &ini) const;
};

// ColumnSequence as the four grid columns of the string properties, the string in the
// program, the translation and the previous translation. A value that is not a permutation
// of 1-4 in four digits gives the default order 1234.
std::array<int, 4> ColumnsFromSequence(int sequence);
int SequenceFromColumns(const std::array<int, 4> &columns);
