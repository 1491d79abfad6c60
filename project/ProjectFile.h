#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The file of a localization project (".zelwinproj"): the target program, its language
// folder and duplicate folder, the language file names and the place in the translation
// table where the user stopped.

inline const QString ProjectFileExtension = QStringLiteral(".zelwinproj");

struct TProjectLanguageName
{
    QString Name;
    bool Checked = false;

    bool operator==(const TProjectLanguageName &) const = default;
};

struct TProjectSettings
{
    QString Loc;            // language folder
    QString Loc2;           // duplicate folder
    bool DupTrans = true;
    QString Progect;        // target program
    QString lng;            // language code of the Add command
    int MyLng = -1;         // index of the native-language file in its list
    // The native-language file's name: unlike the index it keeps the choice while the file is
    // missing from the list. Empty for none, and in files written without it.
    QString MyLngFile;
    QList<TProjectLanguageName> Names;
    int CurFileInCombo = 0; // index of the language file shown
    int TopRow = 1;
    int CurRow = 1;
    int CurCol = 1;

    bool operator==(const TProjectSettings &) const = default;
};

// Reads a project file; relative paths are resolved against its folder (PathFromProject).
// Missing folder keys give AppDir; a missing duplicate folder gives the
// language folder unless that is AppDir. Names that are no language file names
// (IsLanguageFileName) are left out: a name is joined to the language folder to make a file
// that the scanner creates and every save rewrites, so it must never point outside that
// folder nor at any other file in it.
// Raises EFOpenError when the file cannot be read.
TProjectSettings ReadProjectFile(const QString &fileName, const QString &appDir);

// A folder or file path as the program uses it, from its value in a project file: a relative
// value is resolved against ProjectFolder (ending with PathDelim), so that a project and its
// files may be copied or installed anywhere together; absolute and empty values stay as they are.
QString PathFromProject(const QString &stored, const QString &projectFolder);

// The value a project file in ProjectFolder stores for Path: relative when Path lies in or
// below that folder, else Path itself. A folder keeps its trailing PathDelim.
QString PathForProject(const QString &path, const QString &projectFolder);

// Writes the keys of the project into the file, keeping everything else it holds.
// Paths in or below the project file's folder are written relative to it.
// Raises EIniFileException when the file cannot be written.
void WriteProjectFile(const QString &fileName, const TProjectSettings &settings);

// FileName with its extension replaced by ".zelwinproj".
QString WithProjectExtension(const QString &fileName);

// A file name without any folder part, and not "." or "..".
bool IsBareFileName(const QString &name);

// A bare file name ending in ".lng" (in any letter case) with something before it: the only
// names a project's language list takes, as the only files its saves may write.
bool IsLanguageFileName(const QString &name);

// The checked language file names (IsLanguageFileName) whose file exists in Folder, in list
// order; Missing receives the paths of the checked ones without a file.
QStringList ExistingLanguageFiles(const QList<TProjectLanguageName> &names, const QString &folder,
                                  QStringList *missing);

// Which file of the native-language list is the native-language file, the one marked fully
// translated at every save. Opening a project chooses by the name or index stored in it; every
// later rebuild of the list keeps the file chosen then or by the user, by name, so that a file
// added to the list can never take its place, and a file missing for a while keeps its place.
class TNativeLanguageChoice
{
public:
    // A project opens with its stored choice: the file's name where the project has one, else
    // the index (-1: none) into the list as it was saved, which held the checked names whose
    // files existed then: with every file there, CheckedNames (any missing now included).
    void Open(int index, const QString &name, const QStringList &checkedNames);
    // The user chose Name (empty: none).
    void Choose(const QString &name);
    void Clear();

    // The index to select in Items, -1 for none.
    int Select(const QStringList &items);
    QString Name() const { return m_name; }

private:
    QString m_name;
};
