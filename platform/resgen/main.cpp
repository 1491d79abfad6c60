// zelwinresgen: turns resource scripts into declarations, definitions and the string table.
//
// A resource script declares the resource strings of one unit:
//   ; a comment (also "#")
//   unit ZELWIN.Localizer
//   rsZelwinMark 65114 "*ZELWIN*Mark*"
//   rsOther "text with \r\n escapes"
// Strings without an identifier get one downward from 65535, skipping those in use.
//
//   zelwinresgen header <script> <out.h>
//   zelwinresgen table <out.cpp> <out.strings> <script>...

#include "platform/fileio.h"
#include "platform/stringtable.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <cstdio>

namespace {

struct Script
{
    QString Unit;
    QList<ResStringEntry> Entries; // Identifier 0 = to be assigned
};

[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "zelwinresgen: %s\n", qPrintable(message));
    std::exit(1);
}

Script readScript(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot open %1").arg(path));
    static const QRegularExpression unitRe(QStringLiteral("^unit\\s+([A-Za-z_][A-Za-z0-9_.]*)\\s*$"));
    static const QRegularExpression entryRe(
        QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\s+(?:([0-9]+)\\s+)?\"((?:[^\"\\\\]|\\\\.)*)\"\\s*$"));
    Script script;
    QSet<QString> names;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const QString where = QStringLiteral("%1:%2: ").arg(path).arg(i + 1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (const auto m = unitRe.match(line); m.hasMatch()) {
            if (!script.Unit.isEmpty())
                fail(where + QStringLiteral("a second unit line"));
            script.Unit = m.captured(1);
            continue;
        }
        const auto m = entryRe.match(line);
        if (!m.hasMatch())
            fail(where + QStringLiteral("expected: name [identifier] \"text\""));
        if (script.Unit.isEmpty())
            fail(where + QStringLiteral("the unit line must come first"));
        ResStringEntry e;
        e.Unit = script.Unit;
        e.Name = m.captured(1);
        if (names.contains(e.Name))
            fail(where + QStringLiteral("%1 is declared twice").arg(e.Name));
        names.insert(e.Name);
        if (!m.captured(2).isEmpty()) {
            bool ok = false;
            e.Identifier = m.captured(2).toUInt(&ok);
            if (!ok || e.Identifier == 0 || e.Identifier > 65535)
                fail(where + QStringLiteral("identifier out of range 1..65535"));
        }
        if (!UnescapeText(m.captured(3), &e.Text))
            fail(where + QStringLiteral("bad escape in text"));
        script.Entries.append(e);
    }
    if (script.Unit.isEmpty())
        fail(path + QStringLiteral(": no unit line"));
    return script;
}

void writeFile(const QString &path, const QByteArray &data)
{
    QString reason;
    if (!WriteFileAtomically(path, data, &reason))
        fail(QStringLiteral("cannot write %1: %2").arg(path, reason));
}

QString namespaceOf(const QString &unit)
{
    return QString(unit).replace(QLatin1Char('.'), QStringLiteral("::"));
}

int header(const QString &scriptPath, const QString &outPath)
{
    const Script s = readScript(scriptPath);
    QString out;
    QTextStream ts(&out);
    ts << "// Generated from " << scriptPath << " by zelwinresgen; do not edit.\n"
       << "#pragma once\n#include \"platform/resstrings.h\"\n\nnamespace " << namespaceOf(s.Unit) << " {\n";
    for (const ResStringEntry &e : s.Entries)
        ts << "extern const TResStringRec " << e.Name << ";\n";
    ts << "}\n";
    writeFile(outPath, out.toUtf8());
    return 0;
}

int table(const QString &cppPath, const QString &tablePath, const QStringList &scriptPaths)
{
    QList<Script> scripts;
    QSet<QString> units;
    QSet<quint32> used;
    for (const QString &p : scriptPaths) {
        Script s = readScript(p);
        if (units.contains(s.Unit))
            fail(QStringLiteral("unit %1 is declared by two scripts").arg(s.Unit));
        units.insert(s.Unit);
        for (const ResStringEntry &e : s.Entries) {
            if (e.Identifier == 0)
                continue;
            if (used.contains(e.Identifier))
                fail(QStringLiteral("%1: identifier %2 is used twice").arg(p).arg(e.Identifier));
            used.insert(e.Identifier);
        }
        scripts.append(s);
    }
    quint32 next = 65535;
    QList<ResStringEntry> all;
    for (Script &s : scripts) {
        for (ResStringEntry &e : s.Entries) {
            if (e.Identifier == 0) {
                while (next > 0 && used.contains(next))
                    --next;
                if (next == 0)
                    fail(QStringLiteral("no identifiers left"));
                e.Identifier = next;
                used.insert(next);
            }
            all.append(e);
        }
    }
    std::sort(all.begin(), all.end(), [](const ResStringEntry &a, const ResStringEntry &b) {
        return a.Identifier < b.Identifier;
    });

    QString out;
    QTextStream ts(&out);
    ts << "// Generated by zelwinresgen; do not edit.\n#include \"platform/resstrings.h\"\n\n";
    for (const Script &s : scripts) {
        ts << "namespace " << namespaceOf(s.Unit) << " {\n";
        for (const ResStringEntry &e : s.Entries)
            ts << "extern const TResStringRec " << e.Name << ";\nconst TResStringRec " << e.Name
               << " = {nullptr, " << e.Identifier << "};\n";
        ts << "}\n";
    }
    writeFile(cppPath, out.toUtf8());
    writeFile(tablePath, WriteStringTable(all));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("header"))
        return header(args[1], args[2]);
    if (args.size() >= 4 && args[0] == QLatin1String("table"))
        return table(args[1], args[2], args.mid(3));
    std::fprintf(stderr, "usage: zelwinresgen header <script> <out.h>\n"
                         "       zelwinresgen table <out.cpp> <out.strings> <script>...\n");
    return 2;
}
