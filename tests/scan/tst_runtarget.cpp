// The run command shows the target program in the language of the grid: the demo, started from
// the main window or directly, with the language file named in its environment.

#include "app/Unit1.h"
#include "localizer/ZELWIN.Localizer.h"
#include "platform/seam.h"
#include "scanfixture.h"

#include <QProcess>
#include <QtTest>

using F = TScanFixture;

namespace {

const QString EnglishTitle = QStringLiteral("Demo program");
const QString RussianTitle = QStringLiteral("Демонстрационная программа");
const QString Variable = QString::fromLatin1(ZelwinLanguageFileVariable);

// Sets an environment variable of this process for the life of the object.
class TEnvironmentVariable
{
public:
    TEnvironmentVariable(const QString &Name, const QString &Value)
        : m_name(Name.toLatin1())
    {
        qputenv(m_name.constData(), Value.toUtf8());
    }
    ~TEnvironmentVariable() { qunsetenv(m_name.constData()); }
    TEnvironmentVariable(const TEnvironmentVariable &) = delete;
    TEnvironmentVariable &operator=(const TEnvironmentVariable &) = delete;

private:
    QByteArray m_name;
};

} // namespace

class TestRunTarget : public QObject
{
    Q_OBJECT

    // The demo's title as the demo prints it when started under a Russian locale with --lang ru,
    // and Environment on top of this process's own.
    static QString demoTitle(const F &f, const QProcessEnvironment &Environment)
    {
        QProcess demo;
        QProcessEnvironment environment = Environment;
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
        demo.setProcessEnvironment(environment);
        demo.start(f.Target(), {QStringLiteral("--lang"), QStringLiteral("ru"), QStringLiteral("--print-title")});
        if (!demo.waitForFinished(-1) || demo.exitCode() != 0)
            qFatal("the demo did not run");
        return QString::fromUtf8(demo.readAllStandardOutput()).trimmed();
    }

    // A stand-in for the target program that starts the demo under a Russian locale and with
    // --lang ru, so that only the environment can make it English, and writes down its title.
    static QString writeTarget(const F &f, const QString &TitleFile)
    {
        const QString script = f.Root() + QStringLiteral("run-demo.sh");
        F::WriteBytes(script,
                      "#!/bin/sh\nLC_ALL=ru_RU.UTF-8 exec '" + f.Target().toUtf8() + "' --lang ru --print-title > '"
                          + TitleFile.toUtf8() + "'\n",
                      true);
        return script;
    }

private slots:
    void initTestCase() { F::InitTestCase(); }
    void init() { TestSeam::Reset(); }

    // The variable wins over --lang and the locale; a file that does not load leaves the
    // program's own choice.
    void demoHonoursTheVariable_data()
    {
        QTest::addColumn<QString>("file"); // in the language folder; empty: no variable
        QTest::addColumn<QString>("title");
        QTest::newRow("no variable") << "" << RussianTitle;
        QTest::newRow("English file") << "demo.en.lng" << EnglishTitle;
        QTest::newRow("missing file") << "demo.de.lng" << RussianTitle;
    }

    void demoHonoursTheVariable()
    {
        QFETCH(QString, file);
        QFETCH(QString, title);
        F f;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(Variable);
        if (!file.isEmpty())
            environment.insert(Variable, f.LangDir() + file);
        QCOMPARE(demoTitle(f, environment), title);
    }

    // F9 with demo.en.lng in the grid shows the demo in English, and the status line names the
    // file. With no language file open the demo chooses by itself, also when this program was
    // itself started with the variable.
    void runShowsTheLanguageOfTheGrid_data()
    {
        QTest::addColumn<bool>("fileOpen");
        QTest::addColumn<QString>("title");
        QTest::newRow("demo.en.lng open") << true << EnglishTitle;
        QTest::newRow("no language file open") << false << RussianTitle;
    }

    void runShowsTheLanguageOfTheGrid()
    {
        QFETCH(bool, fileOpen);
        QFETCH(QString, title);
        F f;
        const QString english = f.LangDir() + QStringLiteral("demo.en.lng");
        // Saving before the run then asks nothing about untranslated entries.
        for (const char *name : {"demo.en.lng", "demo.ru.lng"}) {
            const QString path = f.LangDir() + QLatin1String(name);
            F::WriteBytes(path, F::ReadBytes(path).replace("(!)", ""));
        }
        const TEnvironmentVariable inherited(Variable, english);
        const QString titleFile = f.Root() + QStringLiteral("title.txt");
        std::unique_ptr<TForm1> form;
        if (fileOpen) {
            form = f.OpenDemo(-1);
            QCOMPARE(form->sComboBox2->currentText(), QStringLiteral("demo.en.lng"));
        } else {
            form = f.MakeWindow();
            form->N3Click();
        }
        form->sFilenameEdit1->setText(writeTarget(f, titleFile));
        QCOMPARE(form->sComboBox2->count() > 0, fileOpen);

        // The program runs beside the window: its title comes once it has started.
        form->N20Click();
        const QString status = form->sStatusBar1->panelText(TForm1::spMessage);
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(F::ReadBytes(titleFile)).trimmed(), title, 20000);
        QVERIFY(TestSeam::Questions().isEmpty());
        if (fileOpen)
            QCOMPARE(status, QStringLiteral("Программа запущена с файлом перевода: ") + english);
        else
            QVERIFY2(!status.contains(QStringLiteral("demo.en.lng")), qPrintable(status));
    }
};

QTEST_MAIN(TestRunTarget)
#include "tst_runtarget.moc"
