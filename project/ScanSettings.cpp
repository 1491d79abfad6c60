#include "project/ScanSettings.h"

#include "langfile/LangFile.h"
#include "platform/exceptions.h"

namespace {

bool isBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20;
}

QString trimBlanksAndControls(const QString &s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlankOrControl(s.at(begin)))
        ++begin;
    while (end > begin && isBlankOrControl(s.at(end - 1)))
        --end;
    return s.mid(begin, end - begin);
}

QString valueOf(const QString &line)
{
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

} // namespace

bool IsScanSettingsComment(const QString &Line)
{
    return trimBlanksAndControls(Line).startsWith(QLatin1Char(';'));
}

bool LineHoldsKey(const QString &Line, const QString &K)
{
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

void GetStrProp(const QStringList &Lines, const QString &K, QString &Value)
{
    for (const QString &line : Lines) {
        if (LineHoldsKey(line, K))
            Value += valueOf(line) + QStringLiteral("\r\n");
    }
    Value = trimBlanksAndControls(Value);
}

void SetProp(QStringList &Lines, const QString &K, const QString &Value)
{
    for (QString &line : Lines) {
        if (LineHoldsKey(line, K)) {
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
    qsizetype pos = 0;
    for (qsizetype j = 0; j < Lines.size(); ++j) {
        if (IsScanSettingsComment(Lines.at(j)) || !LineHoldsKey(Lines.at(j), K))
            continue;
        // The run goes on through the lines that contain "K=", comments among them.
        qsizetype end = j + 1;
        while (end < Lines.size() && Lines.at(end).contains(K + QLatin1Char('=')))
            ++end;
        Lines.remove(j, end - j);
        pos = j;
    }
    for (qsizetype i = 0; i < values.size(); ++i)
        Lines.insert(pos + i, K + QLatin1Char('=') + values.at(i));
}

bool StrToBool(const QString &S)
{
    const QString text = trimBlanksAndControls(S);
    bool isNumber = false;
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
    if (!Text.contains(QLatin1Char('\n')) && !Text.contains(QLatin1Char('\r')))
        return Text;
    QString value;
    for (const QString &line : SplitLangLines(Text)) {
        const QString part = trimBlanksAndControls(line);
        if (part.isEmpty())
            continue;
        if (!value.isEmpty() && !value.endsWith(Separator) && !part.startsWith(Separator))
            value += Separator;
        value += part;
    }
    return value;
}
