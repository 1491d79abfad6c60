/*
 * Reads and writes the settings file through one walk over the key–field pairs in forEachValue, so
 * the reader and the writer visit the same keys in the same order. TSettingsReader fills each
 * field from the file, falls back to the key's default and clamps numbers into the key's range.
 * TAppSettings::Read then evens out the values that depend on each other. TSettingsWriter writes
 * every field back and prunes list entries past the ones it writes. The column-order and
 * window-size helpers stand apart from the file.
 */
#include "app/settings/AppSettings.h"

#include "platform/inifile.h"

#include <QSize>

#include <algorithm>

namespace {

// The N of a list key "PrefixN", 0 when the key is not one.
int listNumber(const TListSettingKeys &keys, const QString &key)
{
    const QLatin1String prefix(keys.Prefix);
    // The prefix matches in any case, so "projpath_3" counts as entry 3 just as "ProjPath_3" does.
    if (!key.startsWith(prefix, Qt::CaseInsensitive))
        return 0;
    const QString digits = key.mid(prefix.size());
    bool ok = false;
    const int n = digits.toInt(&ok);
    // The round trip turns down forms that toInt accepts: "03" parses to 3, but "3" differs from
    // "03", so the result is 0. "0" and negatives also give 0.
    return ok && n > 0 && QString::number(n) == digits ? n : 0;
}

QString listKey(const TListSettingKeys &keys, int number)
{
    return QLatin1String(keys.Prefix) + QString::number(number);
}

// Every stored value beside its key, in the order the file holds them. Settings is
// TAppSettings for reading and const TAppSettings for writing.
template <typename Settings, typename Visitor>
void forEachValue(Settings &s, Visitor &&visit)
{
    using namespace SettingKeys;
    visit(ShowHints, s.ShowHints);
    visit(ShiftGridUp, s.ShiftGridUp);
    visit(durationShowHints, s.durationShowHints);
    visit(WinPos, s.WinPos);
    visit(WinState, s.WinState);
    visit(Placement, s.Placement);
    visit(SkinName, s.SkinName);
    visit(Stylization, s.Stylization);
    visit(StdOutZelwinscan, s.StdOutZelwinscan);
    visit(StdOutZelwinMerge, s.StdOutZelwinMerge);
    visit(Locale, s.Locale);

    visit(ZELWIN, s.ZELWIN);

    visit(LeaveNotUsed, s.LeaveNotUsed);
    visit(RealLineWrapping, s.RealLineWrapping);

    visit(ColumnSequence, s.ColumnSequence);
    visit(HeightOpenMemo, s.HeightOpenMemo);
    visit(AutoScrollAfterLines, s.AutoScrollAfterLines);
    visit(HeightString, s.HeightString);
    visit(AutoMarkTranslated, s.AutoMarkTranslated);
    visit(TranslationChecks, s.TranslationChecks);
    visit(SelectAfterOpen, s.SelectAfterOpen);
    visit(MarkColorStyleLight, s.MarkColorStyleLight);
    for (size_t i = 0; i < Colors.size(); ++i)
        visit(Colors[i], s.Colors[i]);
    visit(Columns[0], s.Columns.Comp);
    visit(Columns[1], s.Columns.Sour);
    visit(Columns[2], s.Columns.Dest);
    visit(Columns[3], s.Columns.Old);

    for (size_t i = 0; i < FindColumns.size(); ++i)
        visit(FindColumns[i], s.FindColumns[i]);

    visit(LastProjectName, s.LastProjectName);
    visit(OpenLastProj, s.OpenLastProj);
    visit(memProj, s.memProj);
    // The list after its limit, which the reader needs first.
    visit(ProjPaths, s.ProjPaths, s.memProj);
}

// Has one call operator for each kind of key; forEachValue picks the overload by the key and field
// types. It holds references to the ini file and the program folder, so it lives only for the call
// in Read.
class TSettingsReader
{
public:
    TSettingsReader(const TIniFile &ini, const QString &appDir, const QSize &windowSize)
        : m_ini(ini), m_appDir(appDir), m_windowSize(windowSize)
    {
    }

    void operator()(const TSettingKey<bool> &key, bool &value) const
    {
        value = m_ini.ReadBool(QLatin1String(key.Section), QLatin1String(key.Name), key.Default);
    }
    void operator()(const TSettingKey<int> &key, int &value) const
    {
        // A stored 500 for HeightOpenMemo comes back as 368, and a missing key takes its default
        // of 96.
        value = std::clamp(m_ini.ReadInteger(QLatin1String(key.Section), QLatin1String(key.Name), key.Default), key.Min,
                           key.Max);
    }
    void operator()(const TSettingKey<double> &key, double &value) const
    {
        value = std::clamp(m_ini.ReadFloat(QLatin1String(key.Section), QLatin1String(key.Name), key.Default), key.Min,
                           key.Max);
    }
    void operator()(const TTextSettingKey &key, QString &value) const
    {
        // Only keys marked InProgramFolder get the program folder put in front of the default. A
        // value found in the file is taken exactly as stored.
        const QString fallback = (key.InProgramFolder ? m_appDir : QString()) + QLatin1String(key.Default);
        value = m_ini.ReadString(QLatin1String(key.Section), QLatin1String(key.Name), fallback);
    }
    void operator()(const TTextSettingKey &key, std::optional<QString> &value) const
    {
        QString text;
        (*this)(key, text);
        // Reading always sets the optional, possibly to an empty text, so a value that has been
        // read is written back.
        value = text;
    }
    void operator()(const TPlacementKeys &keys, QRect &value) const
    {
        const std::array<int, 4> defaults{0, 0, m_windowSize.width(), m_windowSize.height()};
        std::array<int, 4> corners{};
        for (size_t i = 0; i < corners.size(); ++i)
            corners[i] = m_ini.ReadInteger(QLatin1String(keys.Section), QLatin1String(keys.Names[i]), defaults[i]);
        // The file holds exclusive right and bottom corners, while QRect from two points is
        // inclusive. A default width of 800 gives right 799, which is still width 800.
        value = QRect(QPoint(corners[0], corners[1]), QPoint(corners[2] - 1, corners[3] - 1));
    }
    void operator()(const TCheckSwitchKeys &keys, TCheckKinds &value) const
    {
        const auto read = [&](const char *name, TCheckKinds fallback) {
            return TCheckKinds(std::clamp(m_ini.ReadInteger(QLatin1String(keys.Section), QLatin1String(name), int(fallback)),
                                          0, int(AllCheckKinds)));
        };
        // A file without KnownName counts as knowing the five kinds of KnownBeforeRecorded. Any
        // other kind in AllCheckKinds is then switched on, whatever the stored switches say.
        const TCheckKinds known = read(keys.KnownName, keys.KnownBeforeRecorded);
        value = read(keys.Name, keys.Default) | (AllCheckKinds & ~known);
    }
    void operator()(const TListSettingKeys &keys, QStringList &value, int limit) const
    {
        // Numbers 1 to limit are read. Empty or missing entries are skipped, so gaps close up, and
        // entries past the limit are ignored.
        for (int i = 1; i <= limit; ++i) {
            const QString item = m_ini.ReadString(QLatin1String(keys.Section), listKey(keys, i), QString());
            if (!item.isEmpty())
                value.append(item);
        }
    }

private:
    const TIniFile &m_ini;
    const QString &m_appDir;
    const QSize m_windowSize;
};

// Mirrors the reader overload for overload. It writes values as they are held, with no clamping.
class TSettingsWriter
{
public:
    explicit TSettingsWriter(TIniFile &ini) : m_ini(ini) {}

    void operator()(const TSettingKey<bool> &key, bool value) const
    {
        m_ini.WriteBool(QLatin1String(key.Section), QLatin1String(key.Name), value);
    }
    void operator()(const TSettingKey<int> &key, int value) const
    {
        m_ini.WriteInteger(QLatin1String(key.Section), QLatin1String(key.Name), value);
    }
    void operator()(const TSettingKey<double> &key, double value) const
    {
        m_ini.WriteFloat(QLatin1String(key.Section), QLatin1String(key.Name), value);
    }
    void operator()(const TTextSettingKey &key, const QString &value) const
    {
        m_ini.WriteString(QLatin1String(key.Section), QLatin1String(key.Name), value);
    }
    void operator()(const TTextSettingKey &key, const std::optional<QString> &value) const
    {
        if (value)
            (*this)(key, *value);
    }
    void operator()(const TPlacementKeys &keys, const QRect &value) const
    {
        // Adds 1 back, the inverse of the reader's subtraction, so a rectangle survives a write
        // and a read unchanged.
        const std::array<int, 4> corners{value.left(), value.top(), value.right() + 1, value.bottom() + 1};
        for (size_t i = 0; i < corners.size(); ++i)
            m_ini.WriteInteger(QLatin1String(keys.Section), QLatin1String(keys.Names[i]), corners[i]);
    }
    void operator()(const TCheckSwitchKeys &keys, TCheckKinds value) const
    {
        m_ini.WriteInteger(QLatin1String(keys.Section), QLatin1String(keys.Name), int(value));
        // Records every kind this code knows. On the next read the stored switches then decide
        // each of them, and none is forced on.
        m_ini.WriteInteger(QLatin1String(keys.Section), QLatin1String(keys.KnownName), int(AllCheckKinds));
    }
    void operator()(const TListSettingKeys &keys, const QStringList &value, int limit) const
    {
        const QLatin1String listSection(keys.Section);
        // With 25 paths and memProj 20, ProjPath_1 to ProjPath_20 are written.
        const int stored = int(qMin<qsizetype>(value.size(), limit));
        for (int i = 0; i < stored; ++i)
            m_ini.WriteString(listSection, listKey(keys, i + 1), value[i]);
        // Entries beyond the ones written would come back when the limit is raised, or across
        // a gap in the numbers; none of them belongs to the list any more.
        for (const QString &key : m_ini.ReadSection(listSection)) {
            // ProjPath_21 and higher are then removed. Keys that are not in the list's form give 0
            // from listNumber and stay.
            if (listNumber(keys, key) > stored)
                m_ini.DeleteKey(listSection, key);
        }
    }

private:
    TIniFile &m_ini;
};

} // namespace

std::array<int, 4> ColumnsFromSequence(int sequence)
{
    // 2134 splits into {2, 1, 3, 4}.
    const std::array<int, 4> columns{sequence / 1000, sequence % 1000 / 100, sequence % 100 / 10, sequence % 10};
    std::array<int, 4> sorted = columns;
    std::sort(sorted.begin(), sorted.end());
    // The range test is needed on top of the sort: for 12345 the division gives 12 as the first
    // digit, and negative values give negative digits.
    if (sequence < 1000 || sequence > 9999 || sorted != std::array<int, 4>{1, 2, 3, 4})
        return {1, 2, 3, 4};
    return columns;
}

int SequenceFromColumns(const std::array<int, 4> &columns)
{
    // Inverse of ColumnsFromSequence for a valid order: {2, 1, 3, 4} gives 2134.
    return columns[0] * 1000 + columns[1] * 100 + columns[2] * 10 + columns[3];
}

TAppSettings TAppSettings::Read(const TIniFile &ini, const QString &appDir, const QSize &windowSize)
{
    TAppSettings s;
    forEachValue(s, TSettingsReader(ini, appDir, windowSize));
    // Clamping has already raised anything below -1 to -1. This step also makes 0 mean "not
    // hidden".
    if (s.durationShowHints < 1)
        s.durationShowHints = -1;
    // An invalid sequence such as 1134 is stored back as 1234.
    s.ColumnSequence = SequenceFromColumns(ColumnsFromSequence(s.ColumnSequence));
    // The open cell is never lower than a row, matching the minimum the options page sets.
    s.HeightOpenMemo = qMax(s.HeightOpenMemo, s.HeightString);
    for (int &color : s.Colors)
        color &= 0xFFFFFF;
    return s;
}

void TAppSettings::Write(TIniFile &ini) const
{
    forEachValue(*this, TSettingsWriter(ini));
}

QRect PlacedOnScreens(const QRect &Window, const QList<QRect> &Screens)
{
    const QRect *nearest = nullptr;
    qint64 nearestDistance = 0;
    for (const QRect &screen : Screens) {
        // Any overlap at all with any screen keeps the window where it is.
        if (screen.intersects(Window))
            return Window;
        const QPoint d = screen.center() - Window.center();
        // The squares are taken in 64 bits so that far-off coordinates cannot overflow int.
        const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
        if (!nearest || distance < nearestDistance) {
            nearest = &screen;
            nearestDistance = distance;
        }
    }
    if (!nearest)
        return Window;
    // On a 1920×1080 screen at the origin, a window 2000 wide at x 3000 becomes 1920 wide. The
    // bound for its left is then 1919 − 1920 + 1 = 0, so it moves to x 0.
    QRect placed(Window.topLeft(), Window.size().boundedTo(nearest->size()));
    placed.moveLeft(qBound(nearest->left(), placed.left(), nearest->right() - placed.width() + 1));
    placed.moveTop(qBound(nearest->top(), placed.top(), nearest->bottom() - placed.height() + 1));
    return placed;
}

QSize FirstNormalSize(const QSize &Designed, const QSize &Minimum, const QSize &Available)
{
    // An empty available area gives no size to fit into, so the designed size stands.
    if (Available.isEmpty())
        return Designed;
    // A designed 1600×1000 on an available 1366×728 gives 1229×655, then raised to Minimum where
    // it is smaller.
    return Designed.boundedTo(Available * 9 / 10).expandedTo(Minimum);
}
