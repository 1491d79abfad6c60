/*
 * Decides how each cell of the translation grid is drawn and underlines glossary terms in it.
 * CellLook combines MarkerColor, ShownText and ShowLineBreaks into a TCellLook, and TextRect and
 * TextTop place its text. LaidOutText turns the look's text into the string that is actually laid
 * out. TermsInCell then finds glossary matches at positions that DrawTermUnderlines maps onto the
 * wrapped lines. The underlines are laid out with the painter's font, the rect's width and the
 * flags' alignment, so they follow the drawn text only while these match the drawing's.
 */
#include "editor/gridlook.h"

#include "editor/translationtable.h"
#include "langfile/StringUtils.h"

#include <QPainter>
#include <QTextLayout>

namespace {

// The Old column's highlight reaches this far into the grid line on its left.
constexpr int ChangedFillLeft = 4;
// The inset applied on each side by TextRect.
constexpr int TextMargin = 2;

} // namespace

std::optional<QColor> MarkerColor(const QString &Marker, const TMarkerColors &Colors)
{
    // Markers must match exactly, so "!!" or an empty marker gives no colour.
    if (Marker == QLatin1String("!"))
        return Colors.Untranslated;
    if (Marker == QLatin1String("x"))
        return Colors.Deleted;
    if (Marker == QLatin1String(" "))
        return Colors.Translated;
    return std::nullopt;
}

QString ShowLineBreaks(const QString &Text, bool RealLineBreaks, const QString &CRLFSequence)
{
    // With the option off or no sequence set, the text is returned unchanged. Otherwise every
    // occurrence of the sequence becomes CRLF.
    if (!RealLineBreaks || CRLFSequence.isEmpty())
        return Text;
    return QString(Text).replace(CRLFSequence, CRLF);
}

QString ShownText(const QString &Text)
{
    if (Text.size() <= ShownTextLimit)
        return Text;
    qsizetype length = ShownTextLimit;
    // Cutting after a high surrogate would split a pair. A 4001-unit text whose 4000th unit is a
    // high surrogate therefore keeps 3999 units before the ellipsis.
    if (Text.at(length - 1).isHighSurrogate())
        --length;
    return Text.first(length) + QChar(0x2026);
}

TCellLook CellLook(int Col, int Row, const QString &Text, const QRect &CellRect, const TCellContext &Context)
{
    TCellLook look;
    if (Col == TGridColumns::Marker) {
        look.HasText = false;
        if (!Text.isEmpty()) {
            look.Fill = MarkerColor(Text, Context.Colors);
            // The fill reaches back to x 0, covering everything left of the cell.
            look.FillRect = CellRect.adjusted(-CellRect.left(), 0, 0, 0);
        }
        return look;
    }

    const bool oldColumn = Col == Context.Columns.Old;
    // A changed previous translation gets the untranslated colour, 4 px wider on the left.
    if (oldColumn && Text.startsWith(ChangedTranslationMark)) {
        look.Fill = Context.Colors.Untranslated;
        look.FillRect = CellRect.adjusted(-ChangedFillLeft, 0, 0, 0);
        look.TextColor = Context.Colors.OldText;
    }
    const QString shown = ShownText(Text);
    // Measured on the full text, not on the shortened copy.
    look.Shortened = Text.size() > ShownTextLimit;
    // The Comp column keeps visible sequences; other columns may show real line breaks.
    look.Text = Col == Context.Columns.Comp ? shown : ShowLineBreaks(shown, Context.RealLineBreaks, Context.CRLFSequence);
    if (oldColumn) {
        // Only the leading mark character is removed from what is drawn.
        if (look.Text.startsWith(ChangedTranslationMark))
            look.Text.remove(0, 1);
    } else {
        // Text opening with "[" is drawn bold in every column but Old.
        look.Bold = look.Text.startsWith(QLatin1Char('['));
    }
    // Only the first row is centred horizontally.
    look.Centred = Row == 0;
    return look;
}

QRect TextRect(const QRect &CellRect)
{
    return CellRect.adjusted(TextMargin, TextMargin, -TextMargin, -TextMargin);
}

int TextTop(const QRect &TextRect, int TextHeight)
{
    if (TextHeight >= TextRect.height())
        return TextRect.top();
    // TextRect height 20 and text height 15 give a top 2 px below the rect's top, since 5/2 rounds
    // down.
    return TextRect.top() + (TextRect.height() - TextHeight) / 2;
}

QString LaidOutText(const QString &LookText)
{
    QString text;
    text.reserve(LookText.size());
    for (qsizetype at = 0; at < LookText.size(); ++at) {
        const QChar ch = LookText.at(at);
        // "&&" gives "&", "&a" gives "a", and a final "&" gives nothing.
        if (ch == QLatin1Char('&')) {
            // The drawing drops a prefix at the very end too.
            if (++at < LookText.size())
                text.append(LookText.at(at));
        } else if (ch == QLatin1Char('\r') && at + 1 < LookText.size() && LookText.at(at + 1) == QLatin1Char('\n')) {
            // One separator replaces two units, so positions match the single break that is drawn.
            text.append(QChar(QChar::LineSeparator));
            ++at;
        } else {
            text.append(ch);
        }
    }
    return text;
}

QList<TTermMatch> TermsInCell(const TGlossary &Glossary, const QString &LookText)
{
    // Without terms the laying-out is skipped.
    if (Glossary.IsEmpty())
        return {};
    return Glossary.Find(LaidOutText(LookText));
}

void DrawTermUnderlines(QPainter *Painter, const QRect &TextRect, int Flags, const QString &Text,
                        const QList<TTermMatch> &Terms)
{
    if (Terms.isEmpty())
        return;
    // The lines are laid out as QPainter::drawText lays out a word-wrapped text.
    QTextLayout layout(Text, Painter->font(), Painter->device());
    // Only the horizontal bits of the flags matter, since the lines are stacked from y 0.
    QTextOption option(Qt::Alignment(Flags & Qt::AlignHorizontal_Mask));
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(TextRect.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();

    Painter->save();
    QPen pen(Painter->pen().color(), 1, Qt::DotLine);
    Painter->setPen(pen);
    for (int index = 0; index < layout.lineCount(); ++index) {
        const QTextLine line = layout.lineAt(index);
        const qsizetype lineBegin = line.textStart();
        const qsizetype lineEnd = lineBegin + line.textLength();
        // One pixel below each line's baseline. Once this falls below the rect, later lines are
        // lower still, so the loop stops.
        const int y = TextRect.top() + qRound(line.y() + line.ascent()) + 1;
        if (y > TextRect.bottom())
            break;
        for (const TTermMatch &term : Terms) {
            // Each term is clipped to the line, so a term split by wrapping gets one segment per
            // line.
            const qsizetype begin = qMax(term.Begin, lineBegin);
            const qsizetype end = qMin(term.Begin + term.Length, lineEnd);
            if (begin >= end)
                continue;
            const qreal left = line.cursorToX(int(begin));
            const qreal right = line.cursorToX(int(end));
            // The smaller x goes first, since right-to-left text can give left greater than right.
            Painter->drawLine(QPointF(TextRect.left() + qMin(left, right), y), QPointF(TextRect.left() + qMax(left, right), y));
        }
    }
    Painter->restore();
}
