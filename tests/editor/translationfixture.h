#pragma once

// A main window with a translation loaded from a language folder of small files, for the
// tests of saving, markers and search.

#include "app/Unit1.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TTranslationFixture
{
public:
    // The head file and the language files of the folder.
    static const QString HeadFile;     // "demo.lng"
    static const QString Russian;      // "demo.ru.lng", selected
    static const QString English;      // "demo.en.lng"
    static const QString German;       // "demo.de.lng"

    // Activates the test seam and points the settings folder into a temporary folder; call
    // once before the first window.
    static void InitTestCase();

    // A header of the humanized kind with the line-break sequences \r, \r\n, \n.
    static QStringList Header();
    // The header followed by Body.
    static QStringList File(const QStringList &Body);

    TTranslationFixture();
    ~TTranslationFixture();

    QString Folder() const; // ends with "/"
    void WriteFile(const QString &Name, const QStringList &Lines) const;
    QStringList ReadFile(const QString &Name) const;

    // A window on the folder: the language-file list holds Files (all written beforehand),
    // the first selected and loaded; the translation tab is enabled and showing. Columns
    // gives the positions of the string properties, the string in the program, the
    // translation and the previous translation.
    TForm1 &Open(const QStringList &Files, const QList<int> &Columns = {1, 2, 3, 4});
    // The application settings file the next window reads; Open starts from none, unless
    // Settings are given here first (INI lines).
    void WriteSettings(const QStringList &Lines);
    TForm1 &Form() { return *m_form; }

    // Fills the grid directly: row 0 captions, then one row per entry of Rows, each given as
    // marker, name, string in program, translation, previous translation (by role).
    void SetRows(const QList<QStringList> &Rows);

private:
    static QString settingsFile();

    QTemporaryDir m_folder;
    bool m_keepSettings = false;
    std::unique_ptr<TForm1> m_form;
};
