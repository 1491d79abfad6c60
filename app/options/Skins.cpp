#include "app/options/Skins.h"

#include "platform/fileio.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

const QString SkinSuffix = QStringLiteral(".qss");
// A line between cells is no text; it only has to be seen.
constexpr double GridLineRatio = 1.6;
// Far beyond any real style sheet; a larger file is no skin.
constexpr qint64 MaxSkinSize = qint64(4) << 20;

// A skin is a file of the skin folder: a name that would lead out of it names no skin.
bool IsSkinName(const QString &Name)
{
    return !Name.isEmpty() && !Name.contains(QLatin1Char('/')) && !Name.contains(QChar(0));
}

} // namespace

TSkinManager::TSkinManager(const QString &SkinDirectory)
    : m_directory(SkinDirectory)
{
}

QStringList TSkinManager::SkinNames() const
{
    QStringList names;
    const QFileInfoList files = QDir(m_directory).entryInfoList({QLatin1Char('*') + SkinSuffix}, QDir::Files, QDir::Name);
    for (const QFileInfo &file : files)
        names << file.completeBaseName();
    return names;
}

void TSkinManager::SetSkinName(const QString &Name)
{
    if (Name == m_skinName)
        return;
    m_skinName = Name;
    if (m_active)
        apply();
}

void TSkinManager::SetActive(bool Active)
{
    if (Active == m_active)
        return;
    m_active = Active;
    apply();
}

QString TSkinManager::StyleSheet(const QString &Name) const
{
    QByteArray bytes;
    QString reason;
    if (!IsSkinName(Name) || !ReadRegularFile(QDir(m_directory).filePath(Name + SkinSuffix), MaxSkinSize, &bytes, &reason))
        return {};
    return QString::fromUtf8(bytes);
}

void TSkinManager::apply() const
{
    // A skin whose file is gone leaves the plain style rather than a half-styled window.
    const QString sheet = m_active ? StyleSheet(m_skinName) : QString();
    // The palette first: removing a sheet alone leaves its colours in the palettes of the
    // widgets it polished, a dark window with the plain style's dark texts.
    const QPalette plain = QApplication::style()->standardPalette();
    QApplication::setPalette(sheet.isEmpty() ? PlainPalette(plain) : SkinPalette(sheet, plain));
    qApp->setStyleSheet(sheet);
}

namespace {

double Luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

// The colour properties of each selector of Sheet, comments left out; a later rule adds to
// an earlier one of the same selector, as in the sheet.
QHash<QString, QHash<QString, QColor>> SheetColours(const QString &sheet)
{
    static const QRegularExpression comment(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression rule(QStringLiteral("([^{}]+)\\{([^{}]*)\\}"));
    QString text = sheet;
    text.remove(comment);
    QHash<QString, QHash<QString, QColor>> colours;
    for (auto it = rule.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        for (const QString &selector : m.captured(1).split(QLatin1Char(','))) {
            QHash<QString, QColor> &properties = colours[selector.simplified()];
            for (const QString &declaration : m.captured(2).split(QLatin1Char(';'))) {
                const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
                const QColor colour = QColor::fromString(declaration.mid(colon + 1).trimmed());
                if (colon > 0 && colour.isValid())
                    properties.insert(declaration.left(colon).trimmed(), colour);
            }
        }
    }
    return colours;
}

// A colour between Text and Background with about Ratio against Background.
QColor Dimmed(const QColor &text, const QColor &background, double ratio)
{
    QColor best = text;
    for (int step = 1; step <= 20; ++step) {
        const double t = step / 20.0;
        const QColor mixed = QColor::fromRgbF(text.redF() * (1 - t) + background.redF() * t,
                                              text.greenF() * (1 - t) + background.greenF() * t,
                                              text.blueF() * (1 - t) + background.blueF() * t);
        if (ContrastRatio(mixed, background) < ratio)
            break;
        best = mixed;
    }
    return best;
}

} // namespace

double ContrastRatio(const QColor &A, const QColor &B)
{
    const double a = Luminance(A);
    const double b = Luminance(B);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ReadableOn(const QColor &Colour, const QColor &Background, double Ratio)
{
    const bool darkBackground = Luminance(Background) < 0.18;
    QColor c = Colour.toHsl();
    for (int step = 0; step < 100 && ContrastRatio(c, Background) < Ratio; ++step) {
        const double l = c.lightnessF() + (darkBackground ? 0.01 : -0.01);
        c.setHslF(c.hslHueF(), c.hslSaturationF(), std::clamp(l, 0.0, 1.0));
    }
    return c.toRgb();
}

QPalette SkinPalette(const QString &StyleSheet, const QPalette &Base)
{
    const QHash<QString, QHash<QString, QColor>> sheet = SheetColours(StyleSheet);
    QPalette p = Base;
    const auto set = [&p](QPalette::ColorRole role, const QColor &colour) {
        if (colour.isValid())
            p.setColor(role, colour);
    };
    const QHash<QString, QColor> widget = sheet.value(QStringLiteral("QWidget"));
    const QHash<QString, QColor> input = sheet.value(QStringLiteral("QLineEdit"));
    const QHash<QString, QColor> button = sheet.value(QStringLiteral("QPushButton"));
    const QHash<QString, QColor> tip = sheet.value(QStringLiteral("QToolTip"));
    set(QPalette::Window, widget.value(QStringLiteral("background-color")));
    set(QPalette::WindowText, widget.value(QStringLiteral("color")));
    set(QPalette::Base, input.value(QStringLiteral("background-color"), p.color(QPalette::Window)));
    set(QPalette::AlternateBase, p.color(QPalette::Base));
    set(QPalette::Text, input.value(QStringLiteral("color"), p.color(QPalette::WindowText)));
    set(QPalette::Button, button.value(QStringLiteral("background-color"), p.color(QPalette::Window)));
    set(QPalette::ButtonText, button.value(QStringLiteral("color"), p.color(QPalette::WindowText)));
    set(QPalette::Highlight, widget.value(QStringLiteral("selection-background-color")));
    set(QPalette::HighlightedText, widget.value(QStringLiteral("selection-color")));
    set(QPalette::ToolTipBase, tip.value(QStringLiteral("background-color"), p.color(QPalette::Base)));
    set(QPalette::ToolTipText, tip.value(QStringLiteral("color"), p.color(QPalette::Text)));
    const QColor window = p.color(QPalette::Window);
    const QColor link = ReadableOn(p.color(QPalette::Highlight), window, 4.5);
    p.setColor(QPalette::Link, link);
    p.setColor(QPalette::LinkVisited, link);
    p.setColor(QPalette::BrightText, p.color(QPalette::HighlightedText));
    // The bevels around buttons and fields, light and dark against the button colour. Mid is
    // also the grid's line between its cells and its fixed cells: on a dark skin darker than
    // the face is no different from them, so it is moved until it shows on both.
    const QColor face = p.color(QPalette::Button);
    p.setColor(QPalette::Light, face.lighter(150));
    p.setColor(QPalette::Midlight, face.lighter(125));
    p.setColor(QPalette::Mid, ReadableOn(ReadableOn(face.darker(150), p.color(QPalette::Base), GridLineRatio), face, GridLineRatio));
    p.setColor(QPalette::Dark, face.darker(200));
    p.setColor(QPalette::PlaceholderText, Dimmed(p.color(QPalette::Text), p.color(QPalette::Base), 4.5));
    // Disabled texts recede but stay legible: less contrast than enabled ones, never below 3.
    for (const auto &[text, background] : {std::pair{QPalette::WindowText, QPalette::Window},
                                           std::pair{QPalette::Text, QPalette::Base},
                                           std::pair{QPalette::ButtonText, QPalette::Button}})
        p.setColor(QPalette::Disabled, text, Dimmed(p.color(QPalette::Active, text), p.color(QPalette::Active, background), 3.0));
    return p;
}

QPalette PlainPalette(const QPalette &Standard)
{
    QPalette p = Standard;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight,
                   ReadableOn(p.color(group, QPalette::Highlight), p.color(group, QPalette::HighlightedText), 4.5));
        p.setColor(group, QPalette::Link, ReadableOn(p.color(group, QPalette::Link), p.color(group, QPalette::Window), 4.5));
    }
    return p;
}
