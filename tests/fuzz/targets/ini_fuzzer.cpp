// libFuzzer target for the INI reader and writer, through the project file and through the
// keys of the application settings file.
//
// The input is an INI file. Invariants checked (abort on violation):
//   - reading never throws on content;
//   - a project read, written and read again gives the same project, and writing it once
//     more leaves the file's bytes as they are;
//   - every value of the file written back unchanged reads back the same, every other value
//     keeps its value, and values written anew read back as written (line breaks as blanks).
#include "fuzzcheck.h"

#include "platform/inifile.h"
#include "project/ProjectFile.h"

#include <QLocale>
#include <QtEndian>
#include <QStringList>

#include <cstdint>

namespace {

const QString AppDir = QStringLiteral("/opt/zelwingui/");

// The project as one text, so that a difference shows.
QString ProjectText(const TProjectSettings &s)
{
    QStringList names;
    for (const TProjectLanguageName &n : s.Names)
        names.append(n.Name + (n.Checked ? QStringLiteral("+") : QStringLiteral("-")));
    return QStringList{s.Loc, s.Loc2, QString::number(s.DupTrans), s.Progect, s.lng, QString::number(s.MyLng),
                       names.join(QLatin1Char('|')), QString::number(s.CurFileInCombo), QString::number(s.TopRow),
                       QString::number(s.CurRow), QString::number(s.CurCol)}
        .join(QLatin1Char(';'));
}

void ProjectRoundTrip(const QByteArray &bytes)
{
    const QString path = ScratchFile(QStringLiteral("fuzz.zelwinproj"), bytes);
    const TProjectSettings read = ReadProjectFile(path, AppDir);
    WriteProjectFile(path, read);
    const QByteArray written = FileBytes(path);
    const TProjectSettings again = ReadProjectFile(path, AppDir);
    CheckEqual(ProjectText(again), ProjectText(read), "project: write then read gives the project read");
    Check(again == read, "project: write then read gives the project read");
    WriteProjectFile(path, again);
    Check(FileBytes(path) == written, "project: a second write changes no byte");
}

// The section names of the file as the reader sees them, each once.
QStringList SectionNames(const QByteArray &bytes)
{
    QStringList names;
    for (const QByteArray &raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype close = line.indexOf(QLatin1Char(']'));
        if (line.startsWith(QLatin1Char('[')) && close > 0) {
            const QString name = line.mid(1, close - 1).trimmed();
            if (!names.contains(name, Qt::CaseInsensitive))
                names.append(name);
        }
    }
    return names;
}

struct Value
{
    QString Section, Key, Text;
};

QList<Value> AllValues(const TIniFile &ini, const QStringList &sections)
{
    QList<Value> values;
    for (const QString &s : sections) {
        for (const QString &k : ini.ReadSection(s))
            values.append({s, k, ini.ReadString(s, k, QStringLiteral("\x01missing"))});
    }
    return values;
}

void SettingsRoundTrip(const QByteArray &bytes)
{
    const QString path = ScratchFile(QStringLiteral("fuzz.ini"), bytes);
    const QStringList sections = SectionNames(bytes);
    QList<Value> before;
    {
        TIniFile ini(path, QLocale::c());
        before = AllValues(ini, sections);
        // Known keys of the settings file, read the way the program reads them.
        ini.ReadInteger(QStringLiteral("ZELWIN"), QStringLiteral("WinPos"), 0);
        ini.ReadBool(QStringLiteral("ZELWIN"), QStringLiteral("OpenLastProj"), false);
        ini.ReadFloat(QStringLiteral("ZELWIN"), QStringLiteral("durationShowHints"), 1.5);
        for (const Value &v : before)
            ini.WriteString(v.Section, v.Key, v.Text);
        ini.UpdateFile();
    }
    {
        const TIniFile ini(path, QLocale::c());
        for (const Value &v : before)
            CheckEqual(ini.ReadString(v.Section, v.Key, QString()), v.Text, "settings: an unchanged value reads back");
    }

    // New values, taken from the input itself, under the settings file's own keys.
    const QString text = QString::fromUtf8(bytes.left(64));
    const int number = bytes.isEmpty() ? 0 : int(qFromLittleEndian<qint32>(bytes.leftJustified(4, '\0').constData()));
    {
        TIniFile ini(path, QLocale::c());
        ini.WriteString(QStringLiteral("ZELWIN"), QStringLiteral("SkinName"), text);
        ini.WriteInteger(QStringLiteral("ZELWIN"), QStringLiteral("Placement_TL_X"), number);
        ini.WriteBool(QStringLiteral("ZELWIN"), QStringLiteral("ShowHints"), number & 1);
        ini.WriteFloat(QStringLiteral("ZELWIN"), QStringLiteral("durationShowHints"), number / 7.0);
        ini.DeleteKey(QStringLiteral("ZELWIN"), QStringLiteral("Locale"));
        ini.UpdateFile();
    }
    const QByteArray written = FileBytes(path);
    const TIniFile ini(path, QLocale::c());
    QString expected = text;
    expected.replace(QLatin1String("\r\n"), QLatin1String(" "));
    expected.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    CheckEqual(ini.ReadString(QStringLiteral("ZELWIN"), QStringLiteral("SkinName"), QString()), expected.trimmed(),
               "settings: a written text reads back");
    Check(ini.ReadInteger(QStringLiteral("ZELWIN"), QStringLiteral("Placement_TL_X"), ~number) == number,
          "settings: a written integer reads back");
    Check(ini.ReadBool(QStringLiteral("ZELWIN"), QStringLiteral("ShowHints"), !(number & 1)) == bool(number & 1),
          "settings: a written boolean reads back");
    Check(qFuzzyCompare(1 + ini.ReadFloat(QStringLiteral("ZELWIN"), QStringLiteral("durationShowHints"), 1e300),
                        1 + number / 7.0),
          "settings: a written number reads back");
    Check(!ini.ValueExists(QStringLiteral("ZELWIN"), QStringLiteral("Locale")), "settings: a deleted key is gone");
    for (const Value &v : before) {
        const bool rewritten = v.Section.compare(QStringLiteral("ZELWIN"), Qt::CaseInsensitive) == 0;
        if (!rewritten)
            CheckEqual(ini.ReadString(v.Section, v.Key, QString()), v.Text, "settings: other values keep their value");
    }
    // Nothing changed: nothing is written.
    TIniFile(path, QLocale::c()).UpdateFile();
    Check(FileBytes(path) == written, "settings: an unchanged file is not rewritten");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    ProjectRoundTrip(bytes);
    SettingsRoundTrip(bytes);
    return 0;
}
