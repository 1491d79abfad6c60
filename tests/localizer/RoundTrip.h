#pragma once

// The round trip through the real tools: scan a built program, give every text of its head
// file a new value that names its place, load that file into forms of the same program running
// in the test, and read the widgets back.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

struct TNewText
{
    QString Path;
    QString Text; // list items separated by CR
};

// A head file of the real scanner with every value replaced.
struct TRewrittenHead
{
    QString HeadFile;     // as the scanner wrote it
    QString LanguageFile; // the rewritten copy
    QMap<QString, QList<TNewText>> Sections; // class -> texts, in file order
    QMap<quint32, TNewText> Strings;         // identifier -> qualified name and new text
};

// Runs a copy of the built scanner, with the repository's scanner settings beside it, on
// Target: the head file goes to <Folder>/lang, which LangDir receives. Settings, when given,
// are the scanner settings file instead. False with the scanner's output in Error when it fails.
bool RunScanner(const QString &Target, const QString &Folder, QString *LangDir, QString *Error,
                const QByteArray &Settings = {});

// Runs a copy of the built scanner, with the repository's scanner settings beside it, on
// Target into Folder and rewrites the head file. False with the reason in Error when the
// scanner fails or its file cannot be read.
bool ScanAndRewrite(const QString &Target, const QString &Folder, TRewrittenHead *Head, QString *Error);

// Which sections apply to which object, in the order the runtime applies them: a frame's
// own section before the section of the form that hosts it, an ancestor's before its
// descendant's.
struct TTranslatedObject
{
    QObject *Object;
    QString Section;
};

// Reads every text that the sections name back from the widgets (with plain Qt calls) and
// lists each one that differs from its new text, or that cannot be found. Frame classes are
// those with a section of their own: a path never reaches inside one.
QStringList Mismatches(const QList<TTranslatedObject> &Objects, const TRewrittenHead &Head);

// The resource strings of the running program whose text differs from what the head file's
// rewritten copy gives them: its new text when the head file lists it, otherwise the
// program's own text.
QStringList MessageMismatches(const TRewrittenHead &Head);
