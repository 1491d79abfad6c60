/*
 * Reads and writes a project's settings as INI keys in the DIR, LNG and GRID sections. Paths
 * relative to the project file's folder become absolute on reading and relative again on writing.
 * Language names come from numbered "Translate_N" and "TranslateChk_N" key pairs below Count.
 * Reading keeps only bare ".lng" names, in number order, and writing renumbers them from zero.
 * TNativeLanguageChoice holds the native-language file by name, so Select finds it in any rebuilt
 * list.
 */
#include "project/ProjectFile.h"

#include "langfile/FileNames.h"
#include "platform/inifile.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString SectionDir = QStringLiteral("DIR");
const QString SectionLng = QStringLiteral("LNG");
const QString SectionGrid = QStringLiteral("GRID");
const QString NameKey = QStringLiteral("Translate_");
const QString CheckKey = QStringLiteral("TranslateChk_");

// The numbers N below Count of the "Translate_N" keys the section holds, in ascending order:
// the names are read in the order of their numbers, and a Count far beyond the names in the
// file, or a single key with a huge number, costs no more than the keys that are there.
QList<int> NameKeyNumbers(const TIniFile &ini, int count)
{
    QList<int> numbers;
    for (const QString &key : ini.ReadSection(SectionLng)) {
        if (!key.startsWith(NameKey, Qt::CaseInsensitive))
            continue;
        const QString digits = key.mid(NameKey.size());
        bool ok = false;
        const int n = digits.toInt(&ok);
        // The round trip through QString::number keeps only the plain decimal form. With Count 3,
        // the keys "Translate_2", "Translate_0", "Translate_07" and "Translate_5" give 0 and 2:
        // "07" is not how 7 is written, and 5 is not below 3.
        if (ok && n >= 0 && n < count && QString::number(n) == digits)
            numbers.append(n);
    }
    // Sorting and dropping repeats gives each number once, even when two keys differ only in the
    // letter case of the prefix, which the case-insensitive match accepts.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// The folder of the project file, ending with PathDelim.
QString ProjectFolder(const QString &fileName)
{
    return IncludeTrailingPathDelimiter(QFileInfo(fileName).absolutePath());
}

} // namespace

QString PathFromProject(const QString &stored, const QString &projectFolder)
{
    if (stored.isEmpty() || QDir::isAbsolutePath(stored))
        return stored;
    // cleanPath resolves "." and ".." but drops a trailing delimiter, which the next line restores
    // for folders: "lang/" in "/home/p/" gives "/home/p/lang/".
    const QString resolved = QDir::cleanPath(projectFolder + stored);
    return stored.endsWith(PathDelim) ? IncludeTrailingPathDelimiter(resolved) : resolved;
}

QString PathForProject(const QString &path, const QString &projectFolder)
{
    if (!QDir::isAbsolutePath(path))
        return path;
    const bool folder = path.endsWith(PathDelim);
    const QString clean = QDir::cleanPath(path) + (folder ? QString(PathDelim) : QString());
    // projectFolder ends with the delimiter, so "/home/pq/lang" is not taken as lying in
    // "/home/p/". The comparison is case-sensitive.
    if (!clean.startsWith(projectFolder))
        return path;
    const QString below = clean.mid(projectFolder.size());
    // The project's own folder: "./" keeps it apart from an empty value, which means "none".
    return below.isEmpty() ? QStringLiteral(".") + PathDelim : below;
}

TProjectSettings ReadProjectFile(const QString &fileName, const QString &appDir)
{
    const TIniFile ini(fileName);
    const QString folder = ProjectFolder(fileName);
    TProjectSettings s;
    s.Loc = PathFromProject(ini.ReadString(SectionDir, QStringLiteral("Loc"), appDir), folder);
    // The default is compared after resolving, so a stored relative Loc that resolves to AppDir
    // also gives an empty default.
    s.Loc2 = PathFromProject(ini.ReadString(SectionDir, QStringLiteral("Loc2"), s.Loc != appDir ? s.Loc : QString()),
                             folder);
    s.DupTrans = ini.ReadBool(SectionDir, QStringLiteral("DupTrans"), true);
    s.Progect = PathFromProject(ini.ReadString(SectionDir, QStringLiteral("Progect"), appDir), folder);
    s.lng = ini.ReadString(SectionLng, QStringLiteral("lng"), QString());
    s.MyLng = ini.ReadInteger(SectionLng, QStringLiteral("MyLng"), -1);
    s.MyLngFile = ini.ReadString(SectionLng, QStringLiteral("MyLngFile"), QString());
    if (!IsLanguageFileName(s.MyLngFile))
        s.MyLngFile.clear();

    const int count = ini.ReadInteger(SectionLng, QStringLiteral("Count"), 0);
    for (const int n : NameKeyNumbers(ini, count)) {
        const QString name = ini.ReadString(SectionLng, NameKey + QString::number(n), QString());
        // Skipped names leave gaps in the numbering, which the next write closes because
        // WriteProjectFile numbers Names from zero.
        if (!IsLanguageFileName(name))
            continue;
        s.Names.append({name, ini.ReadBool(SectionLng, CheckKey + QString::number(n), false)});
    }

    s.CurFileInCombo = ini.ReadInteger(SectionGrid, QStringLiteral("CurFileInCombo"), 0);
    // The rows and the column are kept at 1 or more, whatever the file holds, zero and negative
    // values included.
    s.TopRow = qMax(1, ini.ReadInteger(SectionGrid, QStringLiteral("TopRow"), 1));
    s.CurRow = qMax(1, ini.ReadInteger(SectionGrid, QStringLiteral("CurRow"), 1));
    s.CurCol = qMax(1, ini.ReadInteger(SectionGrid, QStringLiteral("CurCol"), 1));
    return s;
}

void WriteProjectFile(const QString &fileName, const TProjectSettings &s)
{
    TIniFile ini(fileName);
    const QString folder = ProjectFolder(fileName);
    ini.WriteString(SectionDir, QStringLiteral("Loc"), PathForProject(s.Loc, folder));
    ini.WriteString(SectionDir, QStringLiteral("Loc2"), PathForProject(s.Loc2, folder));
    ini.WriteBool(SectionDir, QStringLiteral("DupTrans"), s.DupTrans);
    ini.WriteString(SectionDir, QStringLiteral("Progect"), PathForProject(s.Progect, folder));
    ini.WriteString(SectionLng, QStringLiteral("lng"), s.lng);
    ini.WriteInteger(SectionLng, QStringLiteral("MyLng"), s.MyLng);
    ini.WriteString(SectionLng, QStringLiteral("MyLngFile"), s.MyLngFile);
    // Keys from an earlier, longer list, numbered at or above the new Count, stay in the file. The
    // reader ignores them because it takes only numbers below Count.
    ini.WriteInteger(SectionLng, QStringLiteral("Count"), int(s.Names.size()));
    for (int n = 0; n < s.Names.size(); ++n) {
        ini.WriteString(SectionLng, NameKey + QString::number(n), s.Names[n].Name);
        ini.WriteBool(SectionLng, CheckKey + QString::number(n), s.Names[n].Checked);
    }
    ini.WriteInteger(SectionGrid, QStringLiteral("CurFileInCombo"), s.CurFileInCombo);
    ini.WriteInteger(SectionGrid, QStringLiteral("TopRow"), s.TopRow);
    ini.WriteInteger(SectionGrid, QStringLiteral("CurRow"), s.CurRow);
    ini.WriteInteger(SectionGrid, QStringLiteral("CurCol"), s.CurCol);
    ini.UpdateFile();
}

QString WithProjectExtension(const QString &fileName)
{
    return ChangeFileExt(fileName, ProjectFileExtension);
}

bool IsBareFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(PathDelim) && name != QLatin1String(".")
           && name != QLatin1String("..");
}

bool IsLanguageFileName(const QString &name)
{
    // The length test rejects ".lng" alone, which has nothing before the extension.
    return IsBareFileName(name) && name.size() > LangFileExtension.size()
           && name.endsWith(LangFileExtension, Qt::CaseInsensitive);
}

QStringList ExistingLanguageFiles(const QList<TProjectLanguageName> &names, const QString &folder,
                                  QStringList *missing)
{
    QStringList existing;
    for (const TProjectLanguageName &entry : names) {
        // Unchecked or unusable names are neither returned nor reported as missing.
        if (!entry.Checked || !IsLanguageFileName(entry.Name))
            continue;
        const QString path = folder + entry.Name;
        if (QFileInfo(path).isFile())
            existing.append(entry.Name);
        else if (missing)
            missing->append(path);
    }
    return existing;
}

void TNativeLanguageChoice::Open(int index, const QString &name, const QStringList &checkedNames)
{
    // value gives an empty string for -1 or any index outside the list, which means no choice.
    m_name = name.isEmpty() ? checkedNames.value(index) : name;
}

void TNativeLanguageChoice::Choose(const QString &name)
{
    m_name = name;
}

void TNativeLanguageChoice::Clear()
{
    m_name.clear();
}

int TNativeLanguageChoice::Select(const QStringList &items)
{
    // indexOf compares exactly, letter case included, and gives -1 when the file is not in Items,
    // so a missing file is not selected but stays chosen.
    return m_name.isEmpty() ? -1 : int(items.indexOf(m_name));
}
