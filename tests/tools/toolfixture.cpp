/*
 * Helpers for the tool tests: the built tools are found through the ZELWIN_BIN_DIR variable,
 * RunTool runs a program in a folder with standard output and error merged, and MakeToolFolder
 * gives a test its own copies of zelwinscan and zelwinmerge beside an optional zelwinscan.ini. The
 * line helpers read and write language-file lines and pick out one section or entry. BuildTarget
 * writes strings, version, forms and an optional TS table into a temporary folder, packs them with
 * rcc and adds the result to a copy of zelwinmerge with objcopy; LabelForm makes the .ui text for
 * such forms.
 */
#include "toolfixture.h"

#include "langfile/LangFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

QString BinDir()
{
    return qEnvironmentVariable("ZELWIN_BIN_DIR");
}

QString ToolDir()
{
    // With ZELWIN_BIN_DIR unset, BinDir is empty and this becomes "/zelwin5/".
    return BinDir() + QStringLiteral("/zelwin5/");
}

ToolRun RunTool(const QString &Program, const QStringList &Args, const QString &WorkDir)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(WorkDir);
    p.start(Program, Args);
    ToolRun run;
    // A program still running after 30 seconds is killed and waited for, so no child outlives the
    // call; its Output then starts with "did not finish: ".
    if (!p.waitForFinished(30000)) {
        run.Output = QStringLiteral("did not finish: ") + p.errorString();
        p.kill();
        p.waitForFinished();
        return run;
    }
    // A crash or signal counts as exit code -1, not as whatever exitCode() holds.
    run.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.Output = QString::fromUtf8(p.readAll());
    return run;
}

QString MakeToolFolder(const QString &Dir, const QStringList &SettingsLines)
{
    const QString folder = Dir + QStringLiteral("/tools/");
    QDir().mkpath(folder);
    for (const char *tool : {"zelwinscan", "zelwinmerge"}) {
        const QString name = QString::fromLatin1(tool);
        // QFile::copy does not overwrite, so a second call on the same Dir keeps the copies
        // already there; the owner's execute bit is set so the copies can run.
        QFile::copy(ToolDir() + name, folder + name);
        QFile(folder + name).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Without settings lines no zelwinscan.ini is written in the folder.
    if (!SettingsLines.isEmpty())
        WriteLines(folder + QStringLiteral("zelwinscan.ini"), SettingsLines);
    return folder;
}

QStringList InstalledSettings()
{
    return ReadEditorLangFile(ToolDir() + QStringLiteral("zelwinscan.ini"));
}

QStringList ReadLines(const QString &Path)
{
    return ReadEditorLangFile(Path);
}

void WriteLines(const QString &Path, const QStringList &Lines)
{
    WriteLangFile(Path, Lines);
}

// Lines before any header are skipped, header lines are never returned, and a section that occurs
// twice yields both parts in order: for "[A]", "x=1", "[B]", "y=2", "[A]", "z=3" and Section "A"
// the result is "x=1", "z=3".
QStringList SectionLines(const QStringList &Lines, const QString &Section)
{
    QStringList out;
    bool inside = false;
    for (const QString &line : Lines) {
        if (line.startsWith(QLatin1Char('['))) {
            inside = line == QLatin1Char('[') + Section + QLatin1Char(']');
            continue;
        }
        if (inside)
            out.append(line);
    }
    return out;
}

// The first line of the section starting with "NamePart=" wins: NamePart "Font" on "Font=Mono"
// gives "Mono". A missing entry and an empty value both give an empty string.
QString EntryValue(const QStringList &Lines, const QString &Section, const QString &NamePart)
{
    const QString prefix = NamePart + QLatin1Char('=');
    for (const QString &line : SectionLines(Lines, Section)) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}

namespace {

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    // A short write counts as a failure, as does a file that cannot be opened.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

bool BuildTarget(const TargetFiles &Files, const QString &Path, QString *Error)
{
    QTemporaryDir work;
    const QString dir = work.path() + QLatin1Char('/');
    QString qrc = QStringLiteral("<RCC><qresource prefix=\"/zelwin\">\n"
                                 "<file alias=\"strings\">strings</file><file alias=\"version\">version</file>\n");
    // Through && the first failed write skips every later one, while qrc still gains its lines.
    bool ok = writeFile(dir + QStringLiteral("strings"), WriteStringTable(Files.Strings))
        && writeFile(dir + QStringLiteral("version"), Files.Version.toUtf8());
    QDir().mkpath(dir + QStringLiteral("forms"));
    for (const auto &[cls, ui] : Files.Forms) {
        ok = ok && writeFile(dir + QStringLiteral("forms/") + cls + QStringLiteral(".ui"), ui);
        qrc += QStringLiteral("<file alias=\"forms/%1.ui\">forms/%1.ui</file>\n").arg(cls);
    }
    if (!Files.TrTable.isEmpty()) {
        ok = ok && writeFile(dir + QStringLiteral("trtexts.ts"), Files.TrTable);
        qrc += QStringLiteral("<file alias=\"trtexts.ts\">trtexts.ts</file>\n");
    }
    qrc += QStringLiteral("</qresource></RCC>\n");
    ok = ok && writeFile(dir + QStringLiteral("zelwin.qrc"), qrc.toUtf8());
    if (!ok) {
        *Error = QStringLiteral("cannot write the resource files");
        return false;
    }
    // rcc runs inside the temporary folder, so the relative names in zelwin.qrc resolve there.
    const ToolRun rcc = RunTool(QStringLiteral(ZELWIN_RCC), {QStringLiteral("--binary"), QStringLiteral("--no-compress"),
                                QStringLiteral("-o"), QStringLiteral("zelwin.rcc"), QStringLiteral("zelwin.qrc")}, dir);
    if (rcc.ExitCode != 0) {
        *Error = QStringLiteral("rcc: ") + rcc.Output;
        return false;
    }
    // A copy of a small executable without Zelwin resources, with the section added.
    QFile::remove(Path);
    if (!QFile::copy(ToolDir() + QStringLiteral("zelwinmerge"), Path)) {
        *Error = QStringLiteral("cannot copy the base executable");
        return false;
    }
    const ToolRun objcopy = RunTool(QStringLiteral(ZELWIN_OBJCOPY),
                                    {QStringLiteral("--add-section"), QStringLiteral("zelwin_res=") + dir + QStringLiteral("zelwin.rcc"),
                                     QStringLiteral("--set-section-flags"), QStringLiteral("zelwin_res=alloc,readonly"), Path},
                                    dir);
    if (objcopy.ExitCode != 0) {
        *Error = QStringLiteral("objcopy: ") + objcopy.Output;
        return false;
    }
    return true;
}

QByteArray LabelForm(const QString &Class, const QList<QPair<QString, QString>> &Labels)
{
    QString ui = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n<class>%1</class>\n"
                                "<widget class=\"QWidget\" name=\"%1\">\n").arg(Class);
    // Only the label text is escaped: a text "A&B" becomes <string>A&amp;B</string>, while the
    // class and widget names go in as given.
    for (const auto &[name, text] : Labels)
        ui += QStringLiteral("<widget class=\"QLabel\" name=\"%1\"><property name=\"text\"><string>%2</string></property></widget>\n")
                  .arg(name, text.toHtmlEscaped());
    ui += QStringLiteral("</widget>\n</ui>\n");
    return ui.toUtf8();
}
