/*
 * Builds ScanSettings from the lines of a settings file. ParseScanSettings takes the raw values,
 * strips blanks and controls from MustHaveChars, splits the skip lists, parses each non-blank
 * Subst line into a SubstRule and fills the value encoding with defaults. ReadScanSettings reads
 * the file under a size limit, decodes its lines and parses them. A malformed subst rule throws
 * EConvertError, and a file that cannot be read throws EFOpenError.
 */
#include "tools/common/scansettings.h"

#include "langfile/LangFile.h"
#include "platform/exceptions.h"

#include <QRegularExpression>

namespace {

QString orDefault(const QString &value, const QString &fallback)
{
    return value.isEmpty() ? fallback : value;
}

} // namespace

// Splits at the first '=' only, so the replacement may hold '='. For "Form.*.Caption=%2" the
// pattern is Form, *, Caption. A %n outside 1 to 3 throws, as does a side left empty.
SubstRule::SubstRule(const QString &Rule)
{
    const qsizetype eq = Rule.indexOf(QLatin1Char('='));
    const QString stored = eq < 0 ? QString() : Rule.left(eq).trimmed();
    m_replacement = eq < 0 ? QString() : Rule.mid(eq + 1).trimmed();
    if (stored.isEmpty() || m_replacement.isEmpty())
        throw EConvertError(QStringLiteral("subst rule \"%1\" is not of the form property=name").arg(Rule));
    m_pattern = stored.split(QLatin1Char('.'));
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+)"));
    for (auto it = placeholder.globalMatch(m_replacement); it.hasNext();) {
        const int n = it.next().captured(1).toInt();
        if (n < 1 || n > m_pattern.size())
            throw EConvertError(QStringLiteral("subst rule \"%1\": %%2 names no part of %3")
                                    .arg(Rule).arg(n).arg(stored));
    }
}

// Matches only a property with as many dot-separated parts, each equal ignoring case or facing a
// *. Any other property gives an empty string.
QString SubstRule::Apply(const QString &Property) const
{
    const QStringList parts = Property.split(QLatin1Char('.'));
    if (parts.size() != m_pattern.size())
        return {};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (m_pattern[i] != QLatin1String("*") && m_pattern[i].compare(parts[i], Qt::CaseInsensitive) != 0)
            return {};
    }
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+)"));
    QString out;
    qsizetype last = 0;
    for (auto it = placeholder.globalMatch(m_replacement); it.hasNext();) {
        const auto m = it.next();
        // With the rule above, "form.Button.caption" gives "Button". The index stays in range
        // because the constructor bounded n by the pattern's part count, which equals parts.size()
        // here.
        out += m_replacement.mid(last, m.capturedStart() - last) + parts[m.captured(1).toInt() - 1];
        last = m.capturedEnd();
    }
    return out + m_replacement.mid(last);
}

ScanSettings ParseScanSettings(const QStringList &Lines)
{
    const TScanSettingsValues values = ReadScanSettingsValues(Lines);
    ScanSettings s;
    s.SkipEmpty = values.SkipEmpty;
    s.MustHaveChars = values.MustHaveChars;
    // Removes U+0000 to U+0020, so spaces and control characters never count as required.
    s.MustHaveChars.remove(QRegularExpression(QStringLiteral("[\\x00-\\x20]")));
    s.SkipNames = SkipListItems(values.SkipNames);
    s.SkipObjects = SkipListItems(values.SkipObjects);
    s.SkipClasses = SkipListItems(values.SkipClasses);
    s.SkipUnits = SkipListItems(values.SkipUnits);
    // One rule per line; a malformed one throws out of ParseScanSettings.
    for (const QString &rule : values.Subst.split(QLatin1Char('\n'))) {
        if (const QString r = TrimBlanksAndControls(rule); !r.isEmpty())
            s.Subst.append(SubstRule(r));
    }
    // An empty sequence would lose the line breaks it stands for: the divider, then one
    // backslash, take its place.
    ValueEncoding &e = s.Encoding;
    e.Humanize = values.Humanize;
    QString divider;
    GetProp(Lines, QStringLiteral("HumanizeDivider"), divider);
    // With HumanizedCR unset and divider "|", CR becomes "|", while LF still defaults to a
    // backslash.
    e.Divider = orDefault(TrimBlanksAndControls(divider), QStringLiteral("\\"));
    e.CR = orDefault(values.HumanizedCR, e.Divider);
    e.CRLF = orDefault(values.HumanizedCRLF, e.Divider);
    e.LF = orDefault(values.HumanizedLF, QStringLiteral("\\"));
    return s;
}

ScanSettings ReadScanSettings(const QString &Path)
{
    QByteArray bytes;
    QString reason;
    if (!ReadRegularFile(Path, MaxSettingsFileSize, &bytes, &reason))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(Path, reason));
    return ParseScanSettings(DecodeEditorLangLines(bytes, AnsiCodePage()));
}
