#pragma once

#include "platform/exceptions.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringConverter>
#include <QStringList>

// An INI file: section lines "[Name]" and entry lines "Key=Value"; section and key names
// match without regard to letter case. The file is read once when the object is made and
// written back by UpdateFile, which replaces it atomically. A write updates an existing key
// in place and adds a missing one after the last key of its section; every other line of
// the file (comments, unknown sections and keys, blank lines) is written back unchanged.
//
// Reading never fails on content: a missing key, or a value that does not parse, gives the
// default. A file that does not exist reads as empty; one that exists but cannot be read, is
// no regular file (a FIFO, a device) or is larger than MaxSize raises EFOpenError; UpdateFile
// raises EIniFileException when the file cannot be written.
class TIniFile
{
public:
    // Floats are read and written in the number format of Locale.
    // Larger files are refused: no INI file of this program comes near it.
    static constexpr qint64 MaxSize = 64 * 1024 * 1024;

    explicit TIniFile(const QString &fileName, const QLocale &locale = QLocale::system());

    QString FileName() const { return m_fileName; }

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    // The keys of a section in file order.
    QStringList ReadSection(const QString &section) const;

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    // Decimal, or hexadecimal with the prefix "$" or "0x".
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    // An integer; any value other than 0 is true.
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    // A number in the file's locale, or with "." or "," as its decimal separator, so that a
    // value written under another locale is not lost; infinities and NaN give the default.
    double ReadFloat(const QString &section, const QString &key, double defaultValue) const;

    // A value never spans lines: line breaks in it are written as blanks.
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    // Written as "1" or "0".
    void WriteBool(const QString &section, const QString &key, bool value);
    void WriteFloat(const QString &section, const QString &key, double value);
    void DeleteKey(const QString &section, const QString &key);

    // Writes the file when something was changed since it was read or last written.
    void UpdateFile();

    // The integer forms ReadInteger accepts.
    static bool ParseInteger(const QString &text, int *value);

private:
    struct Section
    {
        QString HeaderLine;          // the "[Name]" line as it stands in the file
        QStringList Lines;           // every line after the header up to the next section
        QHash<QString, int> Keys;    // folded key name -> first line holding it
        int LastKeyLine = -1;
    };

    static QString fold(const QString &name) { return name.toCaseFolded(); }
    static bool sectionName(const QString &line, QString *name);
    static bool parseEntry(const QString &line, QString *key, QString *value);
    static void indexKeys(Section &section);
    void parse(const QString &text);
    const Section *findSection(const QString &section) const;
    Section &sectionForWriting(const QString &section);
    const QString *rawValue(const QString &section, const QString &key) const;

    QString m_fileName;
    QLocale m_locale;
    QStringList m_preamble;          // lines before the first section
    QList<Section> m_sections;
    QHash<QString, qsizetype> m_sectionIndex; // folded name -> first section of that name
    QStringConverter::Encoding m_encoding = QStringConverter::Utf8;
    bool m_byteOrderMark = false;
    QString m_lineBreak = QStringLiteral("\n");
    bool m_modified = false;
};

// Raised by UpdateFile when the file cannot be replaced.
ZELWIN_DECLARE_EXCEPTION(EIniFileException, Exception)
