// Benchmark (not a test): a language file holding one value of 30 MB among ordinary rows.
// Prints the time to load the file and show the translation tab, to paint the view with the
// long row in it, and the worst and median of Down and Up keys that move onto and off the
// long row, each with the repaint it causes (the target is under 100 ms for each paint and key),
// and the time the editor takes to open the whole value.
#include "benchtiming.h"
#include "translationfixture.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qsizetype ValueSize = 30 * 1024 * 1024;
constexpr int LongRow = 3;

QString LongValue()
{
    const QString word = QStringLiteral("Lorem ipsum ");
    QString value;
    value.reserve(ValueSize + word.size());
    while (value.size() < ValueSize)
        value += word;
    return value;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TTranslationFixture::InitTestCase();

    TTranslationFixture f;
    f.WriteFile(TTranslationFixture::HeadFile,
                TTranslationFixture::File({"[TForm1]", "Label1.Caption=One", "Label2.Caption=Two", "Label3.Caption=Three"}));
    f.WriteFile(TTranslationFixture::Russian,
                TTranslationFixture::File({"[TForm1]", "Label1.Caption=Eins", "Label2.Caption=" + LongValue(),
                                           "Label3.Caption=Drei"}));

    QElapsedTimer timer;
    timer.start();
    TForm1 &form = f.Open({TTranslationFixture::Russian});
    TStringGrid *grid = form.StringGrid1;
    grid->viewport()->repaint();
    std::printf("load and show the translation tab: %.1f ms\n", ElapsedMs(timer));

    timer.restart();
    grid->viewport()->repaint();
    std::printf("paint the view: %.1f ms\n", ElapsedMs(timer));

    grid->SetCol(form.GridColumns.Dest);
    grid->SetRow(LongRow - 1);
    grid->setFocus();
    QList<double> keys;
    for (int i = 0; i < 10; ++i) {
        timer.restart();
        QTest::keyClick(grid, i % 2 ? Qt::Key_Up : Qt::Key_Down);
        grid->viewport()->repaint();
        keys.append(ElapsedMs(timer));
    }
    std::sort(keys.begin(), keys.end());
    std::printf("Down/Up onto and off the long row: median %.1f ms, worst %.1f ms\n", keys.at(keys.size() / 2),
                keys.last());

    grid->SetRow(LongRow);
    timer.restart();
    QTest::keyClick(grid, Qt::Key_F2);
    form.sMemo1->repaint();
    std::printf("open the whole value in the editor: %.1f ms (%lld characters)\n", ElapsedMs(timer),
                qlonglong(form.sMemo1->document()->characterCount()));
    QTest::keyClick(form.sMemo1, Qt::Key_Escape);
    return 0;
}
