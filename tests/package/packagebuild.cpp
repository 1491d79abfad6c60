/*
 * Runs programs and CMake builds to their end, gathering merged output into a TRunResult, and
 * fills a folder with tools copied from the build, with settings that accept Latin letters.
 * Language files are read as lines, and ForEachEntry visits the entry lines of their text
 * sections. ScannedPieces splits those entries into pieces at written line breaks,
 * TranslateEveryEntry prefixes each piece and writes the file back, and DumpedPieces splits a
 * program's text dump the same way so the sets can be compared. The README's Equipping section
 * yields fenced blocks: named ones go to ReadmeFiles, which WriteFiles puts on disk, and nameless
 * ones go to ReadmeSnippets.
 */
#include "packagebuild.h"

#include "langfile/LangFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

TRunResult RunToEnd(const QString &Program, const QStringList &Arguments, const QString &WorkingDir,
                    const QProcessEnvironment &Environment)
{
    QProcess process;
    // With merged channels, readAll below returns stdout and stderr together, so a failure message
    // carries both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(Environment);
    if (!WorkingDir.isEmpty())
        process.setWorkingDirectory(WorkingDir);
    process.start(Program, Arguments);
    // A timeout of -1 waits as long as the program runs; a program that cannot start makes this
    // false, and so Ok is false too.
    const bool finished = process.waitForFinished(-1);
    TRunResult result;
    result.Output = QString::fromLocal8Bit(process.readAll());
    // All three must hold: a crashed program is not a normal exit, whatever its code.
    result.Ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!result.Ok)
        result.Output = Program + QLatin1Char(' ') + Arguments.join(QLatin1Char(' ')) + QStringLiteral(" failed:\n") + result.Output;
    return result;
}

TRunResult BuildProject(const QString &SourceDir, const QString &BuildDir, const QStringList &Options)
{
    const QString cmake = QStringLiteral(ZELWIN_CMAKE_COMMAND);
    QStringList configure{QStringLiteral("-S"), SourceDir, QStringLiteral("-B"), BuildDir,
                          QStringLiteral("-G"), QStringLiteral(ZELWIN_CMAKE_GENERATOR),
                          QStringLiteral("-DCMAKE_BUILD_TYPE=") + QStringLiteral(ZELWIN_BUILD_TYPE),
                          QStringLiteral("-DCMAKE_CXX_COMPILER=") + QStringLiteral(ZELWIN_CXX_COMPILER)};
    if (const QString launcher = QStringLiteral(ZELWIN_CXX_LAUNCHER); !launcher.isEmpty())
        configure.append(QStringLiteral("-DCMAKE_CXX_COMPILER_LAUNCHER=") + launcher);
    const TRunResult configured = RunToEnd(cmake, configure + Options);
    // The build is only tried after the configuration succeeded; otherwise the configure result is
    // returned as it is.
    if (!configured.Ok)
        return configured;
    TRunResult built = RunToEnd(cmake, {QStringLiteral("--build"), BuildDir, QStringLiteral("-j2")});
    // The returned output holds both runs, configuration first, so one message shows the whole
    // sequence.
    built.Output.prepend(configured.Output);
    return built;
}

TRunResult BuildAgainstPackage(const QString &SourceDir, const QString &BuildDir)
{
    // CMAKE_PREFIX_PATH points CMake's package search at the package prefix.
    return BuildProject(SourceDir, BuildDir, {QStringLiteral("-DCMAKE_PREFIX_PATH=") + QStringLiteral(ZELWIN_PACKAGE_PREFIX)});
}

QString EnglishToolFolder(const QString &Folder)
{
    const QString built = qEnvironmentVariable("ZELWIN_BIN_DIR") + QStringLiteral("/zelwin5/");
    const QString tools = Folder + QLatin1Char('/');
    QDir().mkpath(tools);
    for (const QString &name : {QStringLiteral("zelwinscan"), QStringLiteral("zelwinmerge"), QStringLiteral("zelwin.diz")}) {
        // The old file is removed first because QFile::copy does not overwrite, so a second call
        // on the same folder would otherwise fail.
        QFile::remove(tools + name);
        if (!QFile::copy(built + name, tools + name))
            qFatal("cannot copy %s", qPrintable(built + name));
    }
    // The shipped settings keep Russian texts only; the program's own language here is English.
    QStringList settings = ReadEditorLangFile(built + QStringLiteral("zelwinscan.ini"));
    for (QString &line : settings) {
        // Only MustHaveChars lines are replaced; every other settings line is written back as
        // read.
        if (line.startsWith(QLatin1String("MustHaveChars=")))
            line = QStringLiteral("MustHaveChars=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    }
    WriteLangFile(tools + QStringLiteral("zelwinscan.ini"), settings);
    return tools;
}

namespace {

// The humanized line breaks of a value.
const QRegularExpression &LineBreaks()
{
    // Matches the written escapes backslash-r backslash-n, backslash-r or backslash-n inside a
    // value, not real line-break characters; the pair is tried first, so "\r\n" counts as one
    // break, not two.
    static const QRegularExpression breaks(QStringLiteral(R"(\\r\\n|\\r|\\n)"));
    return breaks;
}

} // namespace

QStringList ValuePieces(const QString &Value)
{
    // Empty parts are dropped: "a\n\nb" gives "a" and "b", and a value made only of breaks gives
    // nothing.
    return Value.split(LineBreaks(), Qt::SkipEmptyParts);
}

namespace {

const QString UpdateMarker = QStringLiteral("(!)");

bool IsTextSection(const QString &Line)
{
    // Every bracketed section except [RESOURCESTRINGS] counts as a text section.
    return Line.startsWith(QLatin1Char('[')) && Line != QLatin1String("[RESOURCESTRINGS]");
}

// Calls Visit(line) for every entry line of the form and text sections.
template <typename F>
void ForEachEntry(QStringList &Lines, F Visit)
{
    bool inTexts = false;
    for (QString &line : Lines) {
        // A header sets the state until the next header, so lines before the first header are
        // never visited; ';' comments and lines without '=' are skipped.
        if (line.startsWith(QLatin1Char('[')))
            inTexts = IsTextSection(line);
        else if (inTexts && !line.startsWith(QLatin1Char(';')) && line.contains(QLatin1Char('=')))
            Visit(line);
    }
}

} // namespace

QSet<QString> ScannedPieces(const QString &LanguageFile)
{
    QStringList lines = ReadEditorLangFile(LanguageFile);
    QSet<QString> pieces;
    ForEachEntry(lines, [&pieces](QString &line) {
        // section(…, 1) keeps everything after the first '=', including any later '=' characters.
        for (const QString &piece : ValuePieces(line.section(QLatin1Char('='), 1)))
            pieces.insert(piece);
    });
    return pieces;
}

QStringList TranslateEveryEntry(const QString &LanguageFile, const QString &Mark)
{
    QStringList lines = ReadEditorLangFile(LanguageFile);
    QStringList translated;
    ForEachEntry(lines, [&](QString &line) {
        // A translated entry loses the marker of a new or changed one.
        if (line.startsWith(UpdateMarker))
            line.remove(0, UpdateMarker.size());
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString value = line.mid(eq + 1);
        QString marked;
        // Empty pieces, such as those between two adjacent breaks, get no mark and are not listed,
        // so the breaks survive unchanged; with Mark "[de]", the value "Yes\nNo" becomes
        // "[de]Yes\n[de]No".
        const auto mark = [&](const QString &piece) {
            if (!piece.isEmpty()) {
                marked += Mark + piece;
                translated.append(Mark + piece);
            }
        };
        qsizetype done = 0;
        for (auto m = LineBreaks().globalMatch(value); m.hasNext();) {
            const auto lineBreak = m.next();
            mark(value.mid(done, lineBreak.capturedStart() - done));
            marked += lineBreak.captured();
            done = lineBreak.capturedEnd();
        }
        mark(value.mid(done));
        // The key and its '=' stay as they were; only the value is replaced.
        line = line.left(eq + 1) + marked;
    });
    WriteLangFile(LanguageFile, lines);
    return translated;
}

QSet<QString> DumpedPieces(const QString &Dump)
{
    QSet<QString> pieces;
    for (const QString &line : Dump.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // In the dump, a line break inside a value is the two characters backslash-n; empty parts
        // are dropped as in ValuePieces, so the two sets compare piece for piece.
        for (const QString &piece : line.section(QLatin1Char('='), 1).split(QStringLiteral("\\n"), Qt::SkipEmptyParts))
            pieces.insert(piece);
    }
    return pieces;
}

namespace {

// The fenced blocks of the README's equipping section: (file name or empty, text).
QList<std::pair<QString, QString>> ReadmeBlocks()
{
    QFile readme(qEnvironmentVariable("ZELWIN_SOURCE_DIR") + QStringLiteral("/README.md"));
    if (!readme.open(QIODevice::ReadOnly))
        qFatal("cannot read README.md");
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype start = text.indexOf(QLatin1String("\n## Equipping"));
    // Without a later "## " heading, the section runs to the end of the text.
    const qsizetype end = text.indexOf(QLatin1String("\n## "), start + 1);
    const QString section = text.mid(start, end < 0 ? -1 : end - start);
    // A fence opens with a language word and an optional file name: "```cmake CMakeLists.txt"
    // gives the name "CMakeLists.txt". The lazy (.*?) stops at the first closing fence, and the
    // final newline it consumes is added back below.
    static const QRegularExpression block(QStringLiteral("\n```\\w+ *(\\S*)\n(.*?)\n```\n"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QList<std::pair<QString, QString>> blocks;
    for (auto m = block.globalMatch(section); m.hasNext();) {
        const auto match = m.next();
        blocks.append({match.captured(1), match.captured(2) + QLatin1Char('\n')});
    }
    return blocks;
}

} // namespace

QMap<QString, QString> ReadmeFiles()
{
    QMap<QString, QString> files;
    // If two blocks carry the same name, the QMap keeps the later text.
    for (const auto &[name, text] : ReadmeBlocks()) {
        if (!name.isEmpty())
            files.insert(name, text);
    }
    return files;
}

QStringList ReadmeSnippets()
{
    QStringList snippets;
    for (const auto &[name, text] : ReadmeBlocks()) {
        if (name.isEmpty())
            snippets.append(text);
    }
    return snippets;
}

void WriteFiles(const QString &Dir, const QMap<QString, QString> &Files)
{
    QDir().mkpath(Dir);
    for (auto it = Files.cbegin(); it != Files.cend(); ++it) {
        QFile file(Dir + QLatin1Char('/') + it.key());
        // Each file is written as UTF-8; if it cannot be opened, or fewer bytes are written than
        // expected, the program ends.
        if (!file.open(QIODevice::WriteOnly) || file.write(it.value().toUtf8()) != it.value().toUtf8().size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
    }
}
