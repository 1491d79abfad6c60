// tr() texts with comments for their translators, two of one source told apart by their
// disambiguation, and a comment of two lines, which lupdate joins into one. Only lupdate reads
// this file.

#include <QCoreApplication>

int texts(int n)
{
    //: Opens a file chosen in a dialog.
    QCoreApplication::translate("TWindow", "Open");
    //: The state of a door; a word of the status line.
    QCoreApplication::translate("TWindow", "Open", "adjective");
    QCoreApplication::translate("TWindow", "Close");
    //: The files found;
    //: %n is their number.
    QCoreApplication::translate("TWindow", "%n file(s) found", nullptr, n);
    return n;
}
