// Saving the translation table: the written file, line breaks in translations, the duplicate
// folder, the native-language file and the check of the other language files, the refusals
// and the failures, and the commands that save.
#include "translationfixture.h"

#include "langfile/LangFile.h"
#include "langfile/StringUtils.h"
#include "platform/exceptions.h"
#include "platform/seam.h"

#include <QFile>
#include <QScopeGuard>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

using F = TTranslationFixture;

// The Russian body holds every kind of line the save must write back. It has a row marked "(!)", a
// row marked "(x)", an empty translation "Memo1.Text=", a comment and a blank line. writtenFile
// expects the marker to move from Label1 to Button1 and "Memo1.Text=" to come back without its
// '='.
const QStringList RussianBody{
    "[TForm1]",
    "(!)Label1.Caption=Привет",
    "Button1.Caption=Открыть",
    "(x)Old.Caption=Старое",
    "Memo1.Text=",
    "; comment",
    "",
    "[RESOURCESTRINGS]",
    "65000_Unit1_rsHello=Здравствуйте",
};

// Old.Caption, the comment and the blank line are absent here, so they appear only in the Russian
// file.
const QStringList HeadBody{
    "[TForm1]",
    "Label1.Caption=Привет",
    "Button1.Caption=Открыть",
    "Memo1.Text=",
    "[RESOURCESTRINGS]",
    "65000_Unit1_rsHello=Здравствуйте",
};

// Returns the raw bytes, or an empty array when the file cannot be opened. A missing file then
// fails the byte comparisons instead of stopping the test.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds the exact text expected in the message about a language file that still has marked rows,
// with the full path set between line breaks. projectSaveAsks appends a question to it.
QString Warning(const QString &path)
{
    return QStringLiteral("В файле перевода<br><br>\"") + path
           + QStringLiteral("\"<br><br>есть красные (непереведённые или неподтверждённые) строки. "
                            "Переключение языков может работать некорректно!");
}

// The grid row whose name cell is Name.
int RowOf(TForm1 &form, const QString &name)
{
    // Looks in the column at GridColumns.Comp, wherever that column has been moved. indexOf gives
    // -1 for an absent name and row 0 is the header row, so callers check for a result above 0.
    return int(form.StringGrid1->Cols(form.GridColumns.Comp).indexOf(name));
}

} // namespace

// Each test builds its own F on a fresh folder. Questions the form asks are read back from
// TestSeam, and each question is answered from a queue the test fills before acting.
class TestSave : public QObject
{
    Q_OBJECT

    // The folder with the head file and three language files; only Russian has rows marked
    // deleted, English has an untranslated entry, German none.
    void writeFolder(F &f)
    {
        // English's "(!)" row is what the English warnings in otherLanguageFiles, projectSaveAsks
        // and saveCommands come from. German has no marked row and is never warned about.
        f.WriteFile(F::HeadFile, F::File(HeadBody));
        f.WriteFile(F::Russian, F::File(RussianBody));
        f.WriteFile(F::English, F::File({"[TForm1]", "(!)Label1.Caption=Hello", "Button1.Caption=Open"}));
        f.WriteFile(F::German, F::File({"[TForm1]", "Label1.Caption=Hallo", "Button1.Caption=Öffnen"}));
    }

    // This is the state a successful save leaves. setModified sets each of these four the other
    // way, so every check here proves the save reset it.
    void expectSavedState(TForm1 &form)
    {
        QVERIFY(!form.flagModifyGrid);
        QVERIFY(!form.sButton3->isEnabled());
        QVERIFY(!form.C2->isEnabled());
        QVERIFY(form.N20->isEnabled());
    }

    // Tests write cells with SetCells instead of the cell editor, so they call this to make
    // SaveTranslate see an unsaved table.
    void setModified(TForm1 &form)
    {
        form.flagModifyGrid = true;
        form.sButton3->setEnabled(true);
        form.C2->setEnabled(true);
        form.N20->setEnabled(false);
    }

private slots:
    void initTestCase() { F::InitTestCase(); }

    // Each row is a grid column order given to Open. Rows and columns are found through RowOf and
    // GridColumns, so the expected file is the same for every order.
    void writtenFile_data()
    {
        QTest::addColumn<QList<int>>("columns");
        QTest::newRow("default order") << QList<int>{1, 2, 3, 4};
        QTest::newRow("translation first") << QList<int>{2, 3, 1, 4};
        QTest::newRow("reversed") << QList<int>{4, 3, 2, 1};
    }
    void writtenFile()
    {
        QFETCH(QList<int>, columns);
        F f;
        writeFolder(f);
        TForm1 &form = f.Open({F::Russian}, columns);
        TStringGrid *grid = form.StringGrid1;
        const int button = RowOf(form, "Button1.Caption");
        const int label = RowOf(form, "Label1.Caption");
        // Both rows must be found below the header row before their cells are changed.
        QVERIFY(button > 0 && label > 0);
        grid->SetCells(form.GridColumns.Dest, button, "Открыть файл");
        // Column 0 holds the marker. "!" gives Button1 a "(!)" prefix in the file, and a blank in
        // Label1's cell removes its old "(!)".
        grid->SetCells(0, button, "!");
        grid->SetCells(0, label, " ");
        setModified(form);

        // With both arguments false, SaveTranslate looks at no other file, so no question is asked
        // even though the saved file still has a "(!)" row.
        QVERIFY(form.SaveTranslate(false, false));
        expectSavedState(form);
        // The "(x)" row, the comment and the blank line stay in place. The empty translation is
        // written as "Memo1.Text", without '='.
        const QStringList expected = F::File({
            "[TForm1]",
            "Label1.Caption=Привет",
            "(!)Button1.Caption=Открыть файл",
            "(x)Old.Caption=Старое",
            "Memo1.Text",
            "; comment",
            "",
            "[RESOURCESTRINGS]",
            "65000_Unit1_rsHello=Здравствуйте",
        });
        QCOMPARE(f.ReadFile(F::Russian), expected);
        // Comparing bytes with EncodeLangFile checks the encoding and line endings, not just the
        // lines that ReadFile decodes.
        QCOMPARE(FileBytes(f.Folder() + F::Russian), EncodeLangFile(expected));
        // The file must begin with these fixed leading bytes, followed by the first header line
        // ending in CR LF.
        QVERIFY(FileBytes(f.Folder() + F::Russian).startsWith("\xEF\xBB\xBF; Zelwin Language File.\r\n"));
        QCOMPARE(TestSeam::Questions().size(), 0);
    }

    // crlf goes into sEdit2, which sets how a CR LF pair is written. In the "all kinds" row,
    // "a\r\nb\rc\nd\n\r" becomes a, \r\n, b, \r, c, \n, d, \n, \r. The final LF CR is not a pair,
    // so each break is written on its own.
    void lineBreaks_data()
    {
        QTest::addColumn<QString>("crlf");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("written");
        QTest::newRow("CR LF") << "\\r\\n" << "one\r\ntwo" << "one\\r\\ntwo";
        QTest::newRow("CR LF, backslash") << "\\" << "one\r\ntwo" << "one\\two";
        QTest::newRow("lone CR") << "\\r\\n" << "one\rtwo" << "one\\rtwo";
        QTest::newRow("lone LF") << "\\r\\n" << "one\ntwo" << "one\\ntwo";
        QTest::newRow("all kinds") << "\\r\\n" << "a\r\nb\rc\nd\n\r" << "a\\r\\nb\\rc\\nd\\n\\r";
    }
    void lineBreaks()
    {
        // A break of any kind must not split the line: after a reload the translation is
        // the sequence text, which the runtime turns back into the same breaks.
        QFETCH(QString, crlf);
        QFETCH(QString, translation);
        QFETCH(QString, written);
        F f;
        writeFolder(f);
        TForm1 &form = f.Open({F::Russian});
        form.sEdit2->setText(crlf);
        const int row = RowOf(form, "Button1.Caption");
        form.StringGrid1->SetCells(form.GridColumns.Dest, row, translation);
        setModified(form);
        QVERIFY(form.SaveTranslate(false, false));

        const QStringList lines = f.ReadFile(F::Russian);
        // The line count equals header plus body, so no break in the translation split the row
        // into two lines.
        QCOMPARE(lines.size(), F::Header().size() + RussianBody.size());
        QVERIFY(lines.contains("Button1.Caption=" + written));

        // Reloading the selected file puts the written text into the grid unchanged, escape
        // sequences included.
        form.sComboBox2Select();
        QCOMPARE(form.StringGrid1->Cells(form.GridColumns.Dest, RowOf(form, "Button1.Caption")), written);
        // HumanizedToString with the form's sEdit1 and sEdit3 values and the same crlf turns the
        // written text back into the original translation.
        QCOMPARE(HumanizedToString(written, form.sEdit1->text(), crlf, form.sEdit3->text(), QString()), translation);
    }

    // A copy is expected only when sCheckBox11 is ticked and Dir_lng2 names a different folder.
    // The same folder or an empty Dir_lng2 gives no second file.
    void duplicateFolder_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("second"); // "other", "same" or empty
        QTest::addColumn<bool>("copied");
        QTest::newRow("ticked, other folder") << true << "other" << true;
        QTest::newRow("ticked, same folder") << true << "same" << false;
        QTest::newRow("ticked, no folder") << true << "" << false;
        QTest::newRow("not ticked") << false << "other" << false;
    }
    void duplicateFolder()
    {
        QFETCH(bool, ticked);
        QFETCH(QString, second);
        QFETCH(bool, copied);
        F f;
        writeFolder(f);
        QTemporaryDir other;
        TForm1 &form = f.Open({F::Russian});
        form.sCheckBox11->setChecked(ticked);
        // Dir_lng2 is a folder path ending in '/', the same form as f.Folder(), so "other" gets a
        // trailing slash.
        form.Dir_lng2 = second == "other" ? other.path() + '/' : second == "same" ? f.Folder() : QString();
        setModified(form);
        QVERIFY(form.SaveTranslate(false, false));
        const QByteArray written = FileBytes(f.Folder() + F::Russian);
        // The main file is written the same way in every row, whether or not a copy is made.
        QCOMPARE(written, EncodeLangFile(F::File(QStringList(RussianBody).replaceInStrings("Memo1.Text=", "Memo1.Text"))));
        QCOMPARE(QFile::exists(other.filePath(F::Russian)), copied);
        if (copied)
            QCOMPARE(FileBytes(other.filePath(F::Russian)), written);
        // The folder still holds only the head file and the three language files. Hidden files are
        // counted too, so a leftover dot-named file would show.
        QCOMPARE(QDir(f.Folder()).entryList(QDir::Files | QDir::Hidden).size(), 4);
    }

    // native is the name selected in sComboBox5, and warned lists the files warned about, in the
    // expected order. englishMarked tells whether English lost its "(!)" marker because it is the
    // native file.
    void otherLanguageFiles_data()
    {
        QTest::addColumn<QString>("native");
        QTest::addColumn<QStringList>("warned");
        QTest::addColumn<bool>("englishMarked");
        QTest::newRow("English native") << F::English << QStringList{F::Russian} << true;
        QTest::newRow("no native file") << QString() << QStringList{F::Russian, F::English} << false;
        // "demo.fr.lng" is in the list but was never written, so nothing is marked and both
        // Russian and English are still warned about.
        QTest::newRow("native file not in the list") << "demo.fr.lng" << QStringList{F::Russian, F::English} << false;
    }
    void otherLanguageFiles()
    {
        QFETCH(QString, native);
        QFETCH(QStringList, warned);
        QFETCH(bool, englishMarked);
        F f;
        writeFolder(f);
        TForm1 &form = f.Open({F::Russian, F::English, F::German});
        form.sComboBox5->clear();
        form.sComboBox5->addItems({F::Russian, F::English, F::German, "demo.fr.lng"});
        // findText of an empty name finds no item, and index -1 leaves no native file selected.
        form.sComboBox5->setCurrentIndex(form.sComboBox5->findText(native));
        // One queued answer for each expected warning. PendingAnswers is not checked here, so the
        // count is checked through Questions instead.
        for (int i = 0; i < warned.size(); ++i)
            TestSeam::QueueAnswer(1);

        // With the first argument true, the other language files are checked and each one with a
        // marked row is reported.
        QVERIFY(form.SaveTranslate(true, false));
        QCOMPARE(TestSeam::Questions().size(), warned.size());
        for (int i = 0; i < warned.size(); ++i) {
            const TestSeam::Question &question = TestSeam::Questions().at(i);
            QCOMPARE(question.Text, Warning(f.Folder() + warned.at(i)));
            QCOMPARE(question.Caption, QStringLiteral("Сообщение"));
            QCOMPARE(question.Buttons, 0);
        }
        const QStringList english = f.ReadFile(F::English);
        QCOMPARE(english.contains("Label1.Caption=Hello"), englishMarked);
        QCOMPARE(english.contains("(!)Label1.Caption=Hello"), !englishMarked);
        // The table shows the selected file again, as it is on disk.
        QCOMPARE(form.sComboBox2->currentText(), F::Russian);
        // The "!" on Label1 and the Old.Caption row show that the grid was reloaded from the
        // Russian file on disk.
        QCOMPARE(form.StringGrid1->Cells(0, RowOf(form, "Label1.Caption")), QStringLiteral("!"));
        QCOMPARE(form.StringGrid1->Cells(form.GridColumns.Dest, RowOf(form, "Old.Caption")), QStringLiteral("Старое"));
        expectSavedState(form);
    }

    // Marking the native-language file translated takes off its "(!)" markers and changes no
    // other byte, in the file's own encoding, whatever the code page of the locale; a file
    // whose encoding cannot be told is left alone, and the user is told.
    void nativeFileKeepsItsBytes_data()
    {
        QTest::addColumn<QByteArray>("native");
        QTest::addColumn<QByteArray>("marked"); // null: left alone
        const QByteArray header = "; Zelwin Language File.\r\nHumanize=1\r\n";
        const QByteArray town = "\xC3\xEE\xF0\xEE\xE4:"; // "Город:" in code page 1251
        // The file uses CR LF and a value in another code page than the locale's. Only "(!)" goes,
        // and "Button1.Caption" without '=' is kept as it is.
        QTest::newRow("code page 1251") << header + "[TForm1]\r\n(!)Label1.Caption=" + town + "\r\nButton1.Caption\r\n"
                                        << header + "[TForm1]\r\nLabel1.Caption=" + town + "\r\nButton1.Caption\r\n";
        // LF endings are kept, and the native file keeps "Memo1.Text=" with its '=', unlike the
        // shown file in writtenFile.
        QTest::newRow("UTF-8, LF") << header + "[TForm1]\n(!)Label1.Caption=\xD0\x93\n(!)Memo1.Text=\n"
                                   << header + "[TForm1]\nLabel1.Caption=\xD0\x93\nMemo1.Text=\n";
        // The length is given because the literal holds zero bytes, which would otherwise end the
        // array at the first one.
        QTest::newRow("unknown encoding") << QByteArray("[\0T\0]\0\n\0(\0!\0)\0a\0=\0b\0", 20) << QByteArray();
    }
    void nativeFileKeepsItsBytes()
    {
        QFETCH(QByteArray, native);
        QFETCH(QByteArray, marked);
        // The locale code page is made to differ from the file's. The guard resets it with 0 on
        // every exit, including a failed check that returns early.
        SetAnsiCodePageForTesting(1252);
        const auto restore = qScopeGuard([] { SetAnsiCodePageForTesting(0); });
        F f;
        writeFolder(f);
        const QString russian = f.Folder() + F::Russian;
        QFile file(russian);
        // Written with QFile so the file holds exactly these bytes.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(native);
        file.close();
        // German comes first and stays the shown file (see the check below), while Russian is
        // chosen as the native file at index 1.
        TForm1 &form = f.Open({F::German, F::Russian});
        form.sComboBox5->addItems({F::German, F::Russian});
        form.sComboBox5->setCurrentIndex(1);
        form.StringGrid1->SetCells(form.GridColumns.Dest, RowOf(form, "Label1.Caption"), "Hallo Welt");
        setModified(form);
        // Only the file whose encoding cannot be told brings a message, so only that row queues an
        // answer.
        if (marked.isNull())
            TestSeam::QueueAnswer(1);
        QVERIFY(form.SaveTranslate(true, false));
        QVERIFY(f.ReadFile(F::German).contains("Label1.Caption=Hallo Welt"));
        QCOMPARE(FileBytes(russian), marked.isNull() ? native : marked);
        const QStringList told = TestSeam::QuestionTexts();
        if (marked.isNull())
            QCOMPARE(told.constFirst(), "Кодировка файла не распознана, поэтому он не отмечен как переведённый и "
                                        "оставлен без изменений:<br><br>\"" + russian + "\"");
        QCOMPARE(told.size(), marked.isNull() ? 1 : 0);
        QCOMPARE(form.sComboBox2->currentText(), F::German);
        expectSavedState(form);
    }

    void emptyNativeFileIsNotOverwritten()
    {
        // An empty native-language file loads nothing; the rows of the selected file must
        // not be written into it.
        F f;
        writeFolder(f);
        // German is left with no lines, so as the native file it loads nothing.
        f.WriteFile(F::German, {});
        TForm1 &form = f.Open({F::Russian, F::German});
        form.sComboBox5->clear();
        form.sComboBox5->addItems({F::Russian, F::German});
        form.sComboBox5->setCurrentText(F::German);
        TestSeam::QueueAnswer(1);
        QVERIFY(form.SaveTranslate(true, false));
        // The German file still holds only what an empty list encodes to.
        QCOMPARE(FileBytes(f.Folder() + F::German), EncodeLangFile({}));
        // After the save the shown file is Russian again, with its own Old.Caption row, not the
        // native file's empty content.
        QCOMPARE(form.sComboBox2->currentText(), F::Russian);
        QVERIFY(RowOf(form, "Old.Caption") > 0);
    }

    // The row names give 7 as No and 6 as Yes. Yes queues a second Yes, because the save then goes
    // on to ask about the next file.
    void projectSaveAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("result");
        QTest::newRow("No") << 7 << false;
        QTest::newRow("Yes") << 6 << true;
    }
    void projectSaveAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, result);
        F f;
        writeFolder(f);
        TForm1 &form = f.Open({F::German, F::English, F::Russian});
        form.StringGrid1->SetCells(form.GridColumns.Dest, RowOf(form, "Label1.Caption"), "Hallo Welt");
        setModified(form);
        TestSeam::QueueAnswer(answer);
        if (result)
            TestSeam::QueueAnswer(6);

        // With the second argument true, each warning becomes a question ending in the request to
        // continue. No makes SaveTranslate return false, although the shown file is already
        // written.
        QCOMPARE(form.SaveTranslate(true, true), result);
        QVERIFY(f.ReadFile(F::German).contains("Label1.Caption=Hallo Welt")); // saved whatever the answer
        expectSavedState(form);
        // No stops after the English question, while Yes also asks about Russian.
        QCOMPARE(TestSeam::Questions().size(), result ? 2 : 1);
        const TestSeam::Question &question = TestSeam::Questions().first();
        QCOMPARE(question.Text, Warning(f.Folder() + F::English) + "<br><br>Продолжить?");
        QCOMPARE(question.Caption, QStringLiteral("Подтверждение"));
        QCOMPARE(question.Buttons, 4);
        if (result)
            QCOMPARE(TestSeam::Questions().at(1).Text, Warning(f.Folder() + F::Russian) + "<br><br>Продолжить?");
    }

    // A loaded file is saved whatever its size: its kept header, however short, and its rows.
    void smallFilesAreSaved_data()
    {
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QStringList>("saved");
        // Only the first header line is present. It is written back as it was, and only B's
        // translation changes.
        QTest::newRow("one header line") << QStringList{"; Zelwin Language File.", "[TForm1]", "A.Caption=a", "B.Caption=b"}
                                         << QStringList{"; Zelwin Language File.", "[TForm1]", "A.Caption=a", "B.Caption=bb"};
        QTest::newRow("no header") << QStringList{"[TForm1]", "A.Caption=a", "B.Caption=b"}
                                   << QStringList{"[TForm1]", "A.Caption=a", "B.Caption=bb"};
        // No B.Caption row exists, so RowOf gives -1 and nothing is edited. The file is written
        // back unchanged.
        QTest::newRow("one data row") << F::File({"[TForm1]"}) << F::File({"[TForm1]"});
    }
    void smallFilesAreSaved()
    {
        QFETCH(QStringList, file);
        QFETCH(QStringList, saved);
        F f;
        writeFolder(f);
        f.WriteFile(F::Russian, file);
        TForm1 &form = f.Open({F::Russian});
        const int row = RowOf(form, "B.Caption");
        if (row > 0)
            form.StringGrid1->SetCells(form.GridColumns.Dest, row, "bb");
        setModified(form);
        QVERIFY(form.SaveTranslate(true, true));
        QCOMPARE(f.ReadFile(F::Russian), saved);
        expectSavedState(form);
        QCOMPARE(TestSeam::Questions().size(), 0);
    }

    // Without duplicate, the language folder itself is missing. With duplicate, the main folder
    // stays valid and only the duplicate folder is missing.
    void missingFolder_data()
    {
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("language folder") << false;
        QTest::newRow("duplicate folder") << true;
    }
    void missingFolder()
    {
        QFETCH(bool, duplicate);
        F f;
        writeFolder(f);
        TForm1 &form = f.Open({F::Russian});
        form.StringGrid1->SetCells(form.GridColumns.Dest, RowOf(form, "Button1.Caption"), "Открыть файл");
        setModified(form);
        // This path is never created, so creating the file in it fails.
        const QString missing = f.Folder() + "missing/";
        if (duplicate) {
            form.sCheckBox11->setChecked(true);
            form.Dir_lng2 = missing;
        } else {
            form.Dir_lng = missing;
        }
        // A failure the system reports is told with the path and the reason; the table stays unsaved.
        TestSeam::QueueAnswer(1);
        // The failure makes SaveTranslate return false and shows one message with the error class,
        // the quoted path and the system's reason. The folder is not created.
        QVERIFY(!form.SaveTranslate(true, false));
        QCOMPARE(TestSeam::QuestionTexts(),
                 QStringList{"Не могу сохранить перевод:<br><br>EFCreateError: Cannot create file &quot;" + missing + F::Russian
                             + "&quot;. No such file or directory"});
        QVERIFY(!QFile::exists(missing));
        // In the duplicate case the main file is written before the copy fails, so it holds the
        // edit. Even so, the table stays marked unsaved in both cases.
        QCOMPARE(f.ReadFile(F::Russian).contains("Button1.Caption=Открыть файл"), duplicate);
        QVERIFY(form.flagModifyGrid);
        QVERIFY(form.sButton3->isEnabled());
    }

    void failedWriteKeepsTheOldFile()
    {
        // A file-size limit makes the write itself fail, for every user, root included.
        F f;
        writeFolder(f);
        TForm1 &form = f.Open({F::Russian});
        const QByteArray before = FileBytes(f.Folder() + F::Russian);
        // Each of these 8192 characters takes at least one byte, so the file outgrows the
        // 4096-byte limit set below.
        form.StringGrid1->SetCells(form.GridColumns.Dest, RowOf(form, "Button1.Caption"), QString(8192, 'x'));
        setModified(form);
        struct rlimit saved;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        struct rlimit limited = saved;
        limited.rlim_cur = 4096;
        // Exceeding RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. Ignoring
        // it makes the write fail with EFBIG ("File too large") instead.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        TestSeam::QueueAnswer(1);
        const bool written = form.SaveTranslate(false, false);
        // The limit and the handler are restored before any check, because a failing QVERIFY
        // returns at once and would leave them set for later tests.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!written);
        QVERIFY(TestSeam::QuestionTexts().constFirst().endsWith("File too large"));
        QVERIFY(form.flagModifyGrid);
        // The old bytes are intact and no extra file is left in the folder.
        QCOMPARE(FileBytes(f.Folder() + F::Russian), before);
        QCOMPARE(QDir(f.Folder()).entryList(QDir::Files | QDir::Hidden).size(), 4);
    }

    void testNoTranslate_data()
    {
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<bool>("found");
        // Only a "(!)" line with '=' counts. "(!)x" without '=' and "(x)" rows do not, and an
        // empty file gives false.
        QTest::newRow("untranslated entry") << F::File({"[T]", "(!)x=y"}) << true;
        QTest::newRow("untranslated line without =") << F::File({"[T]", "(!)x", "a=b"}) << false;
        QTest::newRow("deleted only") << F::File({"[T]", "(x)a=b"}) << false;
        QTest::newRow("empty file") << QStringList{} << false;
    }
    void testNoTranslate()
    {
        QFETCH(QStringList, file);
        QFETCH(bool, found);
        F f;
        writeFolder(f);
        f.WriteFile(F::German, file);
        TForm1 &form = f.Open({F::Russian});
        const QStringList header = form.StringListHeader;
        // TestNoTranslate reads the file on disk, not the grid, and must leave the form's
        // StringListHeader as it was.
        QCOMPARE(form.TestNoTranslate(f.Folder() + F::German), found);
        QCOMPARE(form.StringListHeader, header);
    }

    void testNoTranslateOfAMissingFile()
    {
        F f;
        writeFolder(f);
        TForm1 &form = f.Open({F::Russian});
        // A file that does not exist throws EFOpenError instead of returning false.
        QVERIFY_THROWS_EXCEPTION(EFOpenError, form.TestNoTranslate(f.Folder() + "none.lng"));
    }

    void saveCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Save button") << "button";
        QTest::newRow("Alt+S") << "shortcut";
        QTest::newRow("C2Click with the button disabled") << "C2Click";
    }
    void saveCommands()
    {
        QFETCH(QString, command);
        F f;
        writeFolder(f);
        TForm1 &form = f.Open({F::Russian, F::English});
        form.StringGrid1->SetCells(form.GridColumns.Dest, RowOf(form, "Button1.Caption"), "Открыть файл");
        setModified(form);
        TestSeam::QueueAnswer(1); // English holds an untranslated entry
        TestSeam::QueueAnswer(1); // and so does Russian itself
        if (command == "button") {
            QTest::mouseClick(form.sButton3, Qt::LeftButton);
        } else if (command == "shortcut") {
            QTest::keyClick(&form, Qt::Key_S, Qt::AltModifier);
        } else {
            // With sButton3 disabled, calling C2Click directly must still save.
            form.sButton3->setEnabled(false);
            form.C2Click();
        }
        QVERIFY(f.ReadFile(F::Russian).contains("Button1.Caption=Открыть файл"));
        expectSavedState(form);
        QCOMPARE(TestSeam::Questions().size(), 2);
        // Russian is reported before English.
        QCOMPARE(TestSeam::Questions().at(0).Text, Warning(f.Folder() + F::Russian));
        QCOMPARE(TestSeam::Questions().at(1).Text, Warning(f.Folder() + F::English));
        // After saving, focus goes back to the grid.
        QCOMPARE(form.focusWidget(), form.StringGrid1);
    }

    // Every way the file list's choice changes asks before unsaved edits of the shown file go:
    // Yes saves and switches, No switches without saving, Cancel keeps the shown file and its
    // edits. Opening the list alone asks nothing.
    void fileListAsksToSave_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("switched");
        QTest::addColumn<bool>("saved");
        // Four ways times four cases gives sixteen rows. The answer 0 of the unmodified case means
        // no answer is queued.
        for (const QString way : {"list", "wheel", "arrow key", "typing"}) {
            QTest::addRow("%s, modified, Yes", qPrintable(way)) << way << true << 6 << true << true;
            QTest::addRow("%s, modified, No", qPrintable(way)) << way << true << 7 << true << false;
            QTest::addRow("%s, modified, Cancel", qPrintable(way)) << way << true << 2 << false << false;
            QTest::addRow("%s, not modified", qPrintable(way)) << way << false << 0 << true << false;
        }
    }
    void fileListAsksToSave()
    {
        QFETCH(QString, way);
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(bool, switched);
        QFETCH(bool, saved);
        F f;
        writeFolder(f);
        TForm1 &form = f.Open({F::Russian, F::German});
        const int row = RowOf(form, "Button1.Caption");
        form.StringGrid1->SetCells(form.GridColumns.Dest, row, "Открыть файл");
        if (modified)
            setModified(form);
        // Opening and closing the popup alone must ask nothing.
        form.sComboBox2->showPopup();
        form.sComboBox2->hidePopup();
        QCOMPARE(TestSeam::Questions().size(), 0);

        if (answer)
            TestSeam::QueueAnswer(answer);
        // Yes saves Russian, which warns about its own marked row and needs a second answer.
        if (saved)
            TestSeam::QueueAnswer(1); // Russian still holds an untranslated entry
        // Focus is set because a wheel over an unfocused list chooses nothing (see the last test).
        form.sComboBox2->setFocus();
        if (way == "list") {
            form.sComboBox2->setCurrentIndex(1);
            // setCurrentIndex does not emit activated, so the test emits it as a pick from the
            // popup would.
            emit form.sComboBox2->activated(1);
        } else if (way == "wheel") {
            // One notch down, a delta of -120, moves to the next item.
            QWheelEvent notch(QPointF(5, 5), form.sComboBox2->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(form.sComboBox2, &notch);
        } else if (way == "arrow key") {
            QTest::keyClick(form.sComboBox2, Qt::Key_Down);
        } else {
            // Keyboard search on "d" moves the list to the German file.
            QTest::keyClicks(form.sComboBox2, "d");
        }
        // Every queued answer was used, so no question was missed.
        QCOMPARE(TestSeam::PendingAnswers(), 0);
        if (modified) {
            const TestSeam::Question &question = TestSeam::Questions().first();
            QCOMPARE(question.Text, QStringLiteral("Перед сменой языка необходимо сохранить изменения.<br>Сохранить изменения?"));
            QCOMPARE(question.Caption, QStringLiteral("Подтверждение"));
            QCOMPARE(question.Buttons, 3);
        } else {
            QCOMPARE(TestSeam::Questions().size(), 0);
        }
        QCOMPARE(f.ReadFile(F::Russian).contains("Button1.Caption=Открыть файл"), saved);
        // Only Cancel keeps Russian shown.
        QCOMPARE(form.sComboBox2->currentText(), switched ? F::German : F::Russian);
        if (switched) {
            QCOMPARE(form.StringGrid1->Cells(form.GridColumns.Dest, RowOf(form, "Label1.Caption")), QStringLiteral("Hallo"));
            QCOMPARE(form.sStatusBar1->panelText(TForm1::spMessage),
                     QStringLiteral("Выбран файл перевода demo.de.lng. Загружено строк: 9"));
            QVERIFY(!form.flagModifyGrid);
        } else {
            // On Cancel the edit stays in its cell and the table stays unsaved.
            QCOMPARE(form.StringGrid1->Cells(form.GridColumns.Dest, row), QStringLiteral("Открыть файл"));
            QVERIFY(form.flagModifyGrid);
        }
    }

    // A wheel turned over a list that does not have the focus chooses nothing: neither the
    // shown file nor the file marked translated on the project tab changes.
    void wheelOverListWithoutFocusChoosesNothing()
    {
        F f;
        writeFolder(f);
        TForm1 &form = f.Open({F::Russian, F::German});
        // Both lists hold two items with index 0 current, so a change would show in currentIndex.
        form.sComboBox5->addItems({F::Russian, F::German});
        form.sComboBox5->setCurrentIndex(0);
        setModified(form);
        // The grid takes the focus, so neither list has it when the wheel turns.
        form.StringGrid1->setFocus();
        // Both pointers are cast to QComboBox* so the braced list has one element type.
        for (QComboBox *list : {static_cast<QComboBox *>(form.sComboBox2), static_cast<QComboBox *>(form.sComboBox5)}) {
            QWheelEvent notch(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(list, &notch);
            QCOMPARE(list->currentIndex(), 0);
            QVERIFY(!list->hasFocus());
        }
        QVERIFY(TestSeam::Questions().isEmpty());
        QVERIFY(form.flagModifyGrid);
        // flagModifyProj staying false shows the project tab's native-file choice did not change.
        QVERIFY(!form.flagModifyProj);
    }
};

QTEST_MAIN(TestSave)
#include "tst_save.moc"
