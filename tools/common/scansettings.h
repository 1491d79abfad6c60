#pragma once

#include "project/ScanSettings.h"
#include "langfile/ValueEncoding.h"

#include <QList>
#include <QString>
#include <QStringList>

// The scanner settings file "zelwinscan.ini" (or "zelwinscan ini") in the tool folder, as the
// scanner uses it. The lines, keys, booleans and lists are read by the rules the front end
// edits the file with (project/ScanSettings.h).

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

// Parses the lines of a settings file; throws EConvertError for a value that makes no sense
// (a SkipEmpty that is no boolean, a bad subst rule).
ScanSettings ParseScanSettings(const QStringList &Lines);
// Reads and parses the file; throws EFOpenError when it cannot be read or is larger than any
// settings file (MaxSettingsFileSize).
ScanSettings ReadScanSettings(const QString &Path);
