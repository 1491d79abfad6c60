#pragma once

#include "langfile/LangFile.h"
#include "langfile/LangReader.h"

#include <QList>
#include <QString>
#include <QStringList>

// A head or language file as the tools see it: the header lines and the sections with their
// entries, each entry split into marker, name, version suffix and value.

// The header key that tells a head file (the scanner's output) from a language file made of it.
inline const QString FileKindKey = QStringLiteral("ZelwinFile");
inline const QString HeadFileKind = QStringLiteral("head");
inline const QString LanguageFileKind = QStringLiteral("language");

struct LangEntry
{
    QChar Marker;           // the c of a "(c)" prefix; null when there is none
    QString Name;           // without marker prefix and version suffix
    QString Version;        // the suffix with its braces ("{2}"); empty when there is none
    QString Value;
    QStringList Comments;   // comment lines that stand directly before the entry

    QString NamePart() const { return Name + Version; }
    QString Line() const;   // the entry as a file line
};

// Whether a section of this name holds the resource strings (its name in any letter case).
bool IsResourceStringsSection(QStringView Name);

struct LangSection
{
    QString Name;           // the text between the first and the last character of its line
    QList<LangEntry> Entries;
    QStringList TrailingComments;

    bool IsResourceStrings() const;
};

struct LangDocument
{
    QStringList Header;     // every line before the first section line
    QList<LangSection> Sections;

    bool HasSignature() const;
    QString Kind() const;   // LangFileKindOf(Header)
    QStringList Lines() const;
};

// The line of a section: "[Name]".
QString SectionLine(const QString &Name);

// An entry's name apart from the version suffix it may end with: "{", decimal digits, "}"
// ("Btn.Caption{2}" -> "Btn.Caption" and "{2}"). The tools number the versions of a text that
// changed in the program by it.
struct TVersionedName
{
    QStringView Name;
    QStringView Version; // with its braces; empty when there is none
};
TVersionedName VersionedName(const TLangEntry &Entry);

// One entry line as LangEntryOf cuts it, with the version suffix apart from the name.
LangEntry ParseLangEntry(const QString &Line);

// Where the parts of an entry line in valid UTF-8 stand, in bytes: the cut of LangEntryOf and
// VersionedName, for the tools that read a file's bytes without decoding every line.
struct LangEntryParts
{
    qsizetype MarkerBegin = -1; // the marker character, which ends at NameBegin - 1; -1: no marker
    qsizetype NameBegin = 0;
    qsizetype VersionBegin = 0; // where the name ends and the version suffix begins
    qsizetype NameEnd = 0;      // where the suffix ends: the first "=", or the end of the line
    qsizetype ValueBegin = -1;  // after the first "="; -1 when there is none
};
LangEntryParts SplitLangEntry(QByteArrayView Utf8Line);

// Splits file lines into a document by the kinds LangLineKind gives them. Inside a section,
// blank lines are dropped, and a line without "=" is an entry with an empty value.
LangDocument ParseLangDocument(QStringList Lines);

// The value of the ZelwinFile key of a file's header lines, trimmed; empty when there is none.
QString LangFileKindOf(const QStringList &Header);

// The header lines of a file's text in UTF-8 (every line before the first section line), decoded.
QStringList LangHeaderLines(QByteArrayView Utf8Text);

// "{n}" for version n >= 2; the first version has no suffix.
QString VersionSuffix(int Version);
// The version a suffix stands for (1 for none); 0 when it is no version suffix.
int VersionOf(const QString &Suffix);
// The version after Version. The editor removes suffixes of at most two digits, so after 99
// the count starts again at 2 (still a different suffix).
int NextVersion(int Version);

// A resource-string name "<identifier>_<qualified name>"; false when it does not start with a
// decimal identifier and "_".
bool SplitResourceName(const QString &Name, quint32 *Identifier, QString *QualifiedName);
// The same for a name in UTF-8; *QualifiedName is a view of Name.
bool SplitResourceName(QByteArrayView Name, quint32 *Identifier, QByteArrayView *QualifiedName);
