#include "app/settings/AppSettings.h"

#include "platform/inifile.h"

#include <QSize>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const QString App = QStringLiteral("APP");
const QString Dir = QStringLiteral("DIR");
const QString Util = QStringLiteral("UTIL");
const QString Grid = QStringLiteral("GRID");
const QString Find = QStringLiteral("FIND");
const QString Proj = QStringLiteral("PROJ");
const QString ProjPathKey = QStringLiteral("ProjPath_");

constexpr int MemProjMin = 5;
// The kinds of check that settings files written without "TranslationChecksKnown" knew.
constexpr unsigned FirstCheckKinds =
    CheckAccelerators | CheckPlaceholders | CheckSpaces | CheckLineBreaks | CheckPunctuation;
constexpr int MemProjMax = 50;
// A hint duration in seconds must still fit as milliseconds.
constexpr int HintSecondsMax = INT_MAX / 1000;

int readBounded(const TIniFile &ini, const QString &section, const QString &key, int defaultValue, int low, int high)
{
    return std::clamp(ini.ReadInteger(section, key, defaultValue), low, high);
}

double readPercent(const TIniFile &ini, const QString &key)
{
    return std::clamp(ini.ReadFloat(Grid, key, 0), 0.0, 100.0);
}

// The N of a "ProjPath_N" key, 0 when the key is not one.
int projPathNumber(const QString &key)
{
    if (!key.startsWith(ProjPathKey, Qt::CaseInsensitive))
        return 0;
    const QString digits = key.mid(ProjPathKey.size());
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok && n > 0 && QString::number(n) == digits ? n : 0;
}

} // namespace

const std::array<const char *, 8> TAppSettings::ColorKeys{
    "MarkColorTr", "MarkColorNo", "MarkColorDel", "TextColorNo",
    "MarkColorTrDark", "MarkColorNoDark", "MarkColorDelDark", "TextColorNoDark"};

const std::array<int, 8> TAppSettings::DefaultColors{
    0xC8FFC8, 0xC8C8FF, 0xFFAAAA, 0x000000, 0x008000, 0x000080, 0x800000, 0xFFFFFF};

std::array<int, 4> ColumnsFromSequence(int sequence)
{
    const std::array<int, 4> columns{sequence / 1000, sequence % 1000 / 100, sequence % 100 / 10, sequence % 10};
    std::array<int, 4> sorted = columns;
    std::sort(sorted.begin(), sorted.end());
    if (sequence < 1000 || sequence > 9999 || sorted != std::array<int, 4>{1, 2, 3, 4})
        return {1, 2, 3, 4};
    return columns;
}

int SequenceFromColumns(const std::array<int, 4> &columns)
{
    return columns[0] * 1000 + columns[1] * 100 + columns[2] * 10 + columns[3];
}

TAppSettings TAppSettings::Read(const TIniFile &ini, const QString &appDir, const QSize &windowSize)
{
    TAppSettings s;
    s.ShowHints = ini.ReadBool(App, QStringLiteral("ShowHints"), true);
    s.ShiftGridUp = ini.ReadBool(App, QStringLiteral("ShiftGridUp"), true);
    s.durationShowHints = ini.ReadInteger(App, QStringLiteral("durationShowHints"), -1);
    if (s.durationShowHints < 1)
        s.durationShowHints = -1;
    s.durationShowHints = qMin(s.durationShowHints, HintSecondsMax);
    s.WinPos = ini.ReadBool(App, QStringLiteral("WinPos"), true);
    s.WinState = readBounded(ini, App, QStringLiteral("WinState"), swMaximized, swCentred, swMaximized);
    const int left = ini.ReadInteger(App, QStringLiteral("Placement_TL_X"), 0);
    const int top = ini.ReadInteger(App, QStringLiteral("Placement_TL_Y"), 0);
    const int right = ini.ReadInteger(App, QStringLiteral("Placement_BR_X"), windowSize.width());
    const int bottom = ini.ReadInteger(App, QStringLiteral("Placement_BR_Y"), windowSize.height());
    s.Placement = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    s.SkinName = ini.ReadString(App, QStringLiteral("SkinName"), s.SkinName);
    s.Stylization = ini.ReadBool(App, QStringLiteral("Stylization"), true);
    s.StdOutZelwinscan = ini.ReadBool(App, QStringLiteral("StdOutZelwinscan"), false);
    s.StdOutZelwinMerge = ini.ReadBool(App, QStringLiteral("StdOutZelwinMerge"), false);
    s.Locale = ini.ReadInteger(App, QStringLiteral("Locale"), 0);

    s.ZELWIN = ini.ReadString(Dir, QStringLiteral("ZELWIN"), appDir + QStringLiteral("zelwin5/"));

    s.LeaveNotUsed = ini.ReadBool(Util, QStringLiteral("LeaveNotUsed"), false);
    s.RealLineWrapping = ini.ReadBool(Util, QStringLiteral("RealLineWrapping"), true);

    s.ColumnSequence = SequenceFromColumns(ColumnsFromSequence(ini.ReadInteger(Grid, QStringLiteral("ColumnSequence"), 1234)));
    s.HeightOpenMemo = readBounded(ini, Grid, QStringLiteral("HeightOpenMemo"), 96, 48, 368);
    s.AutoScrollAfterLines = readBounded(ini, Grid, QStringLiteral("AutoScrollAfterLines"), 2, 0, 10);
    s.HeightString = readBounded(ini, Grid, QStringLiteral("HeightString"), 48, 24, 184);
    s.HeightOpenMemo = qMax(s.HeightOpenMemo, s.HeightString);
    s.AutoMarkTranslated = ini.ReadBool(Grid, QStringLiteral("AutoMarkTranslated"), true);
    // A kind of check newer than the file is on: the file's switches say nothing about it.
    const unsigned knownChecks = unsigned(readBounded(ini, Grid, QStringLiteral("TranslationChecksKnown"),
                                                      int(FirstCheckKinds), 0, int(AllCheckKinds)));
    s.TranslationChecks = unsigned(readBounded(ini, Grid, QStringLiteral("TranslationChecks"), int(AllCheckKinds), 0,
                                               int(AllCheckKinds)))
                          | (AllCheckKinds & ~knownChecks);
    s.SelectAfterOpen = ini.ReadBool(Grid, QStringLiteral("SelectAfterOpen"), true);
    s.MarkColorStyleLight = ini.ReadBool(Grid, QStringLiteral("MarkColorStyleLight"), false);
    for (size_t i = 0; i < ColorKeys.size(); ++i)
        s.Colors[i] = ini.ReadInteger(Grid, QLatin1String(ColorKeys[i]), DefaultColors[i]) & 0xFFFFFF;
    s.Columns = {readPercent(ini, QStringLiteral("Comp")), readPercent(ini, QStringLiteral("Sour")),
                 readPercent(ini, QStringLiteral("Dest")), readPercent(ini, QStringLiteral("Old"))};

    for (int i = 0; i < 4; ++i)
        s.FindColumns[i] = ini.ReadBool(Find, QStringLiteral("Col%1").arg(i + 1), true);

    s.memProj = readBounded(ini, Proj, QStringLiteral("memProj"), 20, MemProjMin, MemProjMax);
    for (int i = 1; i <= s.memProj; ++i) {
        const QString path = ini.ReadString(Proj, ProjPathKey + QString::number(i), QString());
        if (!path.isEmpty())
            s.ProjPaths.append(path);
    }
    s.OpenLastProj = ini.ReadBool(Proj, QStringLiteral("OpenLastProj"), true);
    s.LastProjectName = ini.ReadString(Proj, QStringLiteral("LastProjectName"), QString());
    return s;
}

void TAppSettings::Write(TIniFile &ini) const
{
    ini.WriteBool(App, QStringLiteral("ShowHints"), ShowHints);
    ini.WriteBool(App, QStringLiteral("ShiftGridUp"), ShiftGridUp);
    ini.WriteInteger(App, QStringLiteral("durationShowHints"), durationShowHints);
    ini.WriteBool(App, QStringLiteral("WinPos"), WinPos);
    ini.WriteInteger(App, QStringLiteral("WinState"), WinState);
    ini.WriteInteger(App, QStringLiteral("Placement_TL_X"), Placement.left());
    ini.WriteInteger(App, QStringLiteral("Placement_TL_Y"), Placement.top());
    ini.WriteInteger(App, QStringLiteral("Placement_BR_X"), Placement.right() + 1);
    ini.WriteInteger(App, QStringLiteral("Placement_BR_Y"), Placement.bottom() + 1);
    ini.WriteString(App, QStringLiteral("SkinName"), SkinName);
    ini.WriteBool(App, QStringLiteral("Stylization"), Stylization);
    ini.WriteBool(App, QStringLiteral("StdOutZelwinscan"), StdOutZelwinscan);
    ini.WriteBool(App, QStringLiteral("StdOutZelwinMerge"), StdOutZelwinMerge);
    ini.WriteInteger(App, QStringLiteral("Locale"), Locale);

    ini.WriteString(Dir, QStringLiteral("ZELWIN"), ZELWIN);

    ini.WriteBool(Util, QStringLiteral("LeaveNotUsed"), LeaveNotUsed);
    ini.WriteBool(Util, QStringLiteral("RealLineWrapping"), RealLineWrapping);

    ini.WriteInteger(Grid, QStringLiteral("ColumnSequence"), ColumnSequence);
    ini.WriteInteger(Grid, QStringLiteral("HeightOpenMemo"), HeightOpenMemo);
    ini.WriteInteger(Grid, QStringLiteral("AutoScrollAfterLines"), AutoScrollAfterLines);
    ini.WriteInteger(Grid, QStringLiteral("HeightString"), HeightString);
    ini.WriteBool(Grid, QStringLiteral("AutoMarkTranslated"), AutoMarkTranslated);
    ini.WriteInteger(Grid, QStringLiteral("TranslationChecks"), int(TranslationChecks));
    ini.WriteInteger(Grid, QStringLiteral("TranslationChecksKnown"), int(AllCheckKinds));
    ini.WriteBool(Grid, QStringLiteral("SelectAfterOpen"), SelectAfterOpen);
    ini.WriteBool(Grid, QStringLiteral("MarkColorStyleLight"), MarkColorStyleLight);
    for (size_t i = 0; i < ColorKeys.size(); ++i)
        ini.WriteInteger(Grid, QLatin1String(ColorKeys[i]), Colors[i]);
    ini.WriteFloat(Grid, QStringLiteral("Comp"), Columns.Comp);
    ini.WriteFloat(Grid, QStringLiteral("Sour"), Columns.Sour);
    ini.WriteFloat(Grid, QStringLiteral("Dest"), Columns.Dest);
    ini.WriteFloat(Grid, QStringLiteral("Old"), Columns.Old);

    for (int i = 0; i < 4; ++i)
        ini.WriteBool(Find, QStringLiteral("Col%1").arg(i + 1), FindColumns[i]);

    if (LastProjectName)
        ini.WriteString(Proj, QStringLiteral("LastProjectName"), *LastProjectName);
    ini.WriteBool(Proj, QStringLiteral("OpenLastProj"), OpenLastProj);
    ini.WriteInteger(Proj, QStringLiteral("memProj"), memProj);
    const int stored = int(qMin<qsizetype>(ProjPaths.size(), memProj));
    for (int i = 0; i < stored; ++i)
        ini.WriteString(Proj, ProjPathKey + QString::number(i + 1), ProjPaths[i]);
    // Entries beyond the ones written would come back when the limit is raised, or across
    // a gap in the numbers; none of them belongs to the list any more.
    for (const QString &key : ini.ReadSection(Proj)) {
        if (projPathNumber(key) > stored)
            ini.DeleteKey(Proj, key);
    }
}

QRect PlacedOnScreens(const QRect &Window, const QList<QRect> &Screens)
{
    const QRect *nearest = nullptr;
    qint64 nearestDistance = 0;
    for (const QRect &screen : Screens) {
        if (screen.intersects(Window))
            return Window;
        const QPoint d = screen.center() - Window.center();
        const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
        if (!nearest || distance < nearestDistance) {
            nearest = &screen;
            nearestDistance = distance;
        }
    }
    if (!nearest)
        return Window;
    QRect placed(Window.topLeft(), Window.size().boundedTo(nearest->size()));
    placed.moveLeft(qBound(nearest->left(), placed.left(), nearest->right() - placed.width() + 1));
    placed.moveTop(qBound(nearest->top(), placed.top(), nearest->bottom() - placed.height() + 1));
    return placed;
}
