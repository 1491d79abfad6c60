#pragma once

// How each cell of the translation grid is drawn: the marker colours, the highlighted
// previous translation, bold section names, real line breaks and the alignment.

#include <QColor>
#include <QRect>
#include <QString>

#include "editor/glossary.h"
#include "editor/gridcolumns.h"

class QPainter;

#include <optional>

// The colour set in force.
struct TMarkerColors
{
    QColor Translated;   // marker " "
    QColor Untranslated; // marker "!", and the background of a changed previous translation
    QColor Deleted;      // marker "x"
    QColor OldText;      // the text of a changed previous translation
};

// The colour of a marker; none for the empty marker and for markers the editor does not know.
std::optional<QColor> MarkerColor(const QString &Marker, const TMarkerColors &Colors);

// Text in cells may stand for CR LF by a visible sequence; with the option on it is drawn
// and edited as a real line break. An empty sequence stands for nothing.
QString ShowLineBreaks(const QString &Text, bool RealLineBreaks, const QString &CRLFSequence);

// Drawing and measuring work on at most this many characters of a cell: far more than any
// cell shows, so that a value of any length costs no more than one that fills the cell.
constexpr qsizetype ShownTextLimit = 4000;
// The part of a cell's text that is drawn: all of it, or its first ShownTextLimit characters
// (never half a surrogate pair) followed by "…" to show that the text goes on.
QString ShownText(const QString &Text);

// What a cell shows over the background the grid prepared for its state.
struct TCellLook
{
    std::optional<QColor> Fill; // replaces the prepared background
    QRect FillRect;             // where Fill goes: the cell, or wider
    bool HasText = true;        // marker cells show no text
    QString Text;               // CR LF pairs are line breaks; "&" is a mnemonic prefix
    bool Shortened = false;     // Text is a prefix of the cell's text (see ShownText)
    std::optional<QColor> TextColor;
    bool Bold = false;
    bool Centred = false;       // horizontally; every text is centred vertically when it fits
};

struct TCellContext
{
    TGridColumns Columns;
    TMarkerColors Colors;
    bool RealLineBreaks = true;
    QString CRLFSequence;
};

TCellLook CellLook(int Col, int Row, const QString &Text, const QRect &CellRect, const TCellContext &Context);

// The rectangle that text is laid out in: the cell less 2 px on every side.
QRect TextRect(const QRect &CellRect);
// The top of a text TextHeight high in TextRect: centred when it fits (half the spare
// height, rounded down), at the top when it does not.
int TextTop(const QRect &TextRect, int TextHeight);

// A cell's text as it is laid out: CR LF pairs as line separators and the mnemonic prefixes
// taken out ("&&" shows one "&"), so that places in it are places in the drawn lines.
QString LaidOutText(const QString &LookText);

// Where the glossary's terms stand in a cell's text as laid out (see LaidOutText).
QList<TTermMatch> TermsInCell(const TGlossary &Glossary, const QString &LookText);

// Draws a dotted line under each of Terms in Text (laid out) as the cell's drawing wraps it
// into TextRect with the painter's font and Flags' horizontal alignment.
void DrawTermUnderlines(QPainter *Painter, const QRect &TextRect, int Flags, const QString &Text,
                        const QList<TTermMatch> &Terms);
