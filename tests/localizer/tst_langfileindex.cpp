// The index of a large language file's tr() texts: a program that loads the file through its
// index gives every tr() text, form text and resource string and makes every report (file and
// line) exactly as the file read whole gives them, whatever state the index is found in; an
// index that is not the file's, or not whole, is made anew, and one that cannot be written
// changes nothing.

#include "LangFixture.h"

#include "langfile/LangFile.h"
#include "langfile/LangReader.h"
#include "langfile/StringUtils.h"
#include "langfile/TrTexts.h"
#include "langfile/ValueEncoding.h"
#include "localizer/LangFileIndex.h"
#include "localizer/TrTextTable.h"
#include "localizer/ZELWIN.Localizer.h"
#include "localizer/ZELWIN.Localizer_p.h"
#include "localizer/ZELWIN.TrTranslator.h"
#include "platform/resstrings.h"

#include <QDataStream>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Enough texts for a file above the size from which the runtime keeps an index.
constexpr int TextCount = 40000;
const QByteArray Context("Generated");
const QByteArray SecondContext("Second");
// The counts each plural text is asked for.
const QList<int> Counts{-1, 0, 1, 2, 5, 11, 21, 112};

QByteArray Source(int I)
{
    return "Text " + QByteArray::number(I);
}

QString Key(const QByteArray &Context, const QByteArray &Source)
{
    return TrKeyText(TrKey(Context, Source, ""));
}

// TextCount tr() texts with every kind of entry the reader treats apart: plural forms,
// repeated entries, marked ones, bad keys, the head file's "#n", empty values and values with
// line breaks. Tag goes into every text, so that two files differ.
//
// BigBody: a Russian file of them in two runs of tr() sections with a form section and
// the resource strings between them and around them.
QStringList GeneratedSection(const QString &Tag)
{
    QStringList body{QStringLiteral("[tr ") + QString::fromLatin1(Context) + QLatin1Char(']')};
    for (int i = 0; i < TextCount; ++i) {
        const QString key = Key(Context, Source(i));
        switch (i % 97) {
        case 0: // a plural text with all three forms
            body << key + QStringLiteral("#0=%n текст ") + Tag << key + QStringLiteral("#1=%n текста ") + Tag
                 << key + QStringLiteral("#2=%n текстов ") + Tag;
            break;
        case 1: // a plural text lacking its middle form
            body << key + QStringLiteral("#0=%n штука") << key + QStringLiteral("#2=%n штук");
            break;
        case 2:
            body << QStringLiteral("(!)") + key + QStringLiteral("=не переведено");
            break;
        case 3:
            body << QStringLiteral("(x)") + key + QStringLiteral("=устарело");
            break;
        case 4:
            body << key + QStringLiteral("=");
            break;
        case 5: // repeated: the first counts
            body << key + QStringLiteral("=первый ") + Tag << key + QStringLiteral("=второй");
            break;
        case 6:
            body << key + QStringLiteral("#n=Head plural");
            break;
        case 7:
            body << key + QStringLiteral("=Две\\nстроки\\r\\nи ещё ") + Tag;
            break;
        case 8:
            body << QStringLiteral("; a comment") << QString() << key + QStringLiteral("{2}=С версией ") + Tag;
            break;
        case 9:
            body << QStringLiteral("not-a-key=x");
            break;
        default:
            body << key + QStringLiteral("=Текст %1 ").arg(i) + Tag;
        }
    }
    return body;
}

QStringList BigBody(const QString &Tag)
{
    QStringList body{QStringLiteral("Language=ru"), QStringLiteral("[TTestForm]"),
                     QStringLiteral("Caption=Форма ") + Tag, QStringLiteral("Label1.Caption=Метка\\nв две строки")};
    body << GeneratedSection(Tag) << QStringLiteral("[RESOURCESTRINGS]") << MarkEntry();
    for (const ResStringEntry &e : ProgramStringTable()) {
        if (e.QualifiedName() != MarkQualifiedName)
            body << QString::number(e.Identifier) + QLatin1Char('_') + e.QualifiedName() + QStringLiteral("=Перевод ") + Tag;
    }
    body << QStringLiteral("[TTestFrame]") << QStringLiteral("Caption=Рамка ") + Tag
         << QStringLiteral("(!)Label1.Caption=не переведено");
    body << QStringLiteral("[tr ") + QString::fromLatin1(SecondContext) + QLatin1Char(']');
    for (int i = 0; i < 50; ++i)
        body << Key(SecondContext, Source(i)) + QStringLiteral("=Второй %1 ").arg(i) + Tag;
    body << Key(SecondContext, Source(3)) + QStringLiteral("=повтор");
    return body;
}

// What a program shows for every tr() text of BigBody, and for every resource string and form
// text, and the reports a load makes (as ZELWIN_REPORTS writes them: file, line, text).
struct TShown
{
    QStringList TrTexts;
    QStringList Strings;
    QList<TResForm> Forms;
    QStringList Reports;
};

bool SameForms(const QList<TResForm> &A, const QList<TResForm> &B)
{
    return std::equal(A.cbegin(), A.cend(), B.cbegin(), B.cend(), [](const TResForm &a, const TResForm &b) {
        return a.ClassName == b.ClassName && a.Paths == b.Paths && a.Values == b.Values && a.Lines == b.Lines;
    });
}

void AppendTrTexts(QStringList *Shown, int Count, const std::function<QString(const QByteArray &, int)> &Text)
{
    for (int i = 0; i < Count; ++i) {
        for (const int n : Counts) {
            // The plural forms are asked for of the plural texts only: any text takes n alike.
            if (n >= 0 && i % 97 > 1)
                continue;
            Shown->append(Text(Source(i), n));
        }
    }
}

// The tr() texts as the file read whole says them, by the rules of the runtime's translator: the
// first entry of a text and form counts, marked entries and the head file's "#n" translate
// nothing, a plural text lacking the form a count needs, or with an empty one, gives nothing.
QStringList ExpectedTrTexts(const QString &Path)
{
    bool read = false;
    const QStringList lines = ReadRuntimeLangFile(Path, &read);
    const ValueEncoding encoding = ValueEncoding::FromHeader(lines);
    struct TForms
    {
        QStringList Texts;
        bool Plural = false;
    };
    QHash<quint64, TForms> texts;
    QSet<std::pair<quint64, qsizetype>> seen;
    TLangReader reader{LangLines(lines)};
    for (TLangLine section; reader.NextSection(&section);) {
        if (TrSectionContext(section.Section().toString()).isNull())
            continue;
        for (TLangLine line; reader.NextEntry(&line);) {
            const TLangEntry entry = line.Entry();
            quint64 key = 0;
            int form = -1;
            const qsizetype brace = entry.Name.indexOf(u'{');
            if (!entry.Prefix.isEmpty() || !ParseTrEntryName((brace < 0 ? entry.Name : entry.Name.first(brace)).toString(), &key, &form)
                || (form < 0 && entry.Name.contains(u'#')))
                continue;
            const qsizetype at = qMax(form, 0);
            if (seen.contains({key, at}))
                continue;
            seen.insert({key, at});
            TForms &f = texts[key];
            if (f.Texts.size() <= at)
                f.Texts.resize(at + 1);
            f.Texts[at] = encoding.Decode(entry.Value.toString(), CRLF);
            f.Plural = f.Plural || form >= 0;
        }
    }
    const TPluralRule rule = PluralRuleOf(QStringLiteral("ru"));
    const auto text = [&](const QByteArray &Context, const QByteArray &Source, int N) {
        const auto it = texts.constFind(TrKey(Context, Source, ""));
        if (it == texts.cend())
            return QString();
        const qsizetype form = N >= 0 && it->Plural ? PluralFormIndex(rule, N) : 0;
        return form < it->Texts.size() ? it->Texts[form] : QString();
    };
    QStringList shown;
    AppendTrTexts(&shown, TextCount, [&](const QByteArray &S, int N) { return text(Context, S, N); });
    AppendTrTexts(&shown, 50, [&](const QByteArray &S, int N) { return text(SecondContext, S, N); });
    return shown;
}

// The reports Load makes, as ZELWIN_REPORTS=1 writes them to standard error.
QStringList ReportsOf(const std::function<void()> &Load)
{
    QTemporaryFile capture;
    if (!capture.open())
        return {QStringLiteral("no file to capture the reports in")};
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    Load();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    capture.seek(0);
    QStringList reports;
    for (const QString &line : QString::fromUtf8(capture.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("zelwin: ")))
            reports.append(line);
    }
    return reports;
}

TShown LoadAndShow(const QString &Path)
{
    TShown shown;
    ResetRuntime();
    shown.Reports = ReportsOf([&Path] { ZariRavivivoz->LoadLanguageFile(Path); });
    const TTrTranslator &translator = ZariRavivivoz->TrTranslator();
    const auto text = [&translator](const QByteArray &Context, const QByteArray &Source, int N) {
        return translator.translate(Context.constData(), Source.constData(), nullptr, N);
    };
    AppendTrTexts(&shown.TrTexts, TextCount, [&](const QByteArray &S, int N) { return text(Context, S, N); });
    AppendTrTexts(&shown.TrTexts, 50, [&](const QByteArray &S, int N) { return text(SecondContext, S, N); });
    for (const ResStringEntry &e : ProgramStringTable()) {
        QString s;
        shown.Strings.append(ZariRavivivoz->Stringer().GetString(int(e.Identifier), s) ? s : QStringLiteral("(none)"));
    }
    shown.Forms = ZariRavivivoz->ResForms();
    return shown;
}

QByteArray ReadAll(const QString &Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The index at IndexPath, made from File, with the count of its header lines made huge and its
// checksum made to fit again: a forged index that only its counts give away. Empty when the
// index cannot be read.
QByteArray WithForgedCount(const QString &IndexPath, const QString &File)
{
    const QByteArray bytes = ReadAll(IndexPath);
    TLangFileIndex index;
    TTrTextTable table;
    const std::optional<TLangFileStamp> stamp = LangFileStampOf(File);
    if (!stamp || !ReadLangFileIndex(IndexPath, *stamp, &index, &table))
        return {};
    // The header lines begin the bytes after the header, and the header holds their checksum.
    QByteArray lines;
    {
        QDataStream out(&lines, QIODevice::WriteOnly);
        out << index.KeyLines;
    }
    const qsizetype after = bytes.indexOf(lines);
    const quint64 sum = LangFileIndexChecksum(QByteArrayView(bytes).sliced(after));
    const qsizetype sumAt = bytes.left(after).indexOf(QByteArray(reinterpret_cast<const char *>(&sum), sizeof sum));
    if (after <= 0 || sumAt < 0)
        return {};
    QByteArray forged = bytes;
    const char count[4] = {char(0xff), char(0xff), char(0xff), char(0xf0)};
    forged.replace(after, 4, count, 4);
    const quint64 forgedSum = LangFileIndexChecksum(QByteArrayView(forged).sliced(after));
    forged.replace(sumAt, sizeof forgedSum, reinterpret_cast<const char *>(&forgedSum), sizeof forgedSum);
    return forged;
}

// Replaces the file at Path, as another copy of a program replaces an index: the runtime may
// have the old one mapped.
void Overwrite(const QString &Path, const QByteArray &Bytes)
{
    QSaveFile file(Path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(Bytes), Bytes.size());
    QVERIFY(file.commit());
}

// The inode and the modification time of a file: whether it was written again.
QPair<quint64, qint64> Written(const QString &Path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(Path).constData(), &st) != 0)
        return {0, 0};
    return {quint64(st.st_ino), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

} // namespace

class TestLangFileIndex : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file;
    QString m_other;
    // The file read whole, with no index: what every load must show.
    TShown m_whole;
    // The index of m_file as a load makes it.
    QByteArray m_index;

    QString indexPath() const { return LangFileIndexPath(m_file); }

    void setCacheFolder(const QString &Folder) { qputenv("XDG_CACHE_HOME", QFile::encodeName(Folder)); }

    void compareWithWhole(const TShown &Shown, const TShown &Whole)
    {
        QCOMPARE(Shown.TrTexts.size(), Whole.TrTexts.size());
        for (qsizetype i = 0; i < Whole.TrTexts.size(); ++i) {
            if (Shown.TrTexts[i] != Whole.TrTexts[i])
                QFAIL(qPrintable(QStringLiteral("tr() text %1: \"%2\", the file says \"%3\"").arg(i).arg(Shown.TrTexts[i], Whole.TrTexts[i])));
        }
        QCOMPARE(Shown.Strings, Whole.Strings);
        QVERIFY(SameForms(Shown.Forms, Whole.Forms));
        QCOMPARE(Shown.Reports, Whole.Reports);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Every report to standard error as well, with its file and line.
        qputenv("ZELWIN_REPORTS", "1");
        m_file = m_dir.filePath(QStringLiteral("big.ru.lng"));
        m_other = m_dir.filePath(QStringLiteral("other.ru.lng"));
        WriteLang(m_file, BigBody(QStringLiteral("один")));
        WriteLang(m_other, BigBody(QStringLiteral("другой")));
        QVERIFY(QFileInfo(m_file).size() > 1 << 20);

        // No cache folder can be made under a file: the file is read whole.
        setCacheFolder(m_file + QStringLiteral("/cache"));
        m_whole = LoadAndShow(m_file);
        QVERIFY(!QFileInfo::exists(indexPath()));
        // The reference is the file read by the rules themselves, not the runtime's own reading.
        QCOMPARE(m_whole.TrTexts, ExpectedTrTexts(m_file));
        // The file makes reports of its tr() sections in both runs, and has forms and strings.
        QVERIFY(std::any_of(m_whole.Reports.cbegin(), m_whole.Reports.cend(),
                            [](const QString &r) { return r.contains(QLatin1String("Duplicate line")); }));
        QVERIFY(m_whole.Reports.last().contains(QStringLiteral("=повтор")));
        // Reports of the parts between runs of tr() sections name their lines too.
        QVERIFY(m_whole.Reports[m_whole.Reports.size() - 2].contains(QStringLiteral("Untranslated line")));
        QCOMPARE(m_whole.Forms.size(), 2);
        QVERIFY(m_whole.Strings.contains(QStringLiteral("Перевод один")));

        setCacheFolder(m_dir.filePath(QStringLiteral("cache")));
        compareWithWhole(LoadAndShow(m_file), m_whole);
        m_index = ReadAll(indexPath());
        QVERIFY(!m_index.isEmpty());
    }

    void everyStateOfTheIndex_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("madeAnew");
        QTest::newRow("made before") << QStringLiteral("made") << false;
        QTest::newRow("missing") << QStringLiteral("missing") << true;
        QTest::newRow("cut short") << QStringLiteral("truncated") << true;
        QTest::newRow("of another file") << QStringLiteral("other") << true;
        QTest::newRow("random bytes") << QStringLiteral("random") << true;
        QTest::newRow("one byte changed") << QStringLiteral("flipped") << true;
        QTest::newRow("empty") << QStringLiteral("empty") << true;
        QTest::newRow("forged count, checksum made to fit") << QStringLiteral("forged") << true;
    }

    void everyStateOfTheIndex()
    {
        QFETCH(QString, state);
        QFETCH(bool, madeAnew);
        Overwrite(indexPath(), m_index);
        if (state == QLatin1String("missing")) {
            QVERIFY(QFile::remove(indexPath()));
        } else if (state == QLatin1String("truncated")) {
            Overwrite(indexPath(), m_index.left(m_index.size() / 2));
        } else if (state == QLatin1String("other")) {
            LoadAndShow(m_other);
            QVERIFY(QFile::remove(indexPath()));
            QVERIFY(QFile::copy(LangFileIndexPath(m_other), indexPath()));
        } else if (state == QLatin1String("random")) {
            QByteArray noise(m_index.size(), '\0');
            QRandomGenerator generator(38);
            for (char &c : noise)
                c = char(generator.bounded(256));
            Overwrite(indexPath(), noise);
        } else if (state == QLatin1String("flipped")) {
            QByteArray damaged = m_index;
            damaged[damaged.size() * 3 / 4] = char(damaged[damaged.size() * 3 / 4] ^ 0x20);
            Overwrite(indexPath(), damaged);
        } else if (state == QLatin1String("empty")) {
            Overwrite(indexPath(), QByteArray());
        } else if (state == QLatin1String("forged")) {
            const QByteArray forged = WithForgedCount(indexPath(), m_file);
            QVERIFY(!forged.isEmpty());
            Overwrite(indexPath(), forged);
        }
        const auto before = Written(indexPath());
        compareWithWhole(LoadAndShow(m_file), m_whole);
        QCOMPARE(Written(indexPath()) != before, madeAnew);
        QCOMPARE(ReadAll(indexPath()), m_index);
        // And the index now in place gives the same again.
        compareWithWhole(LoadAndShow(m_file), m_whole);
    }

    // An edit that keeps the file's size and inode: its modification time tells it.
    void staleIndexAfterAnEditOfTheSameSize()
    {
        const QString edited = m_dir.filePath(QStringLiteral("edited.ru.lng"));
        QFile::remove(edited);
        QVERIFY(QFile::copy(m_file, edited));
        LoadAndShow(edited);
        QVERIFY(QFileInfo::exists(LangFileIndexPath(edited)));
        QByteArray bytes = ReadAll(edited);
        const QByteArray from = QStringLiteral("Текст 20000 один").toUtf8();
        const qsizetype at = bytes.indexOf(from);
        QVERIFY(at > 0);
        {
            QFile file(edited);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(at));
            QCOMPARE(file.write(QStringLiteral("Текст 30000 один").toUtf8()), from.size());
        }
        QCOMPARE(QFileInfo(edited).size(), qint64(bytes.size()));

        setCacheFolder(m_file + QStringLiteral("/cache"));
        const TShown whole = LoadAndShow(edited);
        QVERIFY(whole.TrTexts.contains(QStringLiteral("Текст 30000 один")));
        QCOMPARE(whole.TrTexts, ExpectedTrTexts(edited));
        setCacheFolder(m_dir.filePath(QStringLiteral("cache")));
        compareWithWhole(LoadAndShow(edited), whole);
        compareWithWhole(LoadAndShow(edited), whole);
    }

    // An index that cannot be written: the file is read whole, as if there were none.
    void unwritableCacheFolder()
    {
        const QString cache = m_dir.filePath(QStringLiteral("cache-file"));
        Overwrite(cache, "not a folder");
        setCacheFolder(cache);
        compareWithWhole(LoadAndShow(m_file), m_whole);
        compareWithWhole(LoadAndShow(m_file), m_whole);
        setCacheFolder(m_dir.filePath(QStringLiteral("cache")));
    }

    // The program's own language files, with many texts added: their forms, resource strings
    // (of another program: reported) and reports through the index are those of the file.
    void programsOwnLanguageFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Russian") << QStringLiteral("zelwingui.ru.lng");
        QTest::newRow("English") << QStringLiteral("zelwingui.en.lng");
    }

    void programsOwnLanguageFiles()
    {
        QFETCH(QString, name);
        const QString path = m_dir.filePath(name);
        bool read = false;
        const QStringList own = ReadRuntimeLangFile(qEnvironmentVariable("ZELWIN_SOURCE_DIR") + QStringLiteral("/app/lang/") + name, &read);
        QVERIFY(read);
        WriteLangFile(path, own + GeneratedSection(name));
        setCacheFolder(m_file + QStringLiteral("/cache"));
        const TShown whole = LoadAndShow(path);
        setCacheFolder(m_dir.filePath(QStringLiteral("cache")));
        QCOMPARE(whole.Forms.size(), 4);
        QVERIFY(!whole.Reports.isEmpty());
        QVERIFY(whole.TrTexts.contains(QStringLiteral("Текст 500 ") + name));
        compareWithWhole(LoadAndShow(path), whole);
        QVERIFY(QFileInfo::exists(LangFileIndexPath(path)));
        compareWithWhole(LoadAndShow(path), whole);
    }

    // A table whose arrays an index forged (its checksum made to fit) gives no text where its
    // indexes lead out of its arrays or round in a circle, and never reads outside them.
    void forgedTableStaysInsideItsArrays_data()
    {
        // What is left sound still answers: the number of values found.
        QTest::addColumn<QString>("forgery");
        QTest::addColumn<int>("answers");
        QTest::newRow("every slot naming the first form") << QStringLiteral("full") << 2;
        QTest::newRow("slots past the forms") << QStringLiteral("past") << 0;
        QTest::newRow("values cut short") << QStringLiteral("values") << 0;
        QTest::newRow("each form its own next one") << QStringLiteral("circle") << 100;
    }

    void forgedTableStaysInsideItsArrays()
    {
        QFETCH(QString, forgery);
        QFETCH(int, answers);
        TTrTextTable built;
        for (int i = 0; i < 100; ++i)
            QVERIFY(built.Add(TrKey(Context, Source(i), ""), 0, false, QStringLiteral("Текст %1").arg(i)));
        QVERIFY(built.Add(TrKey(Context, Source(0), ""), 1, true, QStringLiteral("Тексты")));
        const TTrTextTable::TArrays a = built.Arrays();
        std::vector<quint32> slotArray(a.Slots, a.Slots + a.SlotCount);
        QByteArray forms(reinterpret_cast<const char *>(a.Forms), qsizetype(a.FormCount * sizeof(TTrTextTable::TText)));
        TTrTextTable::TArrays forged = a;
        if (forgery == QLatin1String("full")) {
            std::fill(slotArray.begin(), slotArray.end(), 1);
        } else if (forgery == QLatin1String("past")) {
            for (quint32 &slot : slotArray)
                slot = slot ? quint32(a.FormCount + 1 + slot) : 0;
        } else if (forgery == QLatin1String("values")) {
            forged.ValueCount = 3;
        } else {
            // Each form's link to the next form of its text (bytes 16 to 19 of its 24, an index
            // plus one) leads back to the form itself.
            for (quint32 f = 0; f < a.FormCount; ++f) {
                const quint32 self = f + 1;
                std::memcpy(forms.data() + f * sizeof(TTrTextTable::TText) + 16, &self, sizeof self);
            }
        }
        forged.Slots = slotArray.data();
        forged.Forms = reinterpret_cast<const TTrTextTable::TText *>(forms.constData());
        std::optional<TTrTextTable> table = TTrTextTable::Over(forged, std::make_shared<int>(0));
        QVERIFY(table);
        int found = 0;
        for (int i = 0; i < 200; ++i) {
            const TTrTextTable::TText *text = table->Find(TrKey(Context, Source(i), ""));
            if (!text)
                continue;
            for (int form = 0; form < 3; ++form) {
                const QStringView value = table->Value(*text, form);
                QVERIFY(value.isEmpty() || (value.data() >= forged.Values && value.data() + value.size() <= forged.Values + forged.ValueCount));
                found += value.isEmpty() ? 0 : 1;
            }
        }
        QCOMPARE(found, answers);
    }

    // The texts in force stay answered from the index they were mapped from while the file and
    // the index are replaced; the next load shows the new file through a new index.
    void fileReplacedWhileMapped()
    {
        const QString path = m_dir.filePath(QStringLiteral("replaced.ru.lng"));
        WriteLang(path, BigBody(QStringLiteral("один")));
        LoadAndShow(path);
        const TShown mapped = LoadAndShow(path);
        const QString index = LangFileIndexPath(path);
        const QByteArray oldIndex = ReadAll(index);

        WriteLang(path, BigBody(QStringLiteral("другой")));
        Overwrite(index, ReadAll(LangFileIndexPath(m_other)));
        const TTrTranslator &translator = ZariRavivivoz->TrTranslator();
        QCOMPARE(translator.translate(Context.constData(), Source(500).constData()), QStringLiteral("Текст 500 один"));
        QCOMPARE(translator.translate(Context.constData(), Source(0).constData(), nullptr, 5), QStringLiteral("%n текстов один"));

        QVERIFY(ZariRavivivoz->ReloadLanguageFile(path));
        QCOMPARE(translator.translate(Context.constData(), Source(500).constData()), QStringLiteral("Текст 500 другой"));
        QVERIFY(ReadAll(index) != oldIndex);
        setCacheFolder(m_file + QStringLiteral("/cache"));
        const TShown whole = LoadAndShow(path);
        setCacheFolder(m_dir.filePath(QStringLiteral("cache")));
        QVERIFY(whole.TrTexts != mapped.TrTexts);
        compareWithWhole(LoadAndShow(path), whole);
    }
};

QTEST_MAIN(TestLangFileIndex)
#include "tst_langfileindex.moc"
