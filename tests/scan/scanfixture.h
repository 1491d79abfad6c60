#pragma once

#include "testfiles.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TForm1;

// Opens the translation cell of Row in the window's grid, replaces its text by Text and commits
// it with Ctrl+Enter, as a translator does.
void TranslateCell(TForm1 &Form, int Row, const QString &Text);

// What the tests of the scanner part of the main window share: a copy of the built tool folder
// and of the demo (program, language folder) in a temporary folder, a project for the copy,
// and the main window on that tool folder. Answers to questions go through the test seam.
class TScanFixture
{
public:
    TScanFixture();

    // Once per test program: the service folder in a temporary folder, the program's
    // resources, the test seam.
    static void InitTestCase();

    QString Root() const { return m_dir.path() + QLatin1Char('/'); }
    QString ToolDir() const { return Root() + QStringLiteral("zelwin5/"); }
    QString DemoDir() const { return Root() + QStringLiteral("demo/"); }
    QString LangDir() const { return DemoDir() + QStringLiteral("lang/"); }
    QString Target() const { return DemoDir() + QStringLiteral("demo"); }
    QString SettingsFile() const { return ToolDir() + QStringLiteral("zelwinscan.ini"); }

    // A project for the copy of the demo: both language files checked, MyLng choosing the
    // native-language file (-1: none). Returns its path.
    QString WriteProject(int MyLng) const;

    // The main window, with the copied tool folder set on the scanner settings tab.
    std::unique_ptr<TForm1> MakeWindow() const;
    // The same with the demo project opened.
    std::unique_ptr<TForm1> OpenDemo(int MyLng) const;

    // Leaves entries of the copied English file untranslated, as a translator finds them after
    // a scan: the greeting changed since it was translated, "Settings..." new.
    void LeaveEnglishUntranslated() const;

    // Puts a script in the place of a tool.
    void ReplaceTool(const QString &Name, const QByteArray &Script, bool Executable) const;

    static QStringList ReadLines(const QString &Path);
    static void WriteLines(const QString &Path, const QStringList &Lines);
    static QByteArray ReadBytes(const QString &Path);
    static void WriteBytes(const QString &Path, const QByteArray &Bytes, bool Executable = false);

private:
    QTemporaryDir m_dir;
};
