#include "tools/common/scansettings.h"

#include "langfile/LangFile.h"
#include "platform/exceptions.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool isBlankOrControl(QChar c)
{
    return c.unicode() <= 32;
}

QString trimmedControls(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlankOrControl(s.at(b)))
        ++b;
    while (e > b && isBlankOrControl(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

bool toBoolean(const QString &value)
{
    bool isNumber = false;
    const qlonglong n = value.toLongLong(&isNumber);
    if (isNumber)
        return n != 0;
    if (value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(value));
}

QString orDefault(const QString &value, const QString &fallback)
{
    return value.isEmpty() ? fallback : value;
}

} // namespace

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
        out += m_replacement.mid(last, m.capturedStart() - last) + parts[m.captured(1).toInt() - 1];
        last = m.capturedEnd();
    }
    return out + m_replacement.mid(last);
}

QString ScanSettingsPath(const QString &ToolDir)
{
    const QString dotted = ToolDir + QStringLiteral("zelwinscan.ini");
    const QString blank = ToolDir + QStringLiteral("zelwinscan ini");
    return !QFileInfo::exists(dotted) && QFileInfo::exists(blank) ? blank : dotted;
}

bool IsSettingsComment(const QString &Line)
{
    return trimmedControls(Line).startsWith(QLatin1Char(';'));
}

bool SettingsLineHoldsKey(const QString &Line, const QString &Key)
{
    return !IsSettingsComment(Line) && Line.contains(Key + QLatin1Char('='));
}

QString SettingsValue(const QStringList &Lines, const QString &Key, bool *Found)
{
    for (const QString &line : Lines) {
        if (SettingsLineHoldsKey(line, Key)) {
            if (Found)
                *Found = true;
            return line.mid(line.indexOf(QLatin1Char('=')) + 1);
        }
    }
    if (Found)
        *Found = false;
    return {};
}

QStringList SettingsValues(const QStringList &Lines, const QString &Key)
{
    QStringList values;
    for (const QString &line : Lines) {
        if (SettingsLineHoldsKey(line, Key))
            values.append(trimmedControls(line.mid(line.indexOf(QLatin1Char('=')) + 1)));
    }
    return values;
}

QStringList SplitSkipList(const QString &Text)
{
    QStringList names;
    QString current;
    bool quoted = false;
    for (const QChar c : Text) {
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            else
                current += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',') || isBlankOrControl(c)) {
            if (!current.isEmpty())
                names.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        names.append(current);
    return names;
}

ScanSettings ParseScanSettings(const QStringList &Lines)
{
    const auto value = [&Lines](const char *key) {
        return trimmedControls(SettingsValue(Lines, QString::fromLatin1(key)));
    };
    ScanSettings s;
    const QString skipEmpty = value("SkipEmpty");
    s.SkipEmpty = skipEmpty.isEmpty() || toBoolean(skipEmpty);
    s.MustHaveChars = value("MustHaveChars");
    s.MustHaveChars.remove(QRegularExpression(QStringLiteral("[\\x00-\\x20]")));
    s.SkipNames = SplitSkipList(value("SkipNames"));
    s.SkipObjects = SplitSkipList(value("SkipObjects"));
    s.SkipClasses = SplitSkipList(value("SkipClasses"));
    s.SkipUnits = SplitSkipList(value("SkipUnits"));
    for (const QString &rule : SettingsValues(Lines, QStringLiteral("subst"))) {
        if (!rule.isEmpty())
            s.Subst.append(SubstRule(rule));
    }
    // An empty sequence would lose the line breaks it stands for: the divider, then one
    // backslash, take its place.
    ValueEncoding &e = s.Encoding;
    e.Humanize = value("Humanize") == QLatin1String("1");
    e.Divider = orDefault(value("HumanizeDivider"), QStringLiteral("\\"));
    e.CR = orDefault(value("HumanizedCR"), e.Divider);
    e.CRLF = orDefault(value("HumanizedCRLF"), e.Divider);
    e.LF = orDefault(value("HumanizedLF"), QStringLiteral("\\"));
    return s;
}

ScanSettings ReadScanSettings(const QString &Path)
{
    return ParseScanSettings(ReadEditorLangFile(Path));
}
