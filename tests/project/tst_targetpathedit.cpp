#include "app/Unit1.h"
#include "platform/seam.h"
#include "testfiles.h"
#include "windowtest.h"

#include <QTest>

#include <functional>

// How the typing of the path ends.
using TFinish = std::function<void(TForm1 &)>;
Q_DECLARE_METATYPE(TFinish)

// The target program's path typed by hand in a new project: the folders and the name it
// proposes come from the finished path, never from the keys typed on the way.
class TestTargetPathEdit : public QObject
{
    Q_OBJECT

    TWindowTest m_window;

    QString path(const QString &name) const { return m_window.Path(name); }
    QString folder(const QString &name) const { return m_window.Folder(name); }

    static QStringList names(const TForm1 &form)
    {
        QStringList list;
        for (int i = 0; i < form.sCheckListBox1->count(); ++i)
            list.append(form.sCheckListBox1->item(i)->text() + (form.sCheckListBox1->isChecked(i) ? "+" : "-"));
        return list;
    }

    // A new project in a shown window, with the focus in the target program's edit.
    static void startTyping(TForm1 &form)
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.N3->trigger();
        form.sFilenameEdit1->setFocus();
        QVERIFY(form.sFilenameEdit1->hasFocus());
    }

    static void checkNothingProposed(const TForm1 &form)
    {
        QCOMPARE(form.sDirectoryEdit1->text(), QString());
        QCOMPARE(form.sDirectoryEdit3->text(), QString());
        QCOMPARE(form.Dir_lng, QString());
        QCOMPARE(names(form), QStringList());
    }

private slots:
    void initTestCase()
    {
        m_window.InitTestCase();
    }
    void init() { TestSeam::Reset(); }

    void finishedPath_data()
    {
        QTest::addColumn<QString>("typed"); // %1: the work folder, ending with "/"
        QTest::addColumn<TFinish>("finish");
        QTest::addColumn<QString>("languageFolder");
        QTest::addColumn<QStringList>("proposed");
        // Leaving the edit for the next one, as Tab does, or pressing Enter in it.
        const TFinish tab = [](TForm1 &form) { form.sDirectoryEdit1->setFocus(); };
        const TFinish enter = [](TForm1 &form) { QTest::keyClick(form.sFilenameEdit1, Qt::Key_Return); };
        QTest::newRow("program in a folder, Tab") << "%1App/prog" << tab << "%1App/" << QStringList{"prog.en.lng+"};
        QTest::newRow("program in a folder, Enter") << "%1App/prog.bin" << enter << "%1App/"
                                                    << QStringList{"prog.en.lng+"};
        QTest::newRow("program in the root folder") << "/prog" << tab << "" << QStringList{"prog.en.lng+"};
        QTest::newRow("a folder, no program") << "%1App/" << tab << "" << QStringList();
        QTest::newRow("a name that is only an extension") << "%1App/.bin" << tab << "" << QStringList();
    }

    // Typing proposes nothing, not at the first "/" nor later; leaving the edit (Tab) or
    // pressing Enter proposes from the whole path, never the root folder and never a name
    // without the program's name.
    void finishedPath()
    {
        QFETCH(QString, typed);
        QFETCH(TFinish, finish);
        QFETCH(QString, languageFolder);
        QFETCH(QStringList, proposed);
        const QString root = m_window.WorkFolder();
        typed.replace(QStringLiteral("%1"), root);
        languageFolder.replace(QStringLiteral("%1"), root);
        TForm1 form;
        startTyping(form);

        QTest::keyClicks(form.sFilenameEdit1, typed.left(1));
        checkNothingProposed(form);
        QTest::keyClicks(form.sFilenameEdit1, typed.mid(1));
        QCOMPARE(form.sFilenameEdit1->text(), typed);
        QCOMPARE(form.FileNameFull_progect, typed);
        checkNothingProposed(form);

        finish(form);
        QCOMPARE(form.sDirectoryEdit1->text(), languageFolder);
        QCOMPARE(form.sDirectoryEdit3->text(), languageFolder);
        QCOMPARE(form.Dir_lng, languageFolder);
        QCOMPARE(form.Dir_lng2, languageFolder);
        QCOMPARE(names(form), proposed);
        QVERIFY(form.flagModifyProj);
    }

    // A typed path that names an existing file is finished: the defaults follow at once, and
    // later keys and leaving the edit change nothing more.
    void pathNamingAFile()
    {
        const QString target = WriteFileBytes(path(QStringLiteral("Existing/prog")), "#!/bin/sh\n");
        TForm1 form;
        startTyping(form);
        QTest::keyClicks(form.sFilenameEdit1, target);
        QCOMPARE(form.sDirectoryEdit1->text(), folder(QStringLiteral("Existing")));
        QCOMPARE(form.sDirectoryEdit3->text(), folder(QStringLiteral("Existing")));
        QCOMPARE(names(form), QStringList{"prog.en.lng+"});
        QTest::keyClicks(form.sFilenameEdit1, QStringLiteral("2"));
        form.sDirectoryEdit3->setFocus();
        QCOMPARE(form.FileName_lng, QStringLiteral("prog2.lng"));
        QCOMPARE(form.sDirectoryEdit1->text(), folder(QStringLiteral("Existing")));
        QCOMPARE(names(form), QStringList{"prog.en.lng+"});
    }
};

QTEST_MAIN(TestTargetPathEdit)
#include "tst_targetpathedit.moc"
