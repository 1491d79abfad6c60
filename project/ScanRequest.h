#pragma once

#include "project/ProjectFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The scan-and-update command without its window: what it works on, when it refuses to run,
// and the command lines of the scanner and of the updater.

struct TScanRequest
{
    QString Scanner;  // full path of the scanner
    QString Updater;  // full path of the updater
    QString Target;   // the program to scan
    QString Folder;   // the language folder, ending with "/"
    QString HeadName; // the head file's name in Folder
    QList<TProjectLanguageName> Names;
    QString NativeLanguageFile; // the language file of the program's own language; blank: none
    QStringList LanguageFiles;  // the language files in Folder, by name
    bool KeepDeleted = false;   // the updater keeps the entries the scan no longer finds
    bool TableModified = false; // the table holds edits not yet saved

    QString Head() const { return Folder + HeadName; }
};

enum class TScanRefusal {
    None,
    TableModified,         // the scan would replace the edits of the table
    NoScanner,             // Path: the scanner
    NoTarget,              // Path: the program
    NoLanguageFolder,      // Path: the folder
    UntranslatedLanguage,  // Path: a language file that still holds untranslated entries
};

struct TScanCheck
{
    TScanRefusal Refusal = TScanRefusal::None;
    QString Path;
};

// The first reason not to run, in the order the command checks them. With a native language
// chosen, every other language file must be fully translated (HasUntranslated answers for a
// file): the updater would otherwise carry the untranslated marks on into them.
TScanCheck CheckScanRequest(const TScanRequest &Request, const std::function<bool(const QString &)> &HasUntranslated);

// The scanner's arguments: the program and the language folder, after "--" so that no file name
// is taken for an option.
QStringList ScannerArguments(const TScanRequest &Request);

// The language files the updater runs on, in the order of the project: the checked names that
// are bare file names (a name is joined to the language folder: one with a folder in it would
// reach outside).
QStringList LanguageFilesToUpdate(const TScanRequest &Request);

// The updater's arguments for one language file of LanguageFilesToUpdate, run in the folder.
QStringList UpdaterArguments(const TScanRequest &Request, const QString &LanguageFile);
