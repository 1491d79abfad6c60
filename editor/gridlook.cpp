#include "editor/gridlook.h"

#include "editor/translationtable.h"
#include "langfile/StringUtils.h"

namespace {

// The Old column's highlight reaches this far into the grid line on its left.
constexpr int ChangedFillLeft = 4;
constexpr int TextMargin = 2;

} // namespace

std::optional<QColor> MarkerColor(const QString &Marker, const TMarkerColors &Colors)
{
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
    if (!RealLineBreaks || CRLFSequence.isEmpty())
        return Text;
    return QString(Text).replace(CRLFSequence, CRLF);
}

QString ShownText(const QString &Text)
{
    if (Text.size() <= ShownTextLimit)
        return Text;
    qsizetype length = ShownTextLimit;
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
            look.FillRect = CellRect.adjusted(-CellRect.left(), 0, 0, 0);
        }
        return look;
    }

    const bool oldColumn = Col == Context.Columns.Old;
    if (oldColumn && Text.startsWith(ChangedTranslationMark)) {
        look.Fill = Context.Colors.Untranslated;
        look.FillRect = CellRect.adjusted(-ChangedFillLeft, 0, 0, 0);
        look.TextColor = Context.Colors.OldText;
    }
    const QString shown = ShownText(Text);
    look.Shortened = Text.size() > ShownTextLimit;
    look.Text = Col == Context.Columns.Comp ? shown : ShowLineBreaks(shown, Context.RealLineBreaks, Context.CRLFSequence);
    if (oldColumn) {
        if (look.Text.startsWith(ChangedTranslationMark))
            look.Text.remove(0, 1);
    } else {
        look.Bold = look.Text.startsWith(QLatin1Char('['));
    }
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
    return TextRect.top() + (TextRect.height() - TextHeight) / 2;
}
