/*
 * Checks the message window's size, shown text and buttons through a test seam that takes queued
 * answers and records each question Mess asks. Sizes are compared with font metrics of a fresh
 * TForm2: a short text keeps width 260, a wide word makes the width its text width plus 40, and
 * the height is the number of lines times the line height plus 100. Tests that show a real TForm2
 * set sText or ButtonsFlag before show(), then read the label, the geometry and result().
 * Resources and the seam are set up once; each test starts with an empty seam and must use every
 * answer it queued.
 */
#include "app/MyMessage.h"
#include "app/Unit2.h"
#include "platform/seam.h"
#include "platform/widgets/mnemonics.h"
#include "platform/zelwinresources.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QTextDocument>
#include <QTest>

namespace {

// Asks through the seam and returns the size the message window took for Text.
QSize windowSizeFor(const QString &text)
{
    // One queued answer lets Mess return without a click; cleanup fails if it is left unused.
    TestSeam::QueueAnswer(1);
    Mess(nullptr, text, QStringLiteral("Сообщение"), mbOk);
    // The last recorded question is the one just asked, because init clears the records before
    // each test.
    return TestSeam::Questions().last().WindowSize;
}

// The height of one line in the window's font, the unit every height check counts in.
int lineHeight()
{
    TForm2 form(nullptr);
    return QFontMetrics(form.font()).height();
}

// What the window's label shows, as plain text with "\n" between lines.
QString shownText(const TForm2 &form)
{
    // Parsing the label's text as HTML drops the tags and turns each <br> into a line break, so
    // the result compares with plain expected text.
    QTextDocument document;
    document.setHtml(form.sHTMLLabel1->text());
    return document.toPlainText();
}

// Measured in the same font as the window, so adding 40 gives the window width the checks expect.
int textWidth(const QString &text)
{
    TForm2 form(nullptr);
    return QFontMetrics(form.font()).horizontalAdvance(text);
}

} // namespace

class TestMessageWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Must run once before any window or Mess call.
        QVERIFY(RegisterZelwinResources());
        TestSeam::Activate();
    }
    // Clears queued answers and recorded questions left by the previous test.
    void init() { TestSeam::Reset(); }
    void cleanup() { QCOMPARE(TestSeam::PendingAnswers(), 0); }

    void shortTextTakesTheMinimumWidth()
    {
        const QSize size = windowSizeFor(QStringLiteral("Готово"));
        QCOMPARE(size.width(), 260);
        QCOMPARE(size.height(), lineHeight() + 100);
    }

    void wideWordWidensTheWindow()
    {
        const QString word(80, QLatin1Char('W'));
        // The word must be wider than 348 so the window has to grow past the width a long text
        // wraps within.
        QVERIFY(textWidth(word) > 348);
        QCOMPARE(windowSizeFor(word).width(), textWidth(word) + 40);
    }

    void longTextWrapsWithinTheStartWidth()
    {
        // Sixty words with the trailing space trimmed: too long for one line, so the text wraps
        // within 348 plus 40 and takes at least three lines.
        const QString text = QStringLiteral("слово ").repeated(60).trimmed();
        const QSize size = windowSizeFor(text);
        QVERIFY(size.width() <= 348 + 40);
        QVERIFY(size.height() >= 3 * lineHeight() + 100);
    }

    void tagsTakeNoWidth_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("plain");
        QTest::newRow("bold") << "<b>" + QString(60, 'W') + "</b>" << QString(60, 'W');
        // Any run from "<" to ">" counts as a tag, not only HTML tags.
        QTest::newRow("any text between brackets") << QString(60, 'W') + "<some long tag text here>" << QString(60, 'W');
    }

    void tagsTakeNoWidth()
    {
        QFETCH(QString, marked);
        QFETCH(QString, plain);
        // The marked text is as wide as its text without the tags.
        QCOMPARE(windowSizeFor(marked).width(), textWidth(plain) + 40);
    }

    void loneBracketIsMeasuredAsText()
    {
        const QString word(60, QLatin1Char('W'));
        // A "<" with no ">" after it stays in the measured text and widens the window.
        QCOMPARE(MessagePlainText(word + "<<<<"), word + "<<<<");
        QVERIFY(windowSizeFor(word + "<<<<").width() > windowSizeFor(word).width());
        // The match starts at the first "<": the whole run up to ">" is one tag.
        QCOMPARE(windowSizeFor(word + "<<<<>").width(), windowSizeFor(word).width());
    }

    void lineBreaksCountInTheHeight()
    {
        // Each lowercase <br> becomes CR LF, so two breaks make three lines: 3 * lineHeight() +
        // 100.
        QCOMPARE(MessagePlainText(QStringLiteral("a<br><br>b")), QStringLiteral("a\r\n\r\nb"));
        QCOMPARE(windowSizeFor(QStringLiteral("a<br><br>b")).height(), 3 * lineHeight() + 100);
        // Uppercase <BR> is not a line break in the measurement: the text stays one line high.
        QCOMPARE(windowSizeFor(QStringLiteral("a<BR>b")).height(), lineHeight() + 100);
    }

    void tagDoesNotSpanLines()
    {
        // The <br> inside the bracketed run splits it, so neither part forms a tag and both stay
        // text.
        QCOMPARE(MessagePlainText(QStringLiteral("a<b<br>c>d")), QStringLiteral("a<b\r\nc>d"));
    }

    void windowCannotShrinkBelowItsSize()
    {
        TestSeam::QueueAnswer(1);
        Mess(nullptr, QStringLiteral("Текст"), QStringLiteral("Сообщение"), mbOk);
        TForm2 form(nullptr);
        form.sText = QStringLiteral("Текст");
        form.show();
        // After show() the minimum size equals the laid-out size, so the user cannot make the
        // window smaller.
        QCOMPARE(form.minimumSize(), form.size());
    }

    void labelShowsTheMarkup()
    {
        TForm2 form(nullptr);
        form.sText = QStringLiteral("<b>Жирный</b><br>текст");
        form.show();
        // The label holds sText unchanged, markup included, and renders it as rich text.
        QCOMPARE(form.sHTMLLabel1->text(), form.sText);
    }

    void lineBreaksAndBracketsAreShown_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("CR LF between message and path")
            << "Файл проекта отсутствует: \r\n\r\n/tmp/p.zelwinproj" << "Файл проекта отсутствует: \n\n/tmp/p.zelwinproj";
        QTest::newRow("tool report")
            << PlainTextMessage("zelwinscan 5.0.0.1\nTarget: /tmp/<demo>\nSettings: a & b <x>\nForm texts: 12")
            << "zelwinscan 5.0.0.1\nTarget: /tmp/<demo>\nSettings: a & b <x>\nForm texts: 12";
        QTest::newRow("escaped escape") << PlainTextMessage("&lt; stays") << "&lt; stays";
        // A lone CR shows as a line break as well.
        QTest::newRow("lone CR") << "a\rb" << "a\nb";
        QTest::newRow("markup") << "<b>Жирный</b><br><br><i>текст</i>" << "Жирный\n\nтекст";
    }

    // The label shows every line of the text and every character of plain text, and the
    // window is as high as those lines.
    void lineBreaksAndBracketsAreShown()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        TForm2 form(nullptr);
        form.sText = text;
        form.show();
        QCOMPARE(shownText(form), shown);
        // CR LF and a lone CR both become "\n" here, so the measured text matches what the label
        // shows.
        QCOMPARE(MessagePlainText(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n'),
                 shown);
        // For example "Жирный\n\nтекст" has two "\n", so three lines: 3 * lineHeight() + 100.
        QCOMPARE(form.height(), int(shown.count(QLatin1Char('\n')) + 1) * lineHeight() + 100);
        // The label needs no more height at its width than it has, so no line is cut off.
        QVERIFY(form.sHTMLLabel1->heightForWidth(form.sHTMLLabel1->width()) <= form.sHTMLLabel1->height());
    }

    void buttonSets_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<int>>("results");
        QTest::newRow("OK") << int(mbOk) << QStringList{"ОК"} << QList<int>{mrOk};
        QTest::newRow("OK/Cancel") << int(mbOkCancel) << QStringList{"ОК", "Отмена"} << QList<int>{mrOk, mrCancel};
        QTest::newRow("Yes/No/Cancel") << int(mbYesNoCancel) << QStringList{"Да", "Нет", "Отмена"}
                                       << QList<int>{mrYes, mrNo, mrCancel};
        QTest::newRow("Yes/No") << int(mbYesNo) << QStringList{"Да", "Нет"} << QList<int>{mrYes, mrNo};
    }

    // Clicks every visible button of a real window and then closes one by its close button.
    void buttonSets()
    {
        QFETCH(int, set);
        QFETCH(QStringList, captions);
        QFETCH(QList<int>, results);
        // A fresh window for each button, because a click closes the window.
        for (int i = 0; i < captions.size(); ++i) {
            TForm2 form(nullptr);
            form.ButtonsFlag = MessButtons(set);
            form.show();
            QCOMPARE(form.VisibleButtonCaptions(), captions);
            QList<QPushButton *> visible;
            // Collected in this order so index i matches captions[i] and results[i].
            for (QPushButton *b : {form.sButton3, form.sButton2, form.sButton1}) {
                if (b->isVisible())
                    visible.append(b);
            }
            QTest::mouseClick(visible[i], Qt::LeftButton);
            QCOMPARE(form.result(), results[i]);
            QVERIFY(!form.isVisible());
        }
        TForm2 form(nullptr);
        form.ButtonsFlag = MessButtons(set);
        form.show();
        form.close();
        // Closing without pressing a button gives 2 for every button set, OK alone included.
        QCOMPARE(form.result(), 2);
    }

    // Enter presses the leftmost button, which has the focus; after Tab, Enter presses the
    // button the focus moved to.
    void enterPressesTheFocusedButton()
    {
        QFETCH(int, set);
        QFETCH(QList<int>, results);
        for (int tabs = 0; tabs < results.size(); ++tabs) {
            TForm2 form(nullptr);
            form.ButtonsFlag = MessButtons(set);
            form.show();
            // Keyboard focus needs the window active; without this focusWidget() can be null.
            QVERIFY(QTest::qWaitForWindowActive(&form));
            for (int i = 0; i < tabs; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            auto *focused = qobject_cast<QPushButton *>(QApplication::focusWidget());
            QVERIFY(focused);
            QVERIFY(focused->hasFocus());
            QTest::keyClick(focused, Qt::Key_Return);
            QCOMPARE(form.result(), results[tabs]);
            QVERIFY(!form.isVisible());
        }
    }
    // Reuses the rows of buttonSets; QFETCH reads only the columns it names.
    void enterPressesTheFocusedButton_data() { buttonSets_data(); }

    void okIsFixedAndButtonsStayRightAligned()
    {
        TForm2 form(nullptr);
        form.ButtonsFlag = mbOkCancel;
        form.sText = QString(80, QLatin1Char('W'));
        form.show();
        QCOMPARE(WithoutMnemonic(form.sButton2->text()), QString::fromUtf8("\u041e\u041a"));
        // With a wide text the window grows, yet sButton1 stays 3 pixels from the panel's right
        // edge; right() is the last pixel column, hence the -1.
        QCOMPARE(form.sPanel2->width() - form.sButton1->geometry().right() - 1, 3);
        // sButton2 keeps a fixed place 81 pixels left of sButton1.
        QCOMPARE(form.sButton1->x() - form.sButton2->x(), 81);
    }

    void messRecordsWhatWasAsked()
    {
        TestSeam::QueueAnswer(7);
        // The queued answer 7 comes back as mrNo; the record keeps the text, caption, button set
        // and button captions.
        QCOMPARE(Mess(nullptr, QStringLiteral("Сохранить?"), QStringLiteral("Подтверждение"), mbYesNoCancel), int(mrNo));
        const TestSeam::Question &q = TestSeam::Questions().last();
        QCOMPARE(q.Text, QStringLiteral("Сохранить?"));
        QCOMPARE(q.Caption, QStringLiteral("Подтверждение"));
        QCOMPARE(q.Buttons, 3);
        QCOMPARE(q.ButtonCaptions, (QStringList{"Да", "Нет", "Отмена"}));
    }
};

// QTEST_MAIN creates the QApplication the widgets need.
QTEST_MAIN(TestMessageWindow)
#include "tst_messagewindow.moc"
