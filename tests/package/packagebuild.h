#pragma once

// Programs outside this tree, built the way a user builds them: against the runtime package
// that the fixture installed with "cmake --install", translated with the real tools.

#include <QMap>
#include <QProcessEnvironment>
#include <QSet>
#include <QString>
#include <QStringList>

struct TRunResult
{
    bool Ok = false; // started, ended normally, exit status 0
    QString Output;  // standard output and standard error together
};

// Runs Program to its end, however long it takes (CTest bounds the test).
TRunResult RunToEnd(const QString &Program, const QStringList &Arguments, const QString &WorkingDir = QString(),
                    const QProcessEnvironment &Environment = QProcessEnvironment::systemEnvironment());

// Configures the CMake project in SourceDir into BuildDir with this build's compiler,
// generator and build type and the further Options, and builds it.
TRunResult BuildProject(const QString &SourceDir, const QString &BuildDir, const QStringList &Options = {});
// The same against the installed package.
TRunResult BuildAgainstPackage(const QString &SourceDir, const QString &BuildDir);

// A tool folder in Folder with fresh copies of the built scanner and updater and their files. The
// scanner keeps the texts that hold a Latin letter: these programs are written in English.
// Returns the folder with a trailing "/".
QString EnglishToolFolder(const QString &Folder);

// The texts of a value as the language files write it: one piece per line of the text, the
// humanized line breaks (\r\n, \r, \n) between them.
QStringList ValuePieces(const QString &Value);

// Every piece of every value in the form and text sections of a language file (the
// runtime's own resource strings left out).
QSet<QString> ScannedPieces(const QString &LanguageFile);

// Gives every value of the form and text sections of a language file a translation: every
// piece gets Mark in front, the update markers go. Returns the translated pieces.
QStringList TranslateEveryEntry(const QString &LanguageFile, const QString &Mark);

// The pieces of the texts that a program's --dump-texts printed ("what=text" lines, line
// breaks written as \n).
QSet<QString> DumpedPieces(const QString &Dump);

// The README's section on equipping a program. The files it gives: every fenced block whose
// opening line names a file after the language ("```cmake CMakeLists.txt"), by file name.
QMap<QString, QString> ReadmeFiles();
// Its fenced blocks that name no file, in order.
QStringList ReadmeSnippets();

// Writes Files (name -> text) into the folder Dir.
void WriteFiles(const QString &Dir, const QMap<QString, QString> &Files);
