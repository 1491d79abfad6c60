// The hint over a row's texts: what the translator should know of the text.
#include "app/Unit1.h"

#include "Unit1.rs.h"
#include "editor/rowcomment.h"
#include "editor/translationtable.h"
#include "langfile/LangReader.h"
#include "platform/resstrings.h"

// Builds the rich-text hint for a row whose name cell is an entry line: the translator comment
// above it, HTML-escaped with line breaks as <br>, then the glossary hint, parted by a blank line.
// The caption row, rows out of range and non-entry rows get an empty hint. TranslatorCommentAbove
// sees each row as name=value, or as the bare name when the translation is empty.
QString TForm1::rowHint(int Row) const
{
    if (Row < 1 || Row >= StringGrid1->RowCount())
        return {};
    const QString name = StringGrid1->Cells(GridColumns.Comp, Row);
    if (LangLineKind(name) != TLangLineKind::Entry)
        return {};
    const QString comment = TranslatorCommentAbove(Row, [this](int r) {
        const QString name = StringGrid1->Cells(GridColumns.Comp, r);
        const QString value = StringGrid1->Cells(GridColumns.Dest, r);
        return value.isEmpty() ? name : name + QLatin1Char('=') + value;
    });
    QStringList parts;
    if (!comment.isEmpty())
        parts.append(QStringLiteral("<b>") + ResStr(Unit1::rsTranslatorComment) + QStringLiteral("</b><br>")
                     + comment.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    if (const QString terms = glossaryHint(Row); !terms.isEmpty())
        parts.append(terms);
    return parts.join(QStringLiteral("<br><br>"));
}
