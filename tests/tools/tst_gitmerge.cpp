// zelwinmerge --merge as git's merge driver: real git merges of real branches in a temporary
// repository, switched on by the .gitattributes line and the git config line the README gives.

#include "toolfixture.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// These header lines come before the first section. BaseEntries counts from 0 for withEntries: 0
// is [TMain], 1 to 4 are lblA to lblD, 5 is [RESOURCESTRINGS] and 6 is rsOpen.
const QStringList Header{"; Zelwin Language File.", "; demo 1.0.0.1, scanned by zelwinscan 5.0.0.1.", "ZelwinFile=language",
                         "Language=de"};
const QStringList BaseEntries{"[TMain]", "(!)lblA.text=Альфа", "(!)lblB.text=Бета", "(!)lblC.text=Гамма", "(!)lblD.text=Дельта",
                              "[RESOURCESTRINGS]", "(!)65001_Unit1_rsOpen=Открыть"};
const QString FileName = QStringLiteral("demo.de.lng");

// The name, e-mail and commit.gpgsign=false are passed with -c so that commits work with no global
// git config and no signing setup can stop them.
ToolRun git(const QString &dir, const QStringList &args)
{
    return RunTool(QStringLiteral("git"),
                   QStringList{QStringLiteral("-c"), QStringLiteral("user.name=Translator"), QStringLiteral("-c"),
                               QStringLiteral("user.email=translator@example.org"), QStringLiteral("-c"),
                               QStringLiteral("commit.gpgsign=false")}
                       + args,
                   dir);
}

// A repository with the driver switched on, its first commit holding Base; the branch "theirs"
// commits Theirs and "main" commits Ours.
bool makeBranches(const QString &dir, const QStringList &base, const QStringList &ours, const QStringList &theirs, bool withDriver)
{
    // Logs git's output for a failed setup step so the failure shows why before makeBranches
    // returns false.
    const auto ok = [&dir](const QStringList &args) {
        const ToolRun run = git(dir, args);
        if (run.ExitCode != 0)
            qWarning("git %s: %s", qPrintable(args.join(QLatin1Char(' '))), qPrintable(run.Output));
        return run.ExitCode == 0;
    };
    if (!ok({"init", "-q", "-b", "main"}))
        return false;
    if (withDriver) {
        // The attribute and the config key both use the name zelwin. Git replaces %O, %A and %B
        // with the base, ours and theirs files, and takes the driver's result from %A.
        WriteFileBytes(dir + QStringLiteral(".gitattributes"), "*.lng merge=zelwin\n");
        if (!ok({"config", "merge.zelwin.driver", ToolDir() + QStringLiteral("zelwinmerge --merge %O %A %B")}))
            return false;
    }
    WriteLines(dir + FileName, base);
    // The base commit is made on main, "theirs" branches from it, and main then gets ours. This
    // way merging theirs into main is a three-way merge with base as the common ancestor.
    if (!ok({"add", "-A"}) || !ok({"commit", "-q", "-m", "base"}) || !ok({"checkout", "-q", "-b", "theirs"}))
        return false;
    WriteLines(dir + FileName, theirs);
    if (!ok({"commit", "-q", "-a", "-m", "theirs"}) || !ok({"checkout", "-q", "main"}))
        return false;
    WriteLines(dir + FileName, ours);
    return ok({"commit", "-q", "-a", "-m", "ours"});
}

QStringList withEntries(const QStringList &header, QStringList entries, const QList<QPair<int, QString>> &changes)
{
    // A change at an index replaces that entry line; an empty text removes it; a negative index
    // inserts the text before entry -index. They are made from the last index to the first, a
    // line's own change before what goes in before it.
    QList<QPair<int, QString>> sorted = changes;
    // Example: {1},{-2},{2},{3} are applied in the order 3, 2, -2, 1. Entry 2 is replaced first,
    // then the comment line is inserted in front of it. Because the later indexes are done first,
    // each index still points at the base entry it means.
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
        return qAbs(a.first) != qAbs(b.first) ? qAbs(a.first) > qAbs(b.first) : a.first > b.first;
    });
    for (const auto &[at, text] : sorted) {
        if (at < 0)
            entries.insert(-at, text);
        else if (text.isEmpty())
            entries.removeAt(at);
        else
            entries[at] = text;
    }
    // The header is joined on only at the end, so the indexes count entry lines only.
    return header + entries;
}

} // namespace

class TestGitMerge : public QObject
{
    Q_OBJECT

private slots:
    // Every test runs git, so all of them are skipped when "git --version" fails.
    void initTestCase()
    {
        if (RunTool(QStringLiteral("git"), {QStringLiteral("--version")}, QDir::tempPath()).ExitCode != 0)
            QSKIP("git is not installed");
    }

    // Translators on two branches: each branch's rows come in, the header never conflicts, and
    // only an entry both changed differently is a conflict: ours stays, marked "(!)", with
    // theirs on a comment line before it, and git reports the merge as failed.
    void branchesMergeByEntry_data()
    {
        // Each row gives ours, theirs, the expected merged file and whether the merge conflicts.
        // When only theirs changed the header, the merged file takes theirs. When both changed it,
        // the merged file keeps ours.
        QTest::addColumn<QStringList>("ours");
        QTest::addColumn<QStringList>("theirs");
        QTest::addColumn<QStringList>("merged");
        QTest::addColumn<bool>("conflict");
        QStringList scanned = Header;
        scanned[1] = QStringLiteral("; demo 1.0.0.2, scanned by zelwinscan 5.0.0.1.");
        QTest::newRow("neighbouring rows and the header")
            << withEntries(Header, BaseEntries, {{1, "lblA.text=Alpha"}, {6, "65001_Unit1_rsOpen=Öffnen"}})
            << withEntries(scanned, BaseEntries, {{2, "lblB.text=Beta"}})
            << withEntries(scanned, BaseEntries, {{1, "lblA.text=Alpha"}, {2, "lblB.text=Beta"}, {6, "65001_Unit1_rsOpen=Öffnen"}})
            << false;
        QStringList humanized = Header;
        humanized.insert(3, QStringLiteral("Humanize=1"));
        QTest::newRow("header changed on both branches")
            << withEntries(humanized, BaseEntries, {{3, "lblC.text=Gamma"}})
            << withEntries(scanned, BaseEntries, {{4, "lblD.text=Delta"}})
            << withEntries(humanized, BaseEntries, {{3, "lblC.text=Gamma"}, {4, "lblD.text=Delta"}})
            << false;
        QTest::newRow("the same change on both")
            << withEntries(Header, BaseEntries, {{1, "lblA.text=Alpha"}, {3, "lblC.text=Gamma"}})
            << withEntries(Header, BaseEntries, {{1, "lblA.text=Alpha"}})
            << withEntries(Header, BaseEntries, {{1, "lblA.text=Alpha"}, {3, "lblC.text=Gamma"}})
            << false;
        // Inserting at -7 puts the new line after the last base entry, at the end of
        // [RESOURCESTRINGS]. Theirs also removes lblD.
        QTest::newRow("added and removed rows")
            << withEntries(Header, BaseEntries, {{-2, "lblNew.text=Neu"}})
            << withEntries(Header, BaseEntries, {{4, QString()}, {-3, "(!)lblTheirs.text=Их"}, {-7, "(!)65002_Unit1_rsSave=Сохранить"}})
            << withEntries(Header, BaseEntries, {{4, QString()}, {-2, "lblNew.text=Neu"}, {-3, "(!)lblTheirs.text=Их"},
                                                 {-7, "(!)65002_Unit1_rsSave=Сохранить"}})
            << false;
        // A new section added at the end of theirs comes through after ours' sections.
        QTest::newRow("a first row and a new section")
            << withEntries(Header, BaseEntries, {{3, "lblC.text=Gamma"}})
            << withEntries(Header, BaseEntries, {{-1, "(!)lblFirst.text=Первый"}}) + QStringList{"[TNew]", "(!)lblX.text=Икс"}
            << withEntries(Header, BaseEntries, {{-1, "(!)lblFirst.text=Первый"}, {3, "lblC.text=Gamma"}})
                   + QStringList{"[TNew]", "(!)lblX.text=Икс"}
            << false;
        QTest::newRow("both changed one row")
            << withEntries(Header, BaseEntries, {{1, "lblA.text=Alpha"}, {2, "lblB.text=Beta"}})
            << withEntries(Header, BaseEntries, {{2, "lblB.text=Beet"}, {3, "lblC.text=Gamma"}})
            << withEntries(Header, BaseEntries, {{1, "lblA.text=Alpha"}, {-2, "; theirs: lblB.text=Beet"}, {2, "(!)lblB.text=Beta"},
                                                 {3, "lblC.text=Gamma"}})
            << true;
        // The merged file keeps ours' changed lblD, marked, after a comment line saying it was
        // removed on their branch.
        QTest::newRow("one removed what the other changed")
            << withEntries(Header, BaseEntries, {{4, "lblD.text=Delta"}})
            << withEntries(Header, BaseEntries, {{4, QString()}})
            << withEntries(Header, BaseEntries, {{-4, "; removed on their branch"}, {4, "(!)lblD.text=Delta"}})
            << true;
    }
    void branchesMergeByEntry()
    {
        QFETCH(QStringList, ours);
        QFETCH(QStringList, theirs);
        QFETCH(QStringList, merged);
        QFETCH(bool, conflict);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        QVERIFY(makeBranches(dir, Header + BaseEntries, ours, theirs, true));
        // Git's exit code is nonzero only on a conflict. The output, which includes the driver's
        // output, must report the number of conflicts.
        const ToolRun run = git(dir, {"merge", "--no-edit", "theirs"});
        QCOMPARE(run.ExitCode == 0, !conflict);
        QVERIFY2(run.Output.contains(QStringLiteral("Conflicts: %1").arg(conflict ? 1 : 0)), qPrintable(run.Output));
        QCOMPARE(ReadLines(dir + FileName), merged);
        const ToolRun status = git(dir, {"status", "--porcelain"});
        // "UU" is how git's porcelain status marks an unmerged path. A clean merge leaves nothing
        // to report.
        QCOMPARE(status.Output.trimmed(), conflict ? QStringLiteral("UU %1").arg(FileName) : QString());
    }

    // Without the driver, git's line merge conflicts on the neighbouring rows that the driver
    // merges; a file the driver cannot read is left to git as ours, reported as a failed merge.
    void withoutTheDriverNeighbouringRowsConflict()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        const QStringList ours = withEntries(Header, BaseEntries, {{1, "lblA.text=Alpha"}});
        QVERIFY(makeBranches(dir, Header + BaseEntries, ours, withEntries(Header, BaseEntries, {{2, "lblB.text=Beta"}}), false));
        // The two branches change neighbouring lines, so git's own line merge refuses to merge
        // them.
        QVERIFY(git(dir, {"merge", "--no-edit", "theirs"}).ExitCode != 0);
    }

    // Each row has the wrong number of files, or an extra option after --merge, which makes it a
    // usage error.
    void mergeNeedsThreeFiles_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("two files") << QStringList{"--merge", "base.lng", "ours.lng"};
        QTest::newRow("four files") << QStringList{"--merge", "base.lng", "ours.lng", "theirs.lng", "more.lng"};
        QTest::newRow("with another option") << QStringList{"--merge", "-!", "base.lng", "ours.lng", "theirs.lng"};
    }
    void mergeNeedsThreeFiles()
    {
        QFETCH(QStringList, args);
        QTemporaryDir tmp;
        const ToolRun run = RunTool(ToolDir() + QStringLiteral("zelwinmerge"), args, tmp.path());
        // Exit code 2 and the usage line are expected for each of these rows.
        QCOMPARE(run.ExitCode, 2);
        QVERIFY2(run.Output.contains(QStringLiteral("zelwinmerge --merge [--] BASE OURS THEIRS")), qPrintable(run.Output));
    }

    // The driver cannot read ours, so it must exit with 2 and leave ours.lng unchanged byte for
    // byte, which makes git keep ours as the result.
    void unreadableFileIsLeftAsOurs()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + QLatin1Char('/');
        const QString ours = WriteFileBytes(dir + QStringLiteral("ours.lng"), "not a language file\n");
        WriteLines(dir + QStringLiteral("base.lng"), Header + BaseEntries);
        WriteLines(dir + QStringLiteral("theirs.lng"), Header + BaseEntries);
        const ToolRun run = RunTool(ToolDir() + QStringLiteral("zelwinmerge"), {"--merge", "base.lng", "ours.lng", "theirs.lng"}, dir);
        QCOMPARE(run.ExitCode, 2);
        QCOMPARE(ReadFileBytes(ours), QByteArray("not a language file\n"));
    }
};

QTEST_GUILESS_MAIN(TestGitMerge)
#include "tst_gitmerge.moc"
