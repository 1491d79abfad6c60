// Form sections of a language file applied to living forms by property paths.

#include "LangFixture.h"
#include "TestForms.h"
#include "TestFrame.h"

#include "langfile/LangFile.h"
#include "langfile/ValueEncoding.h"
#include "localizer/ZELWIN.Localizer.h"
#include "localizer/ZELWIN.TrTranslator.h"
#include "platform/forms.h"
#include "platform/seam.h"
#include "platform/zelwinresources.h"

#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// 0xE9 is the x86 opcode of a near relative jump; the tests read it at the start of the form
// routine to tell whether the hook is in place.
constexpr std::uint8_t NearJump = 0xE9;

// Gives the address of InitInheritedComponent, whose first bytes show whether automatic
// translation has patched it.
const void *FormRoutine()
{
    return reinterpret_cast<const void *>(&InitInheritedComponent);
}

// Reads a text back with plain Qt calls. Target names the object from the form, "/" going one
// object deeper; What is a property name or one of "#items", "#lines", "#tab", "#tabtip".
QString Probe(QObject *form, const QString &target, const QString &what)
{
    QObject *object = form;
    for (const QString &name : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // findChild searches recursively by default, so each step finds the named object anywhere
        // below the current one, not only among its direct children.
        object = object->findChild<QObject *>(name);
        // A missing step yields a "<no name>" marker, so a failed comparison shows which name was
        // not found.
        if (!object)
            return QStringLiteral("<no %1>").arg(name);
    }
    QStringList items;
    if (what == QLatin1String("#items")) {
        if (auto *combo = qobject_cast<QComboBox *>(object)) {
            for (int i = 0; i < combo->count(); ++i)
                items.append(combo->itemText(i));
        } else if (auto *list = qobject_cast<QListWidget *>(object)) {
            for (int i = 0; i < list->count(); ++i)
                items.append(list->item(i)->text());
        }
        // Items are joined with CR, which is how the expected values in the test rows separate
        // list items.
        return items.join(QLatin1Char('\r'));
    }
    if (what == QLatin1String("#lines"))
        return qobject_cast<QPlainTextEdit *>(object)->toPlainText().replace(QLatin1Char('\n'), QLatin1Char('\r'));
    if (what.startsWith(QLatin1String("#tab"))) {
        auto *page = qobject_cast<QWidget *>(object);
        // The page sits in the tab widget's inner stack, so the QTabWidget is two parents up from
        // the page.
        auto *tabs = qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget());
        const int index = tabs->indexOf(page);
        return what == QLatin1String("#tab") ? tabs->tabText(index) : tabs->tabToolTip(index);
    }
    // For any other value of what, the property of that name is read and converted to text.
    return object->property(what.toUtf8().constData()).toString();
}

QString Unknown(const QString &path, const QString &component)
{
    // Builds the report expected for a path that names no component or property, with CRLF between
    // the two parts.
    return QStringLiteral("Unknown property \"%1\" found in component \"%2\".\r\nRemove it from language file").arg(path, component);
}

QString TranslationError(const QString &path, const QString &component, const QString &message)
{
    // Builds the report expected when a path resolves but setting it fails; message is the
    // conversion or list error.
    return QStringLiteral("Translation error of property \"%1\" in component \"%2\"\r\n").arg(path, component) + message;
}

// Collects what is written to standard error while it lives.
class TStderrCapture
{
public:
    // The flush keeps earlier buffered output out of the capture; dup keeps the real descriptor,
    // then dup2 points standard error at the temporary file.
    TStderrCapture()
    {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        m_file.open();
        dup2(m_file.handle(), STDERR_FILENO);
    }
    // Restores standard error even when Take was never called.
    ~TStderrCapture() { restore(); }
    // Restores standard error before reading, so nothing written after this call lands in the
    // file, then reads it from the start.
    QByteArray Take()
    {
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore()
    {
        // m_saved is -1 once restored, so a second call, as from the destructor after Take, does
        // nothing.
        if (m_saved < 0)
            return;
        // Flushes stderr first so its buffered text still goes to the file before the descriptor
        // is switched back.
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

// Each test writes a language file into the temporary folder, loads it into the global
// ZariRavivivoz, and checks forms, the error list and the runtime state.
class TestFormTranslation : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Every test that uses the default name shares forms.lng, so each load overwrites the previous
    // file.
    QString path(const QString &name = QStringLiteral("forms.lng")) const { return m_dir.filePath(name); }

    // Writes the body under the given header and loads it at once; the default header is
    // HumanizedHeader, so values are read in humanized form.
    void load(const QStringList &body, const QStringList &header = HumanizedHeader())
    {
        WriteLang(path(), body, header);
        ZariRavivivoz->LoadLanguageFile(path());
    }

private slots:
    // Runs once before all tests: the temporary folder must exist, the resources are registered,
    // and TestSeam::Activate is called.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(RegisterZelwinResources());
        TestSeam::Activate();
    }
    // Runs before each test, so the loaded file, error list and TestSeam records start empty.
    void init()
    {
        ResetRuntime();
        TestSeam::Reset();
    }

    // Each row is one entry of a [TTestForm] section; target and what tell Probe where to read the
    // result, and expected is the text read back.
    void paths_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("expected");

        QTest::newRow("a label's text") << "Label1.text=Hello" << "Label1" << "text" << "Hello";
        QTest::newRow("letter case of names") << "LABEL1.Text=Hello" << "Label1" << "text" << "Hello";
        // A version suffix in braces after the path is not part of the property name.
        QTest::newRow("version suffix") << "Label1.text{2}=Hello" << "Label1" << "text" << "Hello";
        QTest::newRow("value holding =") << "Label1.text=a=b" << "Label1" << "text" << "a=b";
        QTest::newRow("empty value") << "Label1.text=" << "Label1" << "text" << "";
        // A line without "=" sets the property to an empty value.
        QTest::newRow("line without =") << "Label1.text" << "Label1" << "text" << "";
        // Under the humanized header, the escapes \r\n, \n and \r in a value turn into the real
        // CRLF, LF and CR characters.
        QTest::newRow("humanized line breaks") << "Label1.text=a\\r\\nb\\nc\\rd" << "Label1" << "text" << "a\r\nb\nc\rd";
        QTest::newRow("the form's own property") << "windowTitle=Form" << "" << "windowTitle" << "Form";
        // Button1 sits inside Panel1 but is reached by its own name from the form.
        QTest::newRow("the form owns the button, not the panel") << "Button1.text=Push" << "Panel1/Button1" << "text" << "Push";
        // A path that names the panel first also reaches the button.
        QTest::newRow("through the panel by the root fallback") << "Panel1.Button1.text=Push" << "Panel1/Button1" << "text"
                                                                << "Push";
        QTest::newRow("a button in a frame") << "Options.Button1.text=Push" << "Options/Button1" << "text" << "Push";
        QTest::newRow("the frame itself") << "Options.toolTip=Tip" << "Options" << "toolTip" << "Tip";
        // "(1)" picks item 1 of the Panels collection, which is the label pnlSecond in the status
        // bar.
        QTest::newRow("second status-line panel") << "StatusBar1.Panels.(1).Text=Second" << "StatusBar1/pnlSecond" << "text"
                                                  << "Second";
        QTest::newRow("first status-line panel") << "StatusBar1.Panels.(0).Text=First" << "StatusBar1/pnlFirst" << "text"
                                                 << "First";
        QTest::newRow("combo items replaced exactly") << "ComboBox1.Items.Strings=a\\rb" << "ComboBox1" << "#items" << "a\rb";
        QTest::newRow("combo items appended") << "ComboBox1.Items.Strings=a\\rb\\rc\\rd" << "ComboBox1" << "#items"
                                              << "a\rb\rc\rd";
        QTest::newRow("combo items emptied") << "ComboBox1.Items.Strings=" << "ComboBox1" << "#items" << "";
        // A CR at the end adds no empty item, while two CRs in a row make one empty item between
        // them.
        QTest::newRow("a CR at the end adds no item") << "ComboBox1.Items.Strings=a\\r" << "ComboBox1" << "#items" << "a";
        QTest::newRow("two CRs give an empty item") << "ComboBox1.Items.Strings=a\\r\\rb" << "ComboBox1" << "#items"
                                                    << "a\r\rb";
        QTest::newRow("list widget items") << "ListBox1.Items.Strings=x\\ry\\rz" << "ListBox1" << "#items" << "x\ry\rz";
        QTest::newRow("plain-text lines") << "Memo1.Lines.Strings=one\\rtwo\\rthree" << "Memo1" << "#lines" << "one\rtwo\rthree";
        // "title" sets the page's caption in its tab widget, not a property of the page itself.
        QTest::newRow("tab caption") << "TabSheet2.title=Second page" << "TabSheet2" << "#tab" << "Second page";
        QTest::newRow("tab caption through its tab widget") << "PageControl1.TabSheet1.title=First page" << "TabSheet1"
                                                            << "#tab" << "First page";
        QTest::newRow("tab tool tip") << "TabSheet1.tabToolTip=Tip" << "TabSheet1" << "#tabtip" << "Tip";
        QTest::newRow("an action") << "Action1.text=Act" << "Action1" << "text" << "Act";
        QTest::newRow("an integer") << "SpinBox1.value=42" << "SpinBox1" << "value" << "42";
        QTest::newRow("a boolean") << "Label1.wordWrap=true" << "Label1" << "wordWrap" << "true";
    }

    // Builds a fresh form for each row, translates it with the one-line file, and expects no
    // reports at all.
    void paths()
    {
        QFETCH(QString, line);
        QFETCH(QString, target);
        QFETCH(QString, what);
        QFETCH(QString, expected);
        TTestForm form;
        load({QStringLiteral("[TTestForm]"), line});
        ZariRavivivoz->Translate(&form);
        QCOMPARE(ZariRavivivoz->ErrorList(), QStringList());
        QCOMPARE(Probe(&form, target, what), expected);
    }

    // Replacing item texts keeps the data and check state already held by the items.
    void listItemsKeepTheirData()
    {
        TTestForm form;
        form.ComboBox1->setItemData(1, 42);
        form.ListBox1->item(0)->setCheckState(Qt::Checked);
        load({QStringLiteral("[TTestForm]"), QStringLiteral("ComboBox1.Items.Strings=a\\rb"),
              QStringLiteral("ListBox1.Items.Strings=x\\ry")});
        ZariRavivivoz->Translate(&form);
        QCOMPARE(form.ComboBox1->itemData(1).toInt(), 42);
        QCOMPARE(form.ListBox1->item(0)->checkState(), Qt::Checked);
    }

    // Each row adds one line to a section; reports is the exact error list expected, in order.
    void reports_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("reports");

        const QString form = QStringLiteral("TTestForm");
        QTest::newRow("unknown property") << "Label1.NoSuchProperty=x" << QStringList{Unknown("Label1.NoSuchProperty", form)};
        QTest::newRow("unknown component") << "NoSuchComponent.text=x" << QStringList{Unknown("NoSuchComponent.text", form)};
        QTest::newRow("nothing inside a frame's component")
            << "Options.Button1.NoSuch=x" << QStringList{Unknown("Options.Button1.NoSuch", form)};
        QTest::newRow("not a collection index") << "StatusBar1.Panels.(x).Text=x"
                                                << QStringList{Unknown("StatusBar1.Panels.(x).Text", form)};
        // For a list the name after Items is not checked, so "Anything" still sets the items with
        // no report.
        QTest::newRow("a list is set whatever the last name")
            << "ComboBox1.Items.Anything=a" << QStringList{};
        // % sequences in a path appear literally in the report and are not treated as format
        // markers.
        QTest::newRow("format characters in a path are text") << "Label1.%1%s=x" << QStringList{Unknown("Label1.%1%s", form)};
        // A conversion failure gives exactly one report for the path.
        QTest::newRow("conversion error, once")
            << "SpinBox1.value=50%"
            << QStringList{TranslationError("SpinBox1.value", form, QStringLiteral("'50%' is not a valid integer value"))};
        QTest::newRow("format characters in a message are text")
            << "SpinBox1.value=%1"
            << QStringList{TranslationError("SpinBox1.value", form, QStringLiteral("'%1' is not a valid integer value"))};
        // The out-of-range index appears in the message as it was written in the path, here 5.
        QTest::newRow("collection index out of bounds")
            << "StatusBar1.Panels.(5).Text=x"
            << QStringList{TranslationError("StatusBar1.Panels.(5).Text", form, QStringLiteral("List index out of bounds (5)"))};
        QTest::newRow("read-only property")
            << "Label1.hasSelectedText=true"
            << QStringList{TranslationError("Label1.hasSelectedText", form, QStringLiteral("Property hasSelectedText is read-only"))};
    }

    // Puts the tested line between two valid entries, then checks both the reports and that the
    // two valid entries were applied.
    void reports()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, reports);
        TTestForm form;
        QStringList body{QStringLiteral("[TTestForm]"), QStringLiteral("Label1.text=before")};
        // Splitting on CRLF lets one row carry several lines.
        body += line.split(QStringLiteral("\r\n"));
        body += QStringLiteral("Button1.text=after");
        load(body);
        ZariRavivivoz->Translate(&form);
        QCOMPARE(ZariRavivivoz->ErrorList(), reports);
        // The other paths of the section are applied all the same.
        QCOMPARE(form.Label1->text(), QStringLiteral("before"));
        QCOMPARE(form.Button1->text(), QStringLiteral("after"));
    }

    // lines is the raw file, sections the expected class names of ResForms in order, loaded
    // whether the load completes, and reports the expected errors with %1 standing for the file
    // path.
    void loading_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QStringList>("reports");

        const QString sig = QStringLiteral("; Zelwin Language File.");
        const QString frame = QStringLiteral("[TTestFrame]");
        // No Humanize key: values are source literals.
        const QString entry = QStringLiteral("Button1.text='x'");
        const QString bad = QStringLiteral("Bad signature in language file \"%1\"");
        QTest::newRow("sections") << QStringList{sig, frame, entry, QStringLiteral("[TTestForm]"), entry}
                                  << QStringList{"TTestFrame", "TTestForm"} << true << QStringList{};
        QTest::newRow("no section lines") << QStringList{sig, QStringLiteral("Label1.text=x")} << QStringList{} << true
                                          << QStringList{};
        // Entries before the first section are header entries and form no section.
        QTest::newRow("header entries are not texts")
            << QStringList{sig, QStringLiteral("Humanize=0"), QStringLiteral("Label1.text=x"), frame, entry}
            << QStringList{"TTestFrame"} << true << QStringList{};
        // A section marked "(x)" stops loading: sections read before it are kept and the later
        // [TTestBase] is never read.
        QTest::newRow("deleted class stops")
            << QStringList{sig, frame, entry, QStringLiteral("[(x)TTestForm]"), entry, QStringLiteral("[TTestBase]")}
            << QStringList{"TTestFrame"} << false
            << QStringList{QStringLiteral("Deleted component in language file:\r\n\"[(x)TTestForm]\"\r\nYou have to remove it!")};
        // An empty path before "=" stops loading with a bad-line report.
        QTest::newRow("empty path stops")
            << QStringList{sig, frame, entry, QStringLiteral("=x"), QStringLiteral("[TTestForm]")} << QStringList{"TTestFrame"}
            << false << QStringList{QStringLiteral("Bad line in language file: \"=x\"")};
        QTest::newRow("path of a version suffix only stops")
            << QStringList{sig, frame, QStringLiteral("{2}=x")} << QStringList{"TTestFrame"} << false
            << QStringList{QStringLiteral("Bad line in language file: \"{2}=x\"")};
        // Lines marked "(!)" and "(x)" are reported and skipped; the "(?)", "(ab)" and lone "("
        // lines give no report, and the valid entry after them still loads.
        QTest::newRow("marked entries are skipped")
            << QStringList{sig, frame, QStringLiteral("(!)Button1.text='y'"), QStringLiteral("(x)Label1.text='z'"),
                           QStringLiteral("(?)Label1.text='w'"), QStringLiteral("(ab)Label1.text='w'"),
                           QStringLiteral("(Label1.text='w'"), entry}
            << QStringList{"TTestFrame"} << true
            << QStringList{QStringLiteral("Untranslated line in language file:\r\n\"(!)Button1.text='y'\"\r\nYou have to translate it!"),
                           QStringLiteral("Obsolete line in language file:\r\n\"(x)Label1.text='z'\"\r\nYou have to remove it!")};
        // The signature must be the first line exactly; a trailing space or an empty line before
        // it gives the bad-signature report.
        QTest::newRow("trailing space after the signature") << QStringList{sig + QLatin1Char(' '), frame, entry} << QStringList{}
                                                            << false << QStringList{bad};
        QTest::newRow("signature not on line 1") << QStringList{QString(), sig, frame, entry} << QStringList{} << false
                                                 << QStringList{bad};
        QTest::newRow("empty file") << QStringList{} << QStringList{} << false << QStringList{bad};
        // A value with an unclosed quote stops loading, and the report wraps the decoding message
        // in the load-error text.
        QTest::newRow("undecodable value")
            << QStringList{sig, QStringLiteral("Humanize=0"), frame, QStringLiteral("Button1.text='a'"),
                           QStringLiteral("Label1.text='open"), QStringLiteral("[TTestForm]")}
            << QStringList{"TTestFrame"} << false
            << QStringList{QStringLiteral("Error while loading language file \"%1\"\r\nBad decoded string: \"'open\"")};
    }

    // Loads a previous file with auto-translation on, then loads the row's file and checks the
    // sections, reports, current file name and the open form's texts.
    void loading()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, sections);
        QFETCH(bool, loaded);
        QFETCH(QStringList, reports);
        // With auto-translation on, a load that completes translates the open forms again.
        ZariRavivivoz->SetAutoTranslate(true);
        TTestForm form;
        load({QStringLiteral("[TTestForm]"), QStringLiteral("Label1.text=previous")});
        QCOMPARE(form.Label1->text(), QStringLiteral("previous"));
        // The list is cleared in place, so only reports from the second load are compared.
        ZariRavivivoz->ErrorList().clear();

        const QString file = path(QStringLiteral("loading.lng"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Lines are joined and ended with CRLF; an empty list writes a zero-byte file.
        out.write(lines.isEmpty() ? QByteArray() : (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        out.close();
        // chopped(4) drops ".lng", so the runtime must add the extension itself.
        const QString name = file.chopped(4);
        ZariRavivivoz->LoadLanguageFile(name);

        QStringList classes;
        for (const TResForm &f : ZariRavivivoz->ResForms())
            classes.append(f.ClassName);
        QCOMPARE(classes, sections);
        for (QString &r : reports)
            r.replace(QStringLiteral("%1"), file);
        QCOMPARE(ZariRavivivoz->ErrorList(), reports);
        // A failed load keeps the previous file name, which is the default path().
        QCOMPARE(ZariRavivivoz->LanguageFile(), loaded ? name : path());
        // Only a load that ends translates the open forms again; texts it does not name stay.
        const bool translated = loaded && sections.contains(QStringLiteral("TTestFrame"));
        QCOMPARE(form.Options->Button1->text(), translated ? QStringLiteral("x") : QStringLiteral("Кнопка рамки"));
        QCOMPARE(form.Label1->text(), QStringLiteral("previous"));
    }

    // A missing file gives one load-error report; the previous file name stays, but the loaded
    // sections are emptied.
    void missingFile()
    {
        load({QStringLiteral("[TTestForm]"), QStringLiteral("Label1.text=x")});
        const QString file = path(QStringLiteral("missing.lng"));
        ZariRavivivoz->LoadLanguageFile(file);
        QCOMPARE(ZariRavivivoz->ErrorList(),
                 QStringList{QStringLiteral("Error while loading language file \"%1\"\r\nCannot open file \"%1\". No such file "
                                            "or directory")
                                 .arg(file)});
        QCOMPARE(ZariRavivivoz->LanguageFile(), path());
        QVERIFY(ZariRavivivoz->ResForms().isEmpty());
    }

    // %1 stands for the temporary folder; name is what is passed to SetLanguageFile and opened is
    // the file that must be read.
    void names_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("opened");

        QTest::newRow("without .lng") << "" << "%1/names" << "%1/names.lng";
        QTest::newRow("with .lng") << "" << "%1/names.lng" << "%1/names.lng";
        // The extension check ignores letter case, so ".LNG" is not followed by a second ".lng".
        QTest::newRow("upper-case .LNG is not doubled") << "" << "%1/upper.LNG" << "%1/upper.LNG";
        // The folder is joined to the name whether or not it ends with a delimiter.
        QTest::newRow("folder without delimiter") << "%1" << "names" << "%1/names.lng";
        QTest::newRow("folder with delimiter") << "%1/" << "names.lng" << "%1/names.lng";
    }

    void names()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, opened);
        const QString dir = m_dir.path();
        folder.replace(QStringLiteral("%1"), dir);
        name.replace(QStringLiteral("%1"), dir);
        opened.replace(QStringLiteral("%1"), dir);
        WriteLang(opened, {QStringLiteral("[TTestForm]"), QStringLiteral("Label1.text=x")});
        ZariRavivivoz->SetLanguageFolder(folder);
        ZariRavivivoz->SetLanguageFile(name);
        QCOMPARE(ZariRavivivoz->ErrorList(), QStringList());
        // LanguageFile returns the name as it was given, not the resolved path.
        QCOMPARE(ZariRavivivoz->LanguageFile(), name);
        QCOMPARE(ZariRavivivoz->ResForms().size(), 1);
    }

    // sequences lists the expected CR, CRLF and LF of the encoding, in that order.
    void encoding_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("humanize");
        QTest::addColumn<QStringList>("sequences");

        const QStringList backslashes{"\\", "\\", "\\"};
        // With no Humanize key, the other keys are not used and every sequence is a single
        // backslash.
        QTest::newRow("no Humanize key") << QStringList{"HumanizeDivider=<br>", "HumanizedLF=<lf>"} << false << backslashes;
        // The divider is used for CR and CRLF, while LF stays a backslash.
        QTest::newRow("divider") << QStringList{"Humanize=1", "HumanizeDivider=<br>"} << true
                                 << QStringList{"<br>", "<br>", "\\"};
        QTest::newRow("every key") << QStringList{"Humanize=1", "HumanizeDivider=<br>", "HumanizedCR=<cr>",
                                                  "HumanizedCRLF=<crlf>", "HumanizedLF=<lf>"}
                                   << true << QStringList{"<cr>", "<crlf>", "<lf>"};
        // Header keys are found in any letter case, even after a section line.
        QTest::newRow("keys in any letter case, anywhere")
            << QStringList{"[TTestForm]", "HUMANIZE=1", "humanizedlf=<lf>"} << true << QStringList{"\\", "\\", "<lf>"};
        // Only the first line of a repeated key counts.
        QTest::newRow("the first line of a key counts") << QStringList{"Humanize=1", "HumanizedCR=a", "HumanizedCR=b"} << true
                                                        << QStringList{"a", "\\", "\\"};
        // Only the exact value "1" turns on humanizing; "01" does not, yet HumanizedCR still sets
        // CR here, unlike the row with no Humanize key.
        QTest::newRow("only 1 is humanized") << QStringList{"Humanize=01", "HumanizedCR=a"} << false
                                             << QStringList{"a", "\\", "\\"};
    }

    void encoding()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, humanize);
        QFETCH(QStringList, sequences);
        // The encoding is read only from these lines; no file is involved.
        const ValueEncoding encoding = ValueEncoding::FromHeader(lines);
        QCOMPARE(encoding.Humanize, humanize);
        QCOMPARE((QStringList{encoding.CR, encoding.CRLF, encoding.LF}), sequences);
    }

    // For a frame inside a form, the form's entry for the same path wins over the frame's own
    // section, and the frame section touches only the frame's components.
    void framesBeforeTheFormsOwnSection()
    {
        TTestForm form;
        load({QStringLiteral("[TTestForm]"), QStringLiteral("Options.Button1.text=from the form"), QStringLiteral("[TTestFrame]"),
              QStringLiteral("Button1.text=from the frame"), QStringLiteral("Label1.text=frame label")});
        ZariRavivivoz->Translate(&form);
        QCOMPARE(form.Options->Button1->text(), QStringLiteral("from the form"));
        QCOMPARE(form.Options->Label1->text(), QStringLiteral("frame label"));
        // The frame section names Label1, but the form's own Label1 and Button1 keep their source
        // texts.
        QCOMPARE(form.Label1->text(), QStringLiteral("Метка"));
        QCOMPARE(form.Button1->text(), QStringLiteral("Кнопка"));
    }

    // Applies the ancestor section TTestBase before the class's own section, so the derived
    // windowTitle overwrites the base one and the reports come in that order.
    void ancestorSectionsFirst()
    {
        TTestDerived dialog;
        load({QStringLiteral("[TTestDerived]"), QStringLiteral("windowTitle=derived"), QStringLiteral("lblDerived.text=own"),
              QStringLiteral("Derived.NoSuch=x"), QStringLiteral("[TTestBase]"), QStringLiteral("windowTitle=base"),
              QStringLiteral("lblBase.text=inherited"), QStringLiteral("Base.NoSuch=x")});
        ZariRavivivoz->Translate(&dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("derived"));
        QCOMPARE(dialog.Base.lblBase->text(), QStringLiteral("inherited"));
        QCOMPARE(dialog.Derived.lblDerived->text(), QStringLiteral("own"));
        const QString name = dialog.objectName();
        QCOMPARE(ZariRavivivoz->ErrorList(), (QStringList{Unknown("Base.NoSuch", name), Unknown("Derived.NoSuch", name)}));

        ZariRavivivoz->ErrorList().clear();
        // TranslateAs with the base meta-object applies only the TTestBase section.
        ZariRavivivoz->TranslateAs(&dialog, &TTestBase::staticMetaObject);
        QCOMPARE(ZariRavivivoz->ErrorList(), QStringList{Unknown("Base.NoSuch", name)});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("base"));
    }

    void automaticTranslation()
    {
        // The routine's original first bytes are kept so switching off can be checked to restore
        // them exactly.
        const QByteArray original = CodeBytes(FormRoutine(), 5);
        load({QStringLiteral("[TTestForm]"), QStringLiteral("Label1.text=translated"), QStringLiteral("[TTestFrame]"),
              QStringLiteral("Label1.text=frame"), QStringLiteral("NoSuch.text=x"), QStringLiteral("[TTestBase]"),
              QStringLiteral("lblBase.text=base"), QStringLiteral("[TTestDerived]"), QStringLiteral("windowTitle=derived")});

        {
            // With auto-translation off, a new form keeps its source texts until Translate is
            // called.
            TTestForm off;
            QCOMPARE(off.Label1->text(), QStringLiteral("Метка"));
            ZariRavivivoz->Translate(&off);
            QCOMPARE(off.Label1->text(), QStringLiteral("translated"));
        }

        ZariRavivivoz->ErrorList().clear();
        ZariRavivivoz->SetAutoTranslate(true);
        QVERIFY(ZariRavivivoz->AutoTranslate());
        // Switching on writes a near jump at the start of the form routine.
        QCOMPARE(std::uint8_t(CodeBytes(FormRoutine(), 1)[0]), NearJump);
        {
            TTestForm on;
            QCOMPARE(on.Label1->text(), QStringLiteral("translated"));
            // Translated before the creation handler ran.
            QCOMPARE(on.LabelAtCreation, QStringLiteral("translated"));
            QCOMPARE(on.Options->Label1->text(), QStringLiteral("frame"));
            // The frame, built inside the form, is translated once: through the form.
            QCOMPARE(ZariRavivivoz->ErrorList(), QStringList{Unknown("NoSuch.text", "Options")});
            // The jump is back for the next form.
            QCOMPARE(std::uint8_t(CodeBytes(FormRoutine(), 1)[0]), NearJump);

            TTestDerived dialog;
            QCOMPARE(dialog.windowTitle(), QStringLiteral("derived"));
            QCOMPARE(dialog.Base.lblBase->text(), QStringLiteral("base"));

            // A frame created on its own is translated by its own section.
            TTestFrame alone;
            QCOMPARE(alone.Label1->text(), QStringLiteral("frame"));
        }

        ZariRavivivoz->SetAutoTranslate(false);
        // Switching off writes the original bytes back, and forms made afterwards keep their
        // source texts.
        QCOMPARE(CodeBytes(FormRoutine(), 5), original);
        TTestForm after;
        QCOMPARE(after.Label1->text(), QStringLiteral("Метка"));
    }

    // Loading a file with auto-translation on translates every open form, shown or hidden, and
    // reports each form's errors in creation order.
    void loadTranslatesTheOpenForms()
    {
        ZariRavivivoz->SetAutoTranslate(true);
        TTestDerived first;
        TTestForm second;
        TTestForm hidden;
        second.show();
        load({QStringLiteral("[TTestForm]"), QStringLiteral("Label1.text=loaded"), QStringLiteral("Form.NoSuch=x"),
              QStringLiteral("[TTestDerived]"), QStringLiteral("Derived.NoSuch=x")});
        QCOMPARE(second.Label1->text(), QStringLiteral("loaded"));
        QCOMPARE(hidden.Label1->text(), QStringLiteral("loaded"));
        // In creation order.
        const QString dialog = first.objectName();
        // The report for Form.NoSuch appears twice, once for each TTestForm that is open.
        QCOMPARE(ZariRavivivoz->ErrorList(),
                 (QStringList{Unknown("Derived.NoSuch", dialog), Unknown("Form.NoSuch", "TTestForm"),
                              Unknown("Form.NoSuch", "TTestForm")}));
    }

    // In raise mode an error thrown while a form is being built reaches the caller, and the jump
    // stays in the routine.
    void raisingDuringCreationLeavesTheHookInPlace()
    {
        load({QStringLiteral("[TTestForm]"), QStringLiteral("Label1.NoSuch=x")});
        ZariRavivivoz->SetErrorMode(TZariRavivivoz::emRaise);
        ZariRavivivoz->SetAutoTranslate(true);
        QVERIFY_THROWS_EXCEPTION(EZelwinError, TTestForm());
        QCOMPARE(std::uint8_t(CodeBytes(FormRoutine(), 1)[0]), NearJump);
    }

    // The before-load handler gets the old and new names, and the after-load handler runs only
    // when a load completes, so the unsigned file gives a before call alone.
    void notifications()
    {
        QStringList calls;
        const QString previous = QFileInfo(ZariRavivivoz->LanguageFile()).fileName();
        ZariRavivivoz->SetOnBeforeLoad([&](TZariRavivivoz *sender, const QString &oldName, const QString &newName) {
            QCOMPARE(sender, ZariRavivivoz);
            calls.append(QStringLiteral("before %1 -> %2").arg(QFileInfo(oldName).fileName(), QFileInfo(newName).fileName()));
        });
        ZariRavivivoz->SetOnAfterLoad([&](TZariRavivivoz *, const QString &name) {
            calls.append(QStringLiteral("after %1").arg(QFileInfo(name).fileName()));
        });
        WriteLang(path(QStringLiteral("one.lng")), {});
        WriteLangFile(path(QStringLiteral("unsigned.lng")), {QStringLiteral("no signature")});
        // The name is passed without ".lng", and the handlers receive it in that form.
        ZariRavivivoz->LoadLanguageFile(path(QStringLiteral("one")));
        ZariRavivivoz->LoadLanguageFile(path(QStringLiteral("unsigned")));
        QCOMPARE(calls, (QStringList{"before " + previous + " -> one", "after one", "before one -> unsigned"}));
    }

    // Each row is a raw mode number; 7 stands for any value outside the named modes.
    void errorModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("0 ignores") << 0;
        QTest::newRow("1 shows a message box") << 1;
        QTest::newRow("2 raises") << 2;
        QTest::newRow("3 writes to the debugger's channel") << 3;
        QTest::newRow("4 collects") << 4;
        QTest::newRow("others ignore") << 7;
    }

    void errorModes()
    {
        QFETCH(int, mode);
        const QString text = QStringLiteral("Что-то не так: 100%");
        ZariRavivivoz->SetErrorMode(quint8(mode));
        bool raised = false;
        // Capture starts before Error, so the text written in mode 3 goes to the temporary file.
        TStderrCapture capture;
        try {
            ZariRavivivoz->Error(text);
        } catch (const EZelwinError &e) {
            raised = true;
            QCOMPARE(e.Message, text);
        }
        // Take restores standard error before the checks, so the test framework's own output is
        // not captured.
        const QByteArray written = capture.Take();
        QCOMPARE(raised, mode == 2);
        QCOMPARE(TestSeam::MessageBoxes(), mode == 1 ? QStringList{text} : QStringList{});
        // Mode 3 writes the text in UTF-8 followed by a newline.
        QCOMPARE(written, mode == 3 ? (text + QLatin1Char('\n')).toUtf8() : QByteArray());
        QCOMPARE(ZariRavivivoz->ErrorList(), mode == 4 ? QStringList{text} : QStringList{});
    }

    // The error box is a critical message box titled "Z.E.L.W.I.N. Error" with only an Ok button.
    void errorBox()
    {
        const std::unique_ptr<QMessageBox> box = ZelwinErrorBox(QStringLiteral("text"));
        QCOMPARE(box->windowTitle(), QStringLiteral("Z.E.L.W.I.N. Error"));
        QCOMPARE(box->text(), QStringLiteral("text"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    // In raise mode a load error is thrown with the load-error text wrapped around the cause once,
    // not nested again.
    void raisingModeWrapsLoadErrorsOnce()
    {
        WriteLangFile(path(QStringLiteral("unsigned.lng")), {QStringLiteral("no signature")});
        ZariRavivivoz->SetErrorMode(TZariRavivivoz::emRaise);
        const QString file = path(QStringLiteral("unsigned.lng"));
        try {
            ZariRavivivoz->LoadLanguageFile(file);
            QFAIL("no EZelwinError");
        } catch (const EZelwinError &e) {
            QCOMPARE(e.Message, QStringLiteral("Error while loading language file \"%1\"\r\nBad signature in language file \"%1\"")
                                    .arg(file));
        }
    }

    // Of two entries for one path, in one section or in two sections of the class, the first
    // counts and the second is reported; a value too long to be a text is refused.
    void duplicateAndOversizedEntries()
    {
        // The lower-case "label1" names the same path as Label1.text, so this line counts as a
        // duplicate.
        const QString again = QStringLiteral("label1.text=again");
        // 70000 characters is more than the 65536 allowed, so the value is refused.
        const QString oversized = QStringLiteral("Label1.toolTip=") + QString(70000, QLatin1Char('W'));
        const QString path = m_dir.filePath(QStringLiteral("duplicates.lng"));
        WriteLang(path, {QStringLiteral("[TTestForm]"), QStringLiteral("Label1.text=first"), oversized,
                         QStringLiteral("[TTestForm]"), again, QStringLiteral("windowTitle=title")});
        ZariRavivivoz->LoadLanguageFile(path);
        TTestForm form;
        ZariRavivivoz->Translate(&form);
        QCOMPARE(form.Label1->text(), QStringLiteral("first"));
        QCOMPARE(form.windowTitle(), QStringLiteral("title"));
        // The tooltip is not set to the oversized value.
        QVERIFY(form.Label1->toolTip().size() < 1000);
        QCOMPARE(ZariRavivivoz->ErrorList(),
                 (QStringList{QStringLiteral("Too long a value in language file (70000 characters, at most 65536):\r\n"
                                             "\"Label1.toolTip\"\r\nIt is ignored."),
                              DuplicateLineReport(again)}));
    }

    // A large file that is no language file is refused by its first bytes, never read whole.
    void hugeFileOfNoLanguageIsRefusedUnread()
    {
        const QString huge = path(QStringLiteral("zeros.lng"));
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64(400) << 20)); // sparse: zero bytes that take no disk
        file.close();
        // ru_maxrss is the peak resident size, which Linux reports in kilobytes.
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        ZariRavivivoz->LoadLanguageFile(huge);
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        QCOMPARE(ZariRavivivoz->ErrorList(),
                 QStringList{QStringLiteral("Bad signature in language file \"%1\"").arg(huge)});
        // Reading it would have taken at least its size.
        QVERIFY2(after.ru_maxrss - before.ru_maxrss < 100 * 1024,
                 qPrintable(QStringLiteral("%1 KiB more").arg(after.ru_maxrss - before.ru_maxrss)));
    }
};

// QTEST_MAIN creates the application object and runs every private slot; the .moc include is
// needed for the Q_OBJECT class declared in this source file.
QTEST_MAIN(TestFormTranslation)
#include "tst_formtranslation.moc"
