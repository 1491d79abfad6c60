/*
 * Reads an INI text file into memory as a preamble of lines before the first section header, then
 * a list of sections, each with its header line and its own lines, and writes the whole text back
 * only after something changed. Lookups go through maps keyed by fold(): section name to its index
 * in the section list, and within a section key to the line that holds it, so reads never reparse
 * the text and writes edit the stored lines in place. The constructor detects the encoding and the
 * line break, parse splits the text into lines and indexKeys builds each section's key map.
 * Writers keep those maps in step, and UpdateFile joins every line with the detected break and
 * encodes the text as it was read.
 */
#include "platform/inifile.h"

#include "platform/fileio.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cmath>

TIniFile::TIniFile(const QString &fileName, const QLocale &locale)
    : m_fileName(fileName)
    , m_locale(locale)
{
    // Numbers are written without grouping, and a group separator makes the locale parse fail, so
    // ReadFloat's fallback can take a comma as a decimal separator rather than a thousands mark.
    m_locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    // A dangling symbolic link is a file that does not exist yet: writing creates its target.
    if (FileIsMissing(fileName))
        return;
    QByteArray data;
    QString reason;
    // A file that exists but cannot be read throws EFOpenError with the reason, and nothing is
    // parsed.
    if (!ReadRegularFile(fileName, MaxSize, &data, &reason))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, reason));

    // With a byte order mark, both the encoding and the mark are kept, so UpdateFile writes the
    // same mark back; without one, m_encoding keeps its initial value.
    if (const auto bom = QStringConverter::encodingForData(data)) {
        m_encoding = *bom;
        m_byteOrderMark = true;
    }
    QStringDecoder decoder(m_encoding);
    const QString text = decoder.decode(data);
    // A single CR LF anywhere makes every line written back end in CR LF.
    if (text.contains(QLatin1String("\r\n")))
        m_lineBreak = QStringLiteral("\r\n");
    parse(text);
}

void TIniFile::parse(const QString &text)
{
    // Lines end at CR LF, CR or LF: a value never holds a line break, as none can be written.
    // A final line break ends the last line; it does not open another one.
    QStringList lines;
    qsizetype start = 0;
    // Example: "a\r\nb\n" appends "a" at the CR, skips the LF and sets start to 3, then appends
    // "b" at the LF and sets start to 5, the text's size, so no empty third line is added.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    // Lines before the first header go to the preamble and are written back unchanged.
    QStringList *target = &m_preamble;
    for (const QString &line : lines) {
        QString name;
        if (sectionName(line, &name)) {
            Section section;
            section.HeaderLine = line;
            // Every header, duplicates included, gets its own Section, so its lines survive a
            // rewrite.
            m_sections.append(section);
            // The first section of a name is the one that counts; a later one keeps its lines.
            if (!m_sectionIndex.contains(fold(name)))
                m_sectionIndex.insert(fold(name), m_sections.size() - 1);
            target = &m_sections.last().Lines;
            continue;
        }
        target->append(line);
    }
    for (Section &section : m_sections)
        indexKeys(section);
}

bool TIniFile::sectionName(const QString &line, QString *name)
{
    // A header is any line whose trimmed text starts with '[' and holds a ']'; text after the
    // first ']' is ignored, so "[Main] ; note" names Main.
    const QString trimmed = line.trimmed();
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    if (!trimmed.startsWith(QLatin1Char('[')) || close < 0)
        return false;
    *name = trimmed.mid(1, close - 1).trimmed();
    return true;
}

bool TIniFile::parseEntry(const QString &line, QString *key, QString *value)
{
    const QString trimmed = line.trimmed();
    // Comment lines starting with ';' or '#', and lines with no '=' or a leading '=', are not
    // entries.
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
        return false;
    const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return false;
    *key = trimmed.left(eq).trimmed();
    if (key->isEmpty())
        return false;
    if (value)
        *value = trimmed.mid(eq + 1).trimmed();
    return true;
}

void TIniFile::indexKeys(Section &section)
{
    section.Keys.clear();
    section.LastKeyLine = -1;
    QString key;
    for (int i = 0; i < section.Lines.size(); ++i) {
        if (!parseEntry(section.Lines[i], &key, nullptr))
            continue;
        // A key that occurs twice is read from its first line.
        if (!section.Keys.contains(fold(key)))
            section.Keys.insert(fold(key), i);
        section.LastKeyLine = i;
    }
}

const TIniFile::Section *TIniFile::findSection(const QString &section) const
{
    const auto it = m_sectionIndex.constFind(fold(section));
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[*it];
}

TIniFile::Section &TIniFile::sectionForWriting(const QString &section)
{
    const auto it = m_sectionIndex.constFind(fold(section));
    if (it != m_sectionIndex.constEnd())
        return m_sections[*it];
    // A new section goes to the end, set off from the text before it by a blank line.
    QStringList &before = m_sections.isEmpty() ? m_preamble : m_sections.last().Lines;
    // The blank line is added only when the text before ends in a non-blank line, so repeated new
    // sections never stack blank lines.
    if (!before.isEmpty() && !before.constLast().trimmed().isEmpty())
        before.append(QString());
    Section created;
    created.HeaderLine = QLatin1Char('[') + section + QLatin1Char(']');
    m_sections.append(created);
    m_sectionIndex.insert(fold(section), m_sections.size() - 1);
    return m_sections.last();
}

const QString *TIniFile::rawValue(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    if (!s)
        return nullptr;
    const auto it = s->Keys.constFind(fold(key));
    // The pointer is to the whole entry line, not the value; ReadString parses it again.
    return it == s->Keys.constEnd() ? nullptr : &s->Lines[*it];
}

bool TIniFile::SectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    return rawValue(section, key) != nullptr;
}

QStringList TIniFile::ReadSection(const QString &section) const
{
    QStringList keys;
    const Section *s = findSection(section);
    if (!s)
        return keys;
    QString key;
    // Keys come in file order with their spelling in the file, and a key written twice is listed
    // twice.
    for (const QString &line : s->Lines) {
        if (parseEntry(line, &key, nullptr))
            keys.append(key);
    }
    return keys;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const QString *line = rawValue(section, key);
    if (!line)
        return defaultValue;
    QString name, value;
    // The line was found through the key index, so it parses; a present key with an empty value
    // returns an empty string, not the default.
    parseEntry(*line, &name, &value);
    return value;
}

bool TIniFile::ParseInteger(const QString &text, int *value)
{
    QStringView digits = QStringView(text).trimmed();
    bool negative = false;
    // Example: "-$10" sets negative, then base 16 and digits "10", giving magnitude 16 and the
    // value -16.
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
        negative = digits.front() == QLatin1Char('-');
        digits = digits.mid(1);
    }
    int base = 10;
    if (digits.startsWith(QLatin1Char('$'))) {
        base = 16;
        digits = digits.mid(1);
    } else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        digits = digits.mid(2);
    }
    // Only digits may follow the prefix: no second sign, no blanks inside.
    if (digits.isEmpty())
        return false;
    for (const QChar c : digits) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool hexLetter = (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!digit && !(base == 16 && hexLetter))
            return false;
    }
    bool ok = false;
    // toULongLong fails when the digits overflow 64 bits.
    const qulonglong magnitude = digits.toULongLong(&ok, base);
    if (!ok)
        return false;
    if (base == 16) {
        // Hexadecimal spells the 32 bits of the value: $FFFFFFFF is -1.
        if (magnitude > 0xFFFFFFFFull)
            return false;
        const int bits = int(quint32(magnitude));
        *value = negative ? -bits : bits;
        return true;
    }
    // The negative limit is one larger: "-2147483648" is accepted through qlonglong, while
    // "2147483648" is rejected.
    const qulonglong limit = negative ? 2147483648ull : 2147483647ull;
    if (magnitude > limit)
        return false;
    *value = negative ? int(-qlonglong(magnitude)) : int(magnitude);
    return true;
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    int value = 0;
    // A missing key, an empty value or text that does not parse all give the default.
    return ParseInteger(ReadString(section, key, QString()), &value) ? value : defaultValue;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    // Any nonzero integer reads true; text such as "true" does not parse and gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString &section, const QString &key, double defaultValue) const
{
    const QString text = ReadString(section, key, QString()).trimmed();
    bool ok = false;
    // Example: under a locale whose decimal separator is ',', "2.5" fails because '.' is its group
    // separator; the fallback then reads 2.5 under the C locale. Infinite and NaN results give the
    // default.
    double value = m_locale.toDouble(text, &ok);
    // The file may have been written under a locale with the other decimal separator: either
    // of "." and "," is read as the decimal separator (numbers are written without grouping).
    if (!ok) {
        QString normal = text;
        normal.replace(QLatin1Char(','), QLatin1Char('.'));
        value = QLocale::c().toDouble(normal, &ok);
    }
    return ok && std::isfinite(value) ? value : defaultValue;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    QString flat = value;
    // CR LF is replaced first, so the pair becomes one space: "a\r\nb" turns into "a b".
    flat.replace(QLatin1String("\r\n"), QLatin1String(" "));
    flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));

    Section &s = sectionForWriting(section);
    const auto it = s.Keys.constFind(fold(key));
    if (it != s.Keys.constEnd()) {
        QString name;
        // The key keeps its spelling from the file. The line is marked modified only when its text
        // changes, so writing the same value again never makes UpdateFile write the file.
        parseEntry(s.Lines[*it], &name, nullptr);
        const QString line = name + QLatin1Char('=') + flat;
        if (s.Lines[*it] != line) {
            s.Lines[*it] = line;
            m_modified = true;
        }
        return;
    }
    // After the last key, so that comments and blank lines closing the section stay below.
    // No key stands after that place, so the key index needs no shifting.
    const int at = s.LastKeyLine + 1;
    // A new key is spelled as the caller gave it.
    s.Lines.insert(at, key + QLatin1Char('=') + flat);
    s.Keys.insert(fold(key), at);
    s.LastKeyLine = at;
    m_modified = true;
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteFloat(const QString &section, const QString &key, double value)
{
    // Fifteen significant digits in m_locale's decimal separator, without grouping; ReadFloat
    // reads the value back under either separator.
    WriteString(section, key, m_locale.toString(value, 'g', 15));
}

void TIniFile::DeleteKey(const QString &section, const QString &key)
{
    // Only the first section of the name, the one that lookups use, is searched.
    const auto it = m_sectionIndex.constFind(fold(section));
    if (it == m_sectionIndex.constEnd())
        return;
    Section &s = m_sections[*it];
    // Every line of the key: a later one would otherwise take the place of the deleted one.
    const QString folded = fold(key);
    QString name;
    const qsizetype removed = s.Lines.removeIf(
        [&](const QString &line) { return parseEntry(line, &name, nullptr) && fold(name) == folded; });
    if (removed == 0)
        return;
    // Removing lines shifts the indexes of the lines below them, so the key map and LastKeyLine
    // are rebuilt.
    indexKeys(s);
    m_modified = true;
}

void TIniFile::UpdateFile()
{
    // An unmodified file is never written, not even when it did not exist.
    if (!m_modified)
        return;
    QString text;
    // Every line, the last included, gets a line break, so a file without a final break gains one.
    for (const QString &line : std::as_const(m_preamble))
        text += line + m_lineBreak;
    for (const Section &s : std::as_const(m_sections)) {
        text += s.HeaderLine + m_lineBreak;
        for (const QString &line : s.Lines)
            text += line + m_lineBreak;
    }
    QStringEncoder encoder(m_encoding, m_byteOrderMark ? QStringEncoder::Flag::WriteBom
                                                       : QStringEncoder::Flag::Default);
    const QByteArray data = encoder.encode(text);

    QString reason;
    // On failure the exception leaves m_modified set, so a later UpdateFile tries again.
    if (!WriteFileAtomically(m_fileName, data, &reason))
        throw EIniFileException(QStringLiteral("Unable to write to %1: %2").arg(m_fileName, reason));
    m_modified = false;
}
