/*
 * Builds a main window for a test over a temporary folder of small language files. The static
 * names give the folder's files, and File puts the humanized header before a body. WriteFile and
 * ReadFile go through the language-file routines under Folder. Open destroys any earlier window
 * and makes a new one set to the folder and the given grid columns, and SetRows then rewrites that
 * window's grid directly. Before each Open the settings file under XDG_CONFIG_HOME is removed,
 * unless WriteSettings has been called on this fixture.
 */
#include "translationfixture.h"
#include "windowtest.h"

#include "langfile/LangFile.h"
#include "platform/seam.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

const QString TTranslationFixture::HeadFile = QStringLiteral("demo.lng");
const QString TTranslationFixture::Russian = QStringLiteral("demo.ru.lng");
const QString TTranslationFixture::English = QStringLiteral("demo.en.lng");
const QString TTranslationFixture::German = QStringLiteral("demo.de.lng");

void TTranslationFixture::InitTestCase()
{
    // Static, so the folder and the settings path given to TWindowTest last until the program
    // ends.
    static QTemporaryDir config;
    QVERIFY(config.isValid());
    TWindowTest::InitTestCase(config.path());
}

QStringList TTranslationFixture::Header()
{
    // The final empty line separates the header from any body that File appends.
    return {QStringLiteral("; Zelwin Language File."), QStringLiteral("Humanize=1"),
            QStringLiteral("HumanizedCR=\\r"), QStringLiteral("HumanizedCRLF=\\r\\n"),
            QStringLiteral("HumanizedLF=\\n"), QString()};
}

QStringList TTranslationFixture::File(const QStringList &Body)
{
    return Header() + Body;
}

TTranslationFixture::TTranslationFixture()
{
    // Each fixture starts from a reset seam.
    TestSeam::Reset();
}

TTranslationFixture::~TTranslationFixture() = default;

QString TTranslationFixture::Folder() const
{
    return m_folder.path() + QLatin1Char('/');
}

void TTranslationFixture::WriteFile(const QString &Name, const QStringList &Lines) const
{
    WriteLangFile(Folder() + Name, Lines);
}

QStringList TTranslationFixture::ReadFile(const QString &Name) const
{
    return ReadEditorLangFile(Folder() + Name);
}

QString TTranslationFixture::settingsFile()
{
    // Read from XDG_CONFIG_HOME at each call, so it follows whatever that variable holds at the
    // time.
    return QFile::decodeName(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/ZELWIN/zelwingdi.ini");
}

void TTranslationFixture::WriteSettings(const QStringList &Lines)
{
    QDir().mkpath(QFileInfo(settingsFile()).path());
    QFile file(settingsFile());
    // If the file cannot be opened, nothing is written, but the flag below is still set.
    if (file.open(QIODevice::WriteOnly))
        file.write(Lines.join(QStringLiteral("\r\n")).toUtf8());
    m_keepSettings = true;
}

TForm1 &TTranslationFixture::Open(const QStringList &Files, const QList<int> &Columns)
{
    // Every window writes its settings when it goes; each test starts from the defaults.
    m_form.reset();
    // The flag is never cleared, so once WriteSettings has run, every later Open of this fixture
    // keeps the file.
    if (!m_keepSettings)
        QFile::remove(settingsFile());
    m_form = std::make_unique<TForm1>();
    TForm1 &form = *m_form;
    // Columns needs at least four entries, in the order Comp, Sour, Dest, Old.
    form.GridColumns.Comp = Columns.at(0);
    form.GridColumns.Sour = Columns.at(1);
    form.GridColumns.Dest = Columns.at(2);
    form.GridColumns.Old = Columns.at(3);
    form.Dir_lng = Folder();
    form.FileName_lng = HeadFile;
    // The same three line-break sequences as Header's HumanizedCR, HumanizedCRLF and HumanizedLF.
    form.sEdit1->setText(QStringLiteral("\\r"));
    form.sEdit2->setText(QStringLiteral("\\r\\n"));
    form.sEdit3->setText(QStringLiteral("\\n"));
    form.sComboBox5->clear();
    form.sComboBox2->clear();
    // The list holds exactly Files, with the first one selected.
    form.sComboBox2->addItems(Files);
    form.sComboBox2->setCurrentIndex(0);
    form.sTabSheet2->setEnabled(true);
    form.sPageControl1->setCurrentWidget(form.sTabSheet2);
    form.show();
    form.activateWindow();
    // A window that does not become active only gives a warning, and the test goes on.
    if (!QTest::qWaitForWindowActive(&form))
        qWarning("the main window did not become active");
    // Loads the selected file; with an empty list nothing is loaded.
    if (!Files.isEmpty())
        form.sComboBox2Select();
    return form;
}

void TTranslationFixture::SetRows(const QList<QStringList> &Rows)
{
    TForm1 &form = *m_form;
    TStringGrid *grid = form.StringGrid1;
    // One row more than Rows, for the captions row 0.
    grid->SetRowCount(int(Rows.size()) + 1);
    // Every cell below row 0 is cleared first, so any role an entry of Rows leaves out stays
    // empty.
    for (int col = 0; col < grid->ColCount(); ++col) {
        for (int row = 1; row < grid->RowCount(); ++row)
            grid->SetCells(col, row, QString());
    }
    // Maps a role to its column: the marker is always column 0, and the other roles follow
    // GridColumns. With the default {1, 2, 3, 4}, role 3 (translation) goes to column 3, and
    // value() gives an empty string for a role past the end of a shorter entry.
    const int columns[] = {0, form.GridColumns.Comp, form.GridColumns.Sour, form.GridColumns.Dest,
                           form.GridColumns.Old};
    for (int row = 1; row <= Rows.size(); ++row) {
        for (int role = 0; role < 5; ++role)
            grid->SetCells(columns[role], row, Rows.at(row - 1).value(role));
    }
}
