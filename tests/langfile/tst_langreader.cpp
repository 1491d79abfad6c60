// The grammar of a language file's lines and the reader that the runtime and the editor share.
#include "langfile/LangReader.h"

#include <QtTest>

namespace {

// A line's entry parts as one text: prefix|name|value, the value marked "-" when there is none.
QString Parts(const TLangEntry &Entry)
{
    // The "-" tells an entry with no "=" from one whose value is empty: "Label1.Caption" gives
    // "|Label1.Caption|-", while "(q)Name=" gives "(q)|Name|".
    return Entry.Prefix.toString() + QLatin1Char('|') + Entry.Name.toString() + QLatin1Char('|')
           + (Entry.HasValue ? Entry.Value.toString() : QStringLiteral("-"));
}

// The lines NextSection and NextEntry give, as "number:line", a section's entries after it.
QStringList BySections(const QStringList &Lines)
{
    // The reader goes over all lines at once, so numbers count from 1 across the whole input,
    // header included; the inner loop drains a section's entries before NextSection is asked for
    // the next one.
    QStringList read;
    TLangReader reader{LangLines(Lines)};
    for (TLangLine section; reader.NextSection(&section);) {
        read.append(QString::number(section.Number) + QLatin1Char(':') + section.Text.toString());
        for (TLangLine entry; reader.NextEntry(&entry);)
            read.append(QString::number(entry.Number) + QLatin1Char(':') + entry.Text.toString());
    }
    return read;
}

} // namespace

// Each test slot runs once for every row its _data slot adds, fetching that row's columns by name.
class TestLangReader : public QObject
{
    Q_OBJECT

private slots:
    void entryParts_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("parts");
        QTest::addColumn<QChar>("marker");

        // Each row gives a line, the expected Parts text and the expected Marker. A prefix is
        // exactly three UTF-16 units, "(", any one unit and ")", at the very start of the text
        // before the first "=".
        QTest::newRow("plain") << "Label1.Caption=Text" << "|Label1.Caption|Text" << QChar();
        QTest::newRow("untranslated") << "(!)Label1.Caption=Text" << "(!)|Label1.Caption|Text" << QChar(u'!');
        // Only the first "=" splits, so later ones stay in the value: "a=b".
        QTest::newRow("deleted") << "(x)Name{2}=a=b" << "(x)|Name{2}|a=b" << QChar(u'x');
        // Any single character in brackets is a marker; entryParts checks that only "(!)" sets
        // IsUntranslated and only "(x)" sets IsDeleted.
        QTest::newRow("other marker") << "(q)Name=" << "(q)|Name|" << QChar(u'q');
        QTest::newRow("no value") << "Label1.Caption" << "|Label1.Caption|-" << QChar();
        QTest::newRow("no value, marked") << "(!)Name" << "(!)|Name|-" << QChar(u'!');
        QTest::newRow("empty name") << "=x" << "||x" << QChar();
        QTest::newRow("a bracket later") << "a(!)=v" << "|a(!)|v" << QChar();
        QTest::newRow("marker only") << "(!)" << "(!)||-" << QChar(u'!');
        QTest::newRow("marker and empty name") << "(!)=v" << "(!)||v" << QChar(u'!');
        // The middle character may itself be a bracket: "())" is a whole prefix and the name is
        // empty.
        QTest::newRow("a bracket as the marker") << "())=x" << "())||x" << QChar(u')');
        QTest::newRow("Cyrillic marker") << QStringLiteral("(\u0436)a=b") << QStringLiteral("(\u0436)|a|b")
                                         << QChar(u'\u0436');
        // A name part that begins with "(" but with no whole "(c)" has no prefix: it is kept,
        // so that the editor writes the line back as it was read.
        QTest::newRow("prefix without its bracket") << "(xy=1" << "|(xy|1" << QChar();
        QTest::newRow("two brackets, two letters") << "(ab)c=d" << "|(ab)c|d" << QChar();
        QTest::newRow("marker without its bracket") << "(!a=b" << "|(!a|b" << QChar();
        QTest::newRow("two characters") << "(x=v" << "|(x|v" << QChar();
        QTest::newRow("empty brackets") << "()=x" << "|()|x" << QChar();
        // The prefix is sought only in the text before the first "=", here just "(", so "(=)" is
        // no prefix and the value is ")a=b".
        QTest::newRow("prefix cut by the =") << "(=)a=b" << "|(|)a=b" << QChar();
        QTest::newRow("bracket alone") << "(" << "|(|-" << QChar();
        QTest::newRow("bracket alone, value") << "(=v" << "|(|v" << QChar();
        // The emoji takes two UTF-16 units, so the brackets do not enclose exactly one unit and no
        // prefix is taken.
        QTest::newRow("character of two UTF-16 units")
            << QStringLiteral("(\U0001F600)X=1") << QStringLiteral("|(\U0001F600)X|1") << QChar();
        // The prefix must start at index 0; a byte-order mark there is not stripped and stays in
        // the name.
        QTest::newRow("byte-order mark before the bracket")
            << QStringLiteral("\uFEFF(!)a=b") << QStringLiteral("|\uFEFF(!)a|b") << QChar();
    }

    void entryParts()
    {
        QFETCH(QString, line);
        QFETCH(QString, parts);
        QFETCH(QChar, marker);
        const TLangEntry entry = LangEntryOf(line);
        QCOMPARE(Parts(entry), parts);
        QCOMPARE(entry.Marker(), marker);
        QCOMPARE(entry.IsUntranslated(), entry.Prefix == u"(!)");
        QCOMPARE(entry.IsDeleted(), entry.Prefix == u"(x)");
        // This follows the raw line's first character, so it holds for "(xy=1" even though that
        // line has no prefix.
        QCOMPARE(entry.BeginsWithParenthesis(), line.startsWith(u'('));
        // The editor writes an entry as its marker in brackets, its name, "=" and its value.
        if (entry.HasValue) {
            // Rebuilding gives back the line for every row with a value, because a bracket that is
            // not a whole prefix stays in the name; rows without a value are skipped, since
            // writing them would add an "=".
            const QString written = (marker.isNull() ? QString() : QLatin1Char('(') + marker + QLatin1Char(')'))
                                    + entry.Name.toString() + QLatin1Char('=') + entry.Value.toString();
            QCOMPARE(written, line);
        }
    }

    void lineKinds_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<TLangLineKind>("kind");
        QTest::addColumn<QString>("section");

        // Only the empty line is Blank; row "blank-looking entry" shows that a space is not
        // trimmed away.
        QTest::newRow("blank") << "" << TLangLineKind::Blank << "";
        QTest::newRow("comment") << "; a=b" << TLangLineKind::Comment << "";
        QTest::newRow("section") << "[TForm1]" << TLangLineKind::Section << "TForm1";
        QTest::newRow("tr section") << "[tr MainWindow]" << TLangLineKind::Section << "tr MainWindow";
        // The last character goes whatever it is.
        QTest::newRow("section without bracket") << "[TForm1" << TLangLineKind::Section << "TForm";
        // A one-character "[" loses that character as both first and last, leaving an empty but
        // non-null name.
        QTest::newRow("bracket alone") << "[" << TLangLineKind::Section << "";
        // A leading "[" decides the kind before any "=" is looked at.
        QTest::newRow("section with =") << "[a=b]" << TLangLineKind::Section << "a=b";
        QTest::newRow("entry") << "Name=Value" << TLangLineKind::Entry << "";
        QTest::newRow("blank-looking entry") << " " << TLangLineKind::Entry << "";
    }

    void lineKinds()
    {
        QFETCH(QString, line);
        QFETCH(TLangLineKind, kind);
        QFETCH(QString, section);
        QCOMPARE(LangLineKind(line), kind);
        // IsSectionLine must agree with LangLineKind for every kind.
        QCOMPARE(IsSectionLine(line), kind == TLangLineKind::Section);
        if (kind == TLangLineKind::Section) {
            QCOMPARE(SectionName(line).toString(), section);
            // An empty name is still a name: a tr() context or a class of none.
            QVERIFY(!SectionName(line).isNull());
        }
    }

    void sectionsAndEntries_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("read");

        const QStringList header{QStringLiteral("; Zelwin Language File."), QStringLiteral("Humanize=1"), QString()};
        QTest::newRow("header passed over") << (header + QStringList{"[A]", "x=1", "", "; note", "y=2", "[B]", "z=3"})
                                            << QStringList{"4:[A]", "5:x=1", "8:y=2", "9:[B]", "10:z=3"};
        QTest::newRow("no section") << header << QStringList{};
        // NextEntry returns false at once when the next non-blank line is a section, and the blank
        // line before "[C]" is passed over.
        QTest::newRow("empty sections") << QStringList{"[A]", "[B]", "", "[C]"} << QStringList{"1:[A]", "2:[B]", "4:[C]"};
        QTest::newRow("marked entries are entries")
            << QStringList{"[A]", "(!)x=1", "(x)y=2"} << QStringList{"1:[A]", "2:(!)x=1", "3:(x)y=2"};
    }

    void sectionsAndEntries()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, read);
        QCOMPARE(BySections(lines), read);
    }

    void sectionLeftUnread()
    {
        // NextSection passes over the entries of a section that nobody read.
        TLangReader reader{LangLines(QStringList{"h", "[A]", "a=1", "b=2", "[B]", "c=3"})};
        TLangLine line;
        QVERIFY(reader.NextSection(&line));
        QCOMPARE(line.Text, u"[A]");
        QVERIFY(reader.NextSection(&line));
        QCOMPARE(line.Text, u"[B]");
        // The number counts every line from the first, "h" included, so "[B]" is 5.
        QCOMPARE(line.Number, 5);
        QVERIFY(reader.NextEntry(&line));
        QCOMPARE(line.Text, u"c=3");
        QVERIFY(!reader.NextEntry(&line));
        QVERIFY(!reader.NextSection(&line));
    }

    // The first reader stops at "[B]" after NextEntry refuses it; Next must then give "[B]" again
    // rather than lose it.
    void everyLineInOrder()
    {
        // Next gives every line once, the section line an entry stopped at included, and tells
        // the header from the rest.
        const QStringList lines{"; sig", "", "[A]", "a=1", "[B]", "", "; c"};
        TLangReader reader{LangLines(lines)};
        TLangLine line;
        QVERIFY(reader.NextSection(&line));
        QVERIFY(reader.NextEntry(&line));
        QVERIFY(!reader.NextEntry(&line));
        QStringList rest;
        while (reader.Next(&line))
            rest.append(QString::number(line.Number) + (line.InHeader ? QStringLiteral("h:") : QStringLiteral(":"))
                        + line.Text.toString());
        // Next gives the blank and comment lines that NextEntry skips; none after the first
        // section is marked InHeader.
        QCOMPARE(rest, (QStringList{"5:[B]", "6:", "7:; c"}));

        TLangReader all{LangLines(lines)};
        QStringList header;
        // The loop ends on the first line not InHeader, leaving that line, "[A]", in line.
        while (all.Next(&line) && line.InHeader)
            header.append(line.Text.toString());
        QCOMPARE(header, lines.first(2));
        QCOMPARE(line.Text, u"[A]");
    }

    void fileFailureIsTold()
    {
        // A file in a folder that does not exist cannot be opened; Next then gives no line and
        // Failure holds a reason.
        TLangReader reader(LangLines::RuntimeFile(QStringLiteral("/nonexistent/folder/x.lng")));
        TLangLine line;
        QVERIFY(!reader.Next(&line));
        QVERIFY(!reader.Failure().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLangReader)
#include "tst_langreader.moc"
