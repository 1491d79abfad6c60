#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringList>

// The contrast ratio of two colours as the Web Content Accessibility Guidelines define it:
// from 1 (the same) to 21 (black on white). Text needs 4.5 (level AA).
double ContrastRatio(const QColor &A, const QColor &B);
// Colour with its lightness moved as little as needed (towards white on a dark Background,
// towards black on a light one) to reach Ratio against Background.
QColor ReadableOn(const QColor &Colour, const QColor &Background, double Ratio);

// The palette that goes with a skin's style sheet, built on Base: the window, text, input,
// button, selection and tool-tip colours of the sheet's rules, links made readable on the
// window, and disabled texts between the text and its background, so that what the sheet does
// not draw itself (links, arrows, the grid, menus) matches the skin.
QPalette SkinPalette(const QString &StyleSheet, const QPalette &Base);
// The platform's own palette for the plain style, with its selection and links made as
// readable as texts must be.
QPalette PlainPalette(const QPalette &Standard);

// The skins are the style sheets "<name>.qss" of one folder. While the manager is active the
// chosen skin styles the whole application, every open window at once, with its palette;
// inactive, the platform's plain style and palette are used.
class TSkinManager
{
public:
    explicit TSkinManager(const QString &SkinDirectory);

    // The names of the skins found in the folder, sorted.
    QStringList SkinNames() const;

    QString SkinName() const { return m_skinName; }
    void SetSkinName(const QString &Name);
    bool Active() const { return m_active; }
    void SetActive(bool Active);

    // The style sheet of a skin; empty when the skin has no readable file. A skin is a name in
    // the skin folder, its file a regular file of a style sheet's size: a name with a path, a
    // FIFO, a device or a huge file gives no style sheet (and no wait).
    QString StyleSheet(const QString &Name) const;

private:
    void apply() const;

    QString m_directory;
    QString m_skinName;
    bool m_active = false;
};
