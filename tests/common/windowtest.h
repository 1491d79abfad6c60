#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// What the tests of the main window set up: the application settings in a temporary folder
// of their own (XDG_CONFIG_HOME), a temporary work folder for the files of the tests, the
// program's resources and the test seam that answers the program's questions.
class TWindowTest
{
public:
    // Once per test program, before the first window (initTestCase): points the settings
    // folder to ConfigFolder, registers the resources, activates the seam.
    static void InitTestCase(const QString &ConfigFolder);

    // From initTestCase.
    void InitTestCase() const;
    // From init: no answers or records of the test before, and no settings file of the
    // window before: each window starts from the defaults.
    void Init() const;
    // From cleanup: every answer queued for the program's questions was taken.
    static void Cleanup();

    QString ConfigFolder() const { return m_config.path(); }
    // The application settings file the next window reads.
    QString SettingsFile() const;

    // The work folder, ending with "/"; a path in it, and a folder there ending with "/".
    QString WorkFolder() const { return m_work.path() + QLatin1Char('/'); }
    QString Path(const QString &Name) const { return m_work.filePath(Name); }
    QString Folder(const QString &Name) const { return Path(Name) + QLatin1Char('/'); }
    // Writes a file of the work folder (its folder made first) and returns its path.
    QString Write(const QString &Name, const QByteArray &Content) const;

private:
    QTemporaryDir m_config;
    QTemporaryDir m_work;
};
