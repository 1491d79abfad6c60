/*
 * Converts between a list of resource strings and the stored tab-separated UTF-8 table.
 * WriteStringTable writes one line per entry with its text passed through EscapeText, and
 * ReadStringTable splits each line into four fields and undoes the escaping with UnescapeText.
 * Because escaping turns tabs and line breaks into backslash pairs, a text never adds a field or a
 * line, so the reader can split on plain tab and newline.
 */
#include "platform/stringtable.h"

QString ResStringEntry::QualifiedName() const
{
    QString unit = Unit;
    // Every dot is replaced, so unit a.b with name C gives a_b_C.
    unit.replace(QLatin1Char('.'), QLatin1Char('_'));
    return unit + QLatin1Char('_') + Name;
}

QString EscapeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default: out += c;
        }
    }
    return out;
}

bool UnescapeText(QStringView escaped, QString *text)
{
    QString out;
    out.reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        // The characters up to the next backslash are taken as they are, in one piece.
        const qsizetype backslash = escaped.indexOf(QLatin1Char('\\'), i);
        // Without a further backslash, end is the size, so the rest is copied and the check below
        // ends the loop; otherwise i lands on the backslash, and the ++i below plus the loop's own
        // ++i step past the escape pair.
        const qsizetype end = backslash < 0 ? escaped.size() : backslash;
        out.append(escaped.sliced(i, end - i));
        i = end;
        if (i == escaped.size())
            break;
        // A backslash as the last character has no escape letter, so the whole text is refused.
        if (++i >= escaped.size())
            return false;
        switch (escaped.at(i).unicode()) {
        case '\\': out += QLatin1Char('\\'); break;
        case '"': out += QLatin1Char('"'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        default: return false;
        }
    }
    *text = out;
    return true;
}

QByteArray WriteStringTable(const QList<ResStringEntry> &entries)
{
    QString out;
    for (const ResStringEntry &e : entries) {
        out += QString::number(e.Identifier) + QLatin1Char('\t') + e.Unit + QLatin1Char('\t') + e.Name
            + QLatin1Char('\t') + EscapeText(e.Text) + QLatin1Char('\n');
    }
    return out.toUtf8();
}

QList<ResStringEntry> ReadStringTable(const QByteArray &data, bool *ok, QString *error)
{
    QList<ResStringEntry> result;
    const QString table = QString::fromUtf8(data);
    int lineNo = 0;
    for (const QStringView line : QStringView(table).tokenize(QLatin1Char('\n'))) {
        ++lineNo;
        if (line.isEmpty())
            continue;
        const QList<QStringView> fields = line.split(QLatin1Char('\t'));
        ResStringEntry e;
        bool numOk = false;
        if (fields.size() == 4)
            e.Identifier = fields[0].toUInt(&numOk);
        // Identifiers must lie in 1 to 65535; a line with 0 or 70000 makes the table invalid.
        if (!numOk || e.Identifier == 0 || e.Identifier > 65535 || fields[1].isEmpty() || fields[2].isEmpty()
            || !UnescapeText(fields[3], &e.Text)) {
            if (ok)
                *ok = false;
            if (error)
                *error = QStringLiteral("malformed string table line %1").arg(lineNo);
            // One bad line discards every entry already read.
            return {};
        }
        e.Unit = fields[1].toString();
        e.Name = fields[2].toString();
        result.append(e);
    }
    if (ok)
        *ok = true;
    return result;
}
