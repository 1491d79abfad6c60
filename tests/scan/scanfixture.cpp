/*
 * Builds, for each test, a throwaway copy of the built scanner tools and of the demo program with
 * its language files inside a QTemporaryDir, and sends settings written under XDG_CONFIG_HOME into
 * a config folder there. The constructor does all the copying. InitTestCase must run once before
 * any window is made, because it registers the program's resources and turns on the test seam.
 * WriteProject writes a project file that names the copied language folder and target, MakeWindow
 * aims a main window at the copied tool folder, and OpenDemo chains the two. TranslateCell edits a
 * grid cell with keystrokes.
 */
#include "scanfixture.h"
#include "testfiles.h"

#include "app/Unit1.h"
#include "langfile/LangFile.h"
#include "platform/seam.h"
#include "platform/zelwinresources.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>

namespace {

QString binDir()
{
    // Every copy source below starts with this prefix, the built tree named by ZELWIN_BIN_DIR
    // followed by a slash.
    return qEnvironmentVariable("ZELWIN_BIN_DIR") + QLatin1Char('/');
}

void copyFile(const QString &From, const QString &To)
{
    // QFile::copy refuses to overwrite an existing file, so the target is removed first.
    QFile::remove(To);
    // A failed copy ends the whole test program, so no test runs on a partly copied folder.
    if (!QFile::copy(From, To))
        qFatal("cannot copy %s to %s", qPrintable(From), qPrintable(To));
}

} // namespace

TScanFixture::TScanFixture()
{
    if (!m_dir.isValid())
        qFatal("no temporary folder");
    // Each window reads and writes its own application settings.
    QDir().mkpath(Root() + QStringLiteral("config"));
    // This is set before any window exists, so settings that the windows read and write go to the
    // temporary folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Root() + QStringLiteral("config")));

    QDir().mkpath(ToolDir());
    // The tools and their ini file go into zelwin5/ under Root, matching ToolDir and SettingsFile,
    // so tests can change or replace them without touching the build.
    for (const char *name : {"zelwinscan", "zelwinmerge", "zelwinconv", "zelwinscan.ini"})
        copyFile(binDir() + QStringLiteral("zelwin5/") + QLatin1String(name), ToolDir() + QLatin1String(name));

    // mkpath also creates DemoDir, the parent that holds Target.
    QDir().mkpath(LangDir());
    copyFile(binDir() + QStringLiteral("demo/demo"), Target());
    for (const char *name : {"demo.lng", "demo.en.lng", "demo.en.lng.bak", "demo.ru.lng", "demo.ru.lng.bak"})
        copyFile(binDir() + QStringLiteral("demo/lang/") + QLatin1String(name), LangDir() + QLatin1String(name));
}

void TScanFixture::InitTestCase()
{
    if (!RegisterZelwinResources())
        qFatal("the program's resources are missing");
    TestSeam::Activate();
}

QString TScanFixture::WriteProject(int MyLng) const
{
    const QString path = Root() + QStringLiteral("demo.zelwinproj");
    // The first arg call fills %1 with LangDir and %2 with Target, and the second fills %3 with
    // MyLng; for example, -1 writes "MyLng=-1".
    WriteBytes(path, QStringLiteral("[DIR]\nLoc=%1\nLoc2=\nDupTrans=0\nProgect=%2\n"
                                    "[LNG]\nlng=en\nMyLng=%3\nCount=2\n"
                                    "Translate_0=demo.en.lng\nTranslateChk_0=1\n"
                                    "Translate_1=demo.ru.lng\nTranslateChk_1=1\n"
                                    "[GRID]\nCurFileInCombo=0\nTopRow=1\nCurRow=1\nCurCol=3\n")
                         .arg(LangDir(), Target())
                         .arg(MyLng)
                         .toUtf8());
    return path;
}

std::unique_ptr<TForm1> TScanFixture::MakeWindow() const
{
    auto form = std::make_unique<TForm1>();
    // Console answers and the keep-deleted option are off unless a test asks for them.
    for (QCheckBox *option : {form->sCheckBox3, form->sCheckBox17, form->sCheckBox18})
        option->setChecked(false);
    // Scans and conversions then run the copied or replaced tools, not the built ones.
    form->sDirectoryEdit2->setText(ToolDir());
    return form;
}

std::unique_ptr<TForm1> TScanFixture::OpenDemo(int MyLng) const
{
    std::unique_ptr<TForm1> form = MakeWindow();
    if (!form->LoadProject(WriteProject(MyLng)))
        qFatal("the demo project did not open");
    return form;
}

void TScanFixture::ReplaceTool(const QString &Name, const QByteArray &Script, bool Executable) const
{
    WriteBytes(ToolDir() + Name, Script, Executable);
}

void TScanFixture::LeaveEnglishUntranslated() const
{
    const QString path = LangDir() + QStringLiteral("demo.en.lng");
    QStringList lines = ReadLines(path);
    const QList<std::pair<QString, QString>> untranslated{
        {QStringLiteral("lblGreeting.text{2}="), QStringLiteral("Добро пожаловать в демонстрационную программу!")},
        {QStringLiteral("btnSettings.text="), QStringLiteral("Настройки...")}};
    for (const auto &[key, native] : untranslated) {
        // Each key ends in "=", so only the entry with exactly that name matches, and only the
        // first such line is rewritten.
        const auto line = std::find_if(lines.begin(), lines.end(), [&key](const QString &l) { return l.startsWith(key); });
        if (line == lines.end())
            qFatal("the English file of the demo has no %s", qPrintable(key));
        *line = QStringLiteral("(!)") + key + native;
    }
    WriteLines(path, lines);
}

QStringList TScanFixture::ReadLines(const QString &Path)
{
    return ReadEditorLangFile(Path);
}

void TScanFixture::WriteLines(const QString &Path, const QStringList &Lines)
{
    WriteLangFile(Path, Lines);
}

QByteArray TScanFixture::ReadBytes(const QString &Path)
{
    return ReadFileBytes(Path);
}

void TScanFixture::WriteBytes(const QString &Path, const QByteArray &Bytes, bool Executable)
{
    // A new file, so that a running program's file is not written over.
    QFile::remove(Path);
    WriteFileBytes(Path, Bytes);
    // These permissions replace the defaults: owner read and write only, plus owner execute when
    // Executable is true.
    QFileDevice::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (Executable)
        permissions |= QFile::ExeOwner;
    QFile::setPermissions(Path, permissions);
}

void TranslateCell(TForm1 &Form, int Row, const QString &Text)
{
    // The Dest column holds the translation, so selecting it before the row puts the cursor on the
    // cell to edit.
    Form.StringGrid1->SetCol(Form.GridColumns.Dest);
    Form.StringGrid1->SetRow(Row);
    // The grid needs focus so that the F2 below reaches it and opens the memo editor.
    Form.StringGrid1->setFocus();
    QTest::keyClick(Form.StringGrid1, Qt::Key_F2);
    QVERIFY(Form.sMemo1->isVisible());
    // Selecting everything first makes the typed Text replace the cell's old text instead of
    // adding to it.
    Form.sMemo1->selectAll();
    QTest::keyClicks(Form.sMemo1, Text);
    // Ctrl+Return commits the edit, which hides the memo again.
    QTest::keyClick(Form.sMemo1, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(!Form.sMemo1->isVisible());
}
