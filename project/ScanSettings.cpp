/*
 * Reads and edits the scanner settings as a list of text lines. Every key is found through
 * LineHoldsKey, which passes over comment lines, and its value is the text after the line's first
 * "=". GetProp and SetProp work on the first line holding a key; GetStrProp and SetStrProp work on
 * all of them as one multi-line value. ReadScanSettingsValues and WriteScanSettingsValues map the
 * known keys to TScanSettingsValues through these. A key that no line holds is never added by a
 * write.
 */
#include "project/ScanSettings.h"

#include "langfile/LangFile.h"
#include "platform/exceptions.h"

#include <QFileInfo>

namespace {

bool isBlankOrControl(QChar c)
{
    // Every code point up to 0x20 counts: space, tab, CR, LF and the other C0 controls; DEL and
    // non-ASCII blanks do not.
    return c.unicode() <= 0x20;
}

QString valueOf(const QString &line)
{
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

const QString KeySkipEmpty = QStringLiteral("SkipEmpty");
const QString KeyMustHaveChars = QStringLiteral("MustHaveChars");
const QString KeySkipNames = QStringLiteral("SkipNames");
const QString KeySkipObjects = QStringLiteral("SkipObjects");
const QString KeySkipClasses = QStringLiteral("SkipClasses");
const QString KeySkipUnits = QStringLiteral("SkipUnits");
// Lower case, unlike the other keys; the match is case-sensitive, so a line "Subst=" does not hold
// it.
const QString KeySubst = QStringLiteral("subst");
const QString KeyHumanize = QStringLiteral("Humanize");
const QString KeyHumanizedCR = QStringLiteral("HumanizedCR");
const QString KeyHumanizedCRLF = QStringLiteral("HumanizedCRLF");
const QString KeyHumanizedLF = QStringLiteral("HumanizedLF");

// Joins the lines of a list memo on writing; MustHaveChars passes an empty separator, so its lines
// are joined with nothing between them.
const QString ListSeparator = QStringLiteral(",");

// Starts from an empty text, so a key that no line holds reads as empty, since GetProp leaves
// Value untouched.
QString propOf(const QStringList &Lines, const QString &K)
{
    QString value;
    GetProp(Lines, K, value);
    return value;
}

QString strPropOf(const QStringList &Lines, const QString &K)
{
    QString value;
    // GetStrProp appends to Value, so it must start empty, as it does here.
    GetStrProp(Lines, K, value);
    return value;
}

QString boolText(bool Value)
{
    return Value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QString TrimBlanksAndControls(const QString &s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlankOrControl(s.at(begin)))
        ++begin;
    // This loop stops at begin, so an all-blank string ends with begin == end and gives an empty
    // text.
    while (end > begin && isBlankOrControl(s.at(end - 1)))
        --end;
    return s.mid(begin, end - begin);
}

bool IsScanSettingsComment(const QString &Line)
{
    return TrimBlanksAndControls(Line).startsWith(QLatin1Char(';'));
}

bool LineHoldsKey(const QString &Line, const QString &K)
{
    // The comment test comes first: "; SkipEmpty=0" is not read as a value.
    return !IsScanSettingsComment(Line) && Line.contains(K + QLatin1Char('='));
}

void GetProp(const QStringList &Lines, const QString &K, QString &Value)
{
    for (const QString &line : Lines) {
        if (LineHoldsKey(line, K)) {
            Value = valueOf(line);
            return;
        }
    }
}

QString ScanSettingsPath(const QString &ToolDir)
{
    const QString dotted = ToolDir + QStringLiteral("zelwinscan.ini");
    const QString blank = ToolDir + QStringLiteral("zelwinscan ini");
    // If neither name exists, the dotted name is returned, so a new file is created under it.
    return !QFileInfo::exists(dotted) && QFileInfo::exists(blank) ? blank : dotted;
}

QStringList PropValues(const QStringList &Lines, const QString &K)
{
    QStringList values;
    for (const QString &line : Lines) {
        if (LineHoldsKey(line, K))
            values.append(valueOf(line));
    }
    return values;
}

void GetStrProp(const QStringList &Lines, const QString &K, QString &Value)
{
    // Lines "subst=a" and "subst=b" give "a\r\nb\r\n", which the trim turns into "a\r\nb".
    for (const QString &value : PropValues(Lines, K))
        Value += value + QStringLiteral("\r\n");
    Value = TrimBlanksAndControls(Value);
}

void SetProp(QStringList &Lines, const QString &K, const QString &Value)
{
    for (QString &line : Lines) {
        if (LineHoldsKey(line, K)) {
            // Keeps the key and its "=", so anything before the key on that line survives.
            line = line.left(line.indexOf(QLatin1Char('=')) + 1) + Value;
            return;
        }
    }
}

void SetStrProp(QStringList &Lines, const QString &K, const QString &Value)
{
    const QStringList values = SplitLangLines(Value);
    if (values.isEmpty())
        return;
    // Stays 0 when no line holds K, which puts the new lines at the top.
    qsizetype pos = 0;
    // After a removal, j points at the first line past the run. That line does not contain "K=",
    // so the ++j that steps over it misses nothing.
    for (qsizetype j = 0; j < Lines.size(); ++j) {
        if (IsScanSettingsComment(Lines.at(j)) || !LineHoldsKey(Lines.at(j), K))
            continue;
        // The run goes on through the lines that contain "K=", comments among them.
        qsizetype end = j + 1;
        while (end < Lines.size() && Lines.at(end).contains(K + QLatin1Char('=')))
            ++end;
        Lines.remove(j, end - j);
        // Positions are taken after each removal. Trace: [x, K=a, K=b, y, K=c] becomes [x, y, K=c]
        // with pos 1, then [x, y] with pos 2, so the new lines go in after y.
        pos = j;
    }
    for (qsizetype i = 0; i < values.size(); ++i)
        Lines.insert(pos + i, K + QLatin1Char('=') + values.at(i));
}

bool StrToBool(const QString &S)
{
    const QString text = TrimBlanksAndControls(S);
    bool isNumber = false;
    // Any number is accepted: "0.0" gives false, "-1" and "0.5" give true. An empty text is no
    // number and falls through to the exception.
    const double number = text.toDouble(&isNumber);
    if (isNumber)
        return number != 0;
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(S));
}

QString SingleLineValue(const QString &Text, const QString &Separator)
{
    // Such a text is returned with its surrounding blanks intact.
    if (!Text.contains(QLatin1Char('\n')) && !Text.contains(QLatin1Char('\r')))
        return Text;
    QString value;
    for (const QString &line : SplitLangLines(Text)) {
        const QString part = TrimBlanksAndControls(line);
        if (part.isEmpty())
            continue;
        // With Separator ",", the lines "a," and " b" give "a,b", the same as "a" and "b": no
        // second comma is added.
        if (!value.isEmpty() && !value.endsWith(Separator) && !part.startsWith(Separator))
            value += Separator;
        value += part;
    }
    return value;
}

QStringList SkipListItems(const QString &List)
{
    QStringList items;
    const qsizetype n = List.size();
    qsizetype i = 0;
    // Consumes a whole run of blanks, controls and commas, so "a ,, b" separates exactly as "a,b"
    // does.
    const auto skipSeparator = [&] {
        while (i < n && (isBlankOrControl(List.at(i)) || List.at(i) == QLatin1Char(',')))
            ++i;
    };
    skipSeparator();
    while (i < n) {
        QString item;
        // Trace: the input "x ""y"", z" in quotes gives the single item x "y", z.
        if (List.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (List.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && List.at(i + 1) == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    // A quote that is never closed runs to the end of List, and what was read
                    // still counts as the item.
                    ++i;
                    break;
                }
                item += List.at(i++);
            }
        } else {
            const qsizetype start = i;
            // A quote that is not at an item's start stays part of the item.
            while (i < n && !isBlankOrControl(List.at(i)) && List.at(i) != QLatin1Char(','))
                ++i;
            item = List.mid(start, i - start);
        }
        if (!item.isEmpty())
            items.append(item);
        // Text right after a closing quote starts a new item: "a"b gives a and b.
        skipSeparator();
    }
    return items;
}

TScanSettingsValues ReadScanSettingsValues(const QStringList &Lines)
{
    TScanSettingsValues v;
    const QString skipEmpty = TrimBlanksAndControls(propOf(Lines, KeySkipEmpty));
    v.SkipEmpty = skipEmpty.isEmpty() || StrToBool(skipEmpty);
    v.MustHaveChars = propOf(Lines, KeyMustHaveChars);
    v.SkipNames = propOf(Lines, KeySkipNames);
    v.SkipObjects = propOf(Lines, KeySkipObjects);
    v.SkipClasses = propOf(Lines, KeySkipClasses);
    v.SkipUnits = propOf(Lines, KeySkipUnits);
    v.Subst = strPropOf(Lines, KeySubst).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Only exactly "1" is true: "True" or "2" read as false, and so does a missing key, although
    // the field's default is true.
    v.Humanize = TrimBlanksAndControls(propOf(Lines, KeyHumanize)) == QLatin1String("1");
    v.HumanizedCR = TrimBlanksAndControls(propOf(Lines, KeyHumanizedCR));
    v.HumanizedCRLF = TrimBlanksAndControls(propOf(Lines, KeyHumanizedCRLF));
    v.HumanizedLF = TrimBlanksAndControls(propOf(Lines, KeyHumanizedLF));
    return v;
}

void WriteScanSettingsValues(QStringList &Lines, const TScanSettingsValues &Values)
{
    // Each SetProp changes only a line that already holds its key; the memo's folding into one
    // line happens before the write.
    SetProp(Lines, KeySkipEmpty, boolText(Values.SkipEmpty));
    SetProp(Lines, KeyMustHaveChars, SingleLineValue(Values.MustHaveChars, QString()));
    SetProp(Lines, KeySkipNames, SingleLineValue(Values.SkipNames, ListSeparator));
    SetProp(Lines, KeySkipObjects, SingleLineValue(Values.SkipObjects, ListSeparator));
    SetProp(Lines, KeySkipClasses, SingleLineValue(Values.SkipClasses, ListSeparator));
    SetProp(Lines, KeySkipUnits, SingleLineValue(Values.SkipUnits, ListSeparator));
    // Subst alone may stay on several lines, replacing every subst line at the place of the last
    // run.
    SetStrProp(Lines, KeySubst, Values.Subst);
    SetProp(Lines, KeyHumanize, boolText(Values.Humanize));
    SetProp(Lines, KeyHumanizedCR, Values.HumanizedCR);
    SetProp(Lines, KeyHumanizedCRLF, Values.HumanizedCRLF);
    SetProp(Lines, KeyHumanizedLF, Values.HumanizedLF);
}
