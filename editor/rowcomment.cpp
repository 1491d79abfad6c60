/*
 * Gathers the unbroken run of comment lines directly above Row, walking upward, and passes them in
 * file order to TranslatorCommentOf.
 */
#include "editor/rowcomment.h"

#include "langfile/LangReader.h"
#include "langfile/TranslatorComments.h"

#include <QStringList>

QString TranslatorCommentAbove(int Row, const std::function<QString(int Row)> &LineOfRow)
{
    QStringList above;
    for (int r = Row - 1; r >= 1; --r) {
        QString line = LineOfRow(r);
        if (LangLineKind(line) != TLangLineKind::Comment)
            break;
        above.prepend(std::move(line));
    }
    return TranslatorCommentOf(above);
}
