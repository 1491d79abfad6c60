#pragma once

#include "tools/common/valueencoding.h"

#include <QList>
#include <QString>
#include <QStringList>

// The scanner settings file "zelwinscan.ini" (or "zelwinscan ini") in the tool folder. It is a
// list of lines that the front end edits in place, so it is read the way the front end reads
// it: a comment line starts with ";" (after blanks); a line holds key K when it is no comment
// and contains "K=" anywhere; the value is everything after the line's first "=".

// A property-name substitution: "stored=written". The stored name is matched part by part
// (parts are separated by "."; "*" matches any one part; letter case does not matter); in
// the written name "%n" stands for the n-th part (from 1) of the matched property name.
class SubstRule
{
public:
    // Throws EConvertError for a rule without "=", with an empty side, or with a %n beyond the
    // parts of its stored name.
    explicit SubstRule(const QString &Rule);

    // The written name for Property, or a null QString when the rule does not match.
    QString Apply(const QString &Property) const;

private:
    QStringList m_pattern;
    QString m_replacement;
};

struct ScanSettings
{
    bool SkipEmpty = true;
    QString MustHaveChars;  // the required characters; empty: no such check
    QStringList SkipNames;  // properties (a name skips the property and everything below it)
    QStringList SkipObjects;
    QStringList SkipClasses; // form classes and component classes
    QStringList SkipUnits;   // units of resource strings
    QList<SubstRule> Subst;
    ValueEncoding Encoding;
};

// The settings file in a tool folder (ending with "/"): "zelwinscan.ini", or "zelwinscan ini"
// when only that exists; "zelwinscan.ini" when neither does.
QString ScanSettingsPath(const QString &ToolDir);

// Parses the lines of a settings file; throws EConvertError for a value that makes no sense
// (a SkipEmpty that is no boolean, a bad subst rule).
ScanSettings ParseScanSettings(const QStringList &Lines);
// Reads and parses the file; throws EFOpenError when it cannot be read.
ScanSettings ReadScanSettings(const QString &Path);

// The lookups of the line list.
bool IsSettingsComment(const QString &Line);
bool SettingsLineHoldsKey(const QString &Line, const QString &Key);
// The value of the first line holding Key (Found false and "" when none does).
QString SettingsValue(const QStringList &Lines, const QString &Key, bool *Found = nullptr);
// The values of every line holding Key, in file order, each without surrounding blanks.
QStringList SettingsValues(const QStringList &Lines, const QString &Key);

// The names of a skip list: they end at a comma, a blank or a control character; a name in
// double quotes may hold those and loses its quotes.
QStringList SplitSkipList(const QString &Text);
