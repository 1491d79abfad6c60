// tr() texts with control characters, which lupdate writes as <byte value="..."/>: a carriage
// return in a text and in a plural one, a control character in a disambiguation and, as the
// raw character U+0001, in a translator's note. Only lupdate reads this file.

#include <QCoreApplication>

int texts(int n)
{
    //: Notewith a control character
    QCoreApplication::translate("TControl", "Line\rbreak");
    QCoreApplication::translate("TControl", "Open", "verb\001noun");
    QCoreApplication::translate("TControl", "%n file(s)\r", nullptr, n);
    return n;
}
