#pragma once

#include "editor/translationchecks.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <climits>
#include <limits>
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

// The size a window opens with before any placement is stored: Designed, kept within nine
// tenths of the screen's available area (room for the frame and a panel), so that restoring
// the maximized window at the first start does not run off the screen; never below Minimum.
QSize FirstNormalSize(const QSize &Designed, const QSize &Minimum, const QSize &Available);

// One stored value: its section and key in the file, its default and, for a number, the
// range a value read is brought into.
template <typename T>
struct TSettingKey
{
    const char *Section;
    const char *Name;
    T Default;
    T Min = std::numeric_limits<T>::lowest();
    T Max = std::numeric_limits<T>::max();
};

// A text; the tool folder's default is relative to the program's folder.
struct TTextSettingKey
{
    const char *Section;
    const char *Name;
    const char *Default;
    bool InProgramFolder = false;
};

// A window rectangle as its top-left and exclusive bottom-right corners; the default is the
// window's designed size at the origin.
struct TPlacementKeys
{
    const char *Section;
    std::array<const char *, 4> Names; // left, top, right, bottom
};

// The switches of the kinds of check, and the kinds the writing version knew: a kind newer
// than the file is on, as the file's switches say nothing about it.
struct TCheckSwitchKeys
{
    const char *Section;
    const char *Name;
    const char *KnownName;
    TCheckKinds Default;
    TCheckKinds KnownBeforeRecorded; // what a file without KnownName knew
};

// A list stored as numbered keys Prefix1, Prefix2, ...
struct TListSettingKeys
{
    const char *Section;
    const char *Prefix;
};

template <typename T, size_t N>
constexpr std::array<T, N> DefaultsOf(const std::array<TSettingKey<T>, N> &keys)
{
    std::array<T, N> values{};
    for (size_t i = 0; i < N; ++i)
        values[i] = keys[i].Default;
    return values;
}

// Every key of the settings file: the reader, the writer, the defaults of TAppSettings and
// the bounds of the options page come from here.
namespace SettingKeys {
inline constexpr TSettingKey<bool> ShowHints{"APP", "ShowHints", true};
inline constexpr TSettingKey<bool> ShiftGridUp{"APP", "ShiftGridUp", true};
// Seconds, -1 (and anything below 1): hints are not hidden. The most still fits as milliseconds.
inline constexpr TSettingKey<int> durationShowHints{"APP", "durationShowHints", -1, -1, INT_MAX / 1000};
inline constexpr TSettingKey<bool> WinPos{"APP", "WinPos", true};
inline constexpr TSettingKey<int> WinState{"APP", "WinState", swMaximized, swCentred, swMaximized};
inline constexpr TPlacementKeys Placement{"APP", {"Placement_TL_X", "Placement_TL_Y", "Placement_BR_X", "Placement_BR_Y"}};
inline constexpr TTextSettingKey SkinName{"APP", "SkinName", "Cold"};
inline constexpr TSettingKey<bool> Stylization{"APP", "Stylization", true};
inline constexpr TSettingKey<bool> StdOutZelwinscan{"APP", "StdOutZelwinscan", false};
inline constexpr TSettingKey<bool> StdOutZelwinMerge{"APP", "StdOutZelwinMerge", false};
// 0 automatic, 1049 Russian, 1033 English.
inline constexpr TSettingKey<int> Locale{"APP", "Locale", 0};
inline constexpr TTextSettingKey ZELWIN{"DIR", "ZELWIN", "zelwin5/", true};
inline constexpr TSettingKey<bool> LeaveNotUsed{"UTIL", "LeaveNotUsed", false};
inline constexpr TSettingKey<bool> RealLineWrapping{"UTIL", "RealLineWrapping", true};
inline constexpr TSettingKey<int> ColumnSequence{"GRID", "ColumnSequence", 1234};
inline constexpr TSettingKey<int> HeightOpenMemo{"GRID", "HeightOpenMemo", 96, 48, 368};
inline constexpr TSettingKey<int> AutoScrollAfterLines{"GRID", "AutoScrollAfterLines", 2, 0, 10};
inline constexpr TSettingKey<int> HeightString{"GRID", "HeightString", 48, 24, 184};
inline constexpr TSettingKey<bool> AutoMarkTranslated{"GRID", "AutoMarkTranslated", true};
inline constexpr TCheckSwitchKeys TranslationChecks{
    "GRID", "TranslationChecks", "TranslationChecksKnown", AllCheckKinds,
    CheckAccelerators | CheckPlaceholders | CheckSpaces | CheckLineBreaks | CheckPunctuation};
inline constexpr TSettingKey<bool> SelectAfterOpen{"GRID", "SelectAfterOpen", true};
inline constexpr TSettingKey<bool> MarkColorStyleLight{"GRID", "MarkColorStyleLight", false};
// In the order of the colour selectors, light set then dark set; 0xRRGGBB.
inline constexpr std::array<TSettingKey<int>, 8> Colors{{{"GRID", "MarkColorTr", 0xC8FFC8},
                                                          {"GRID", "MarkColorNo", 0xC8C8FF},
                                                          {"GRID", "MarkColorDel", 0xFFAAAA},
                                                          {"GRID", "TextColorNo", 0x000000},
                                                          {"GRID", "MarkColorTrDark", 0x008000},
                                                          {"GRID", "MarkColorNoDark", 0x000080},
                                                          {"GRID", "MarkColorDelDark", 0x800000},
                                                          {"GRID", "TextColorNoDark", 0xFFFFFF}}};
// The four grid columns' widths in percent; all 0: default widths.
inline constexpr std::array<TSettingKey<double>, 4> Columns{{{"GRID", "Comp", 0, 0, 100},
                                                             {"GRID", "Sour", 0, 0, 100},
                                                             {"GRID", "Dest", 0, 0, 100},
                                                             {"GRID", "Old", 0, 0, 100}}};
inline constexpr std::array<TSettingKey<bool>, 4> FindColumns{
    {{"FIND", "Col1", true}, {"FIND", "Col2", true}, {"FIND", "Col3", true}, {"FIND", "Col4", true}}};
inline constexpr TTextSettingKey LastProjectName{"PROJ", "LastProjectName", ""};
inline constexpr TSettingKey<bool> OpenLastProj{"PROJ", "OpenLastProj", true};
inline constexpr TSettingKey<int> memProj{"PROJ", "memProj", 20, 5, 50};
inline constexpr TListSettingKeys ProjPaths{"PROJ", "ProjPath_"};
} // namespace SettingKeys

struct TAppSettings
{
    static constexpr std::array<int, 8> DefaultColors = DefaultsOf(SettingKeys::Colors);

    // APP
    bool ShowHints = SettingKeys::ShowHints.Default;
    bool ShiftGridUp = SettingKeys::ShiftGridUp.Default;
    int durationShowHints = SettingKeys::durationShowHints.Default;
    bool WinPos = SettingKeys::WinPos.Default;
    int WinState = SettingKeys::WinState.Default;
    QRect Placement;              // the normal rectangle, right and bottom exclusive
    QString SkinName = QLatin1String(SettingKeys::SkinName.Default);
    bool Stylization = SettingKeys::Stylization.Default;
    bool StdOutZelwinscan = SettingKeys::StdOutZelwinscan.Default;
    bool StdOutZelwinMerge = SettingKeys::StdOutZelwinMerge.Default;
    int Locale = SettingKeys::Locale.Default;
    // DIR
    QString ZELWIN;               // the tool folder
    // UTIL
    bool LeaveNotUsed = SettingKeys::LeaveNotUsed.Default;
    bool RealLineWrapping = SettingKeys::RealLineWrapping.Default;
    // GRID
    int ColumnSequence = SettingKeys::ColumnSequence.Default;
    int HeightOpenMemo = SettingKeys::HeightOpenMemo.Default;
    int AutoScrollAfterLines = SettingKeys::AutoScrollAfterLines.Default;
    int HeightString = SettingKeys::HeightString.Default;
    bool AutoMarkTranslated = SettingKeys::AutoMarkTranslated.Default;
    // The kinds of checks of translated rows that are on, one bit each.
    TCheckKinds TranslationChecks = SettingKeys::TranslationChecks.Default;
    bool SelectAfterOpen = SettingKeys::SelectAfterOpen.Default;
    bool MarkColorStyleLight = SettingKeys::MarkColorStyleLight.Default;
    std::array<int, 8> Colors = DefaultColors;
    TColumnPercents Columns{SettingKeys::Columns[0].Default, SettingKeys::Columns[1].Default,
                            SettingKeys::Columns[2].Default, SettingKeys::Columns[3].Default};
    // FIND
    std::array<bool, 4> FindColumns = DefaultsOf(SettingKeys::FindColumns);
    // PROJ
    std::optional<QString> LastProjectName; // not written when unset
    bool OpenLastProj = SettingKeys::OpenLastProj.Default;
    int memProj = SettingKeys::memProj.Default;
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
