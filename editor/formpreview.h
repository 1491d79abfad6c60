#pragma once

// A form of the target program as its translation will show it: built from the form description
// the program carries in its Zelwin resources (the .ui), never from the program's code. The
// descriptions are untrusted input: what Qt's form loader would read from elsewhere (files,
// plugins, connections) is left out, and what would cost without bound is limited.

#include "langfile/LiveChannel.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

// The largest form description that is built.
inline constexpr qsizetype MaxPreviewUiSize = qsizetype(1) << 20;

// One text of a form with its value as the program would show it (decoded).
struct TPreviewText
{
    QString Section;
    QString Path;
    QString Value;
};

// The entry of row Row of a table's name column (index 0 is the caption row): its section and
// its name without version, the property path of a form's text; both empty for a row that is
// no entry.
struct TPreviewRow
{
    QString Section;
    QString Path;
};
TPreviewRow PreviewRowOf(const QStringList &Names, int Row);

// Whether a section of a language file holds the texts of a form or frame class (not resource
// strings, not tr() texts).
bool IsFormSection(const QString &Section);

// The texts of the forms among Entries, decoded by the encoding keys of the file's Header; an
// entry marked deleted is left out, as the program passes it over.
QList<TPreviewText> PreviewTexts(const QList<TLiveEntry> &Entries, const QStringList &Header);

// The form descriptions of a target program, read again only when the file changes.
class TFormSources
{
public:
    // Reads the descriptions of the file Target; false, with the reason, when it has none to
    // read.
    bool Load(const QString &Target, QString *Why);
    // Takes Ui as the description of Class, as if the program carried it.
    void Insert(const QString &Class, const QByteArray &Ui) { m_forms.insert(Class, Ui); }
    bool Has(const QString &Class) const { return m_forms.contains(Class); }
    QByteArray Ui(const QString &Class) const { return m_forms.value(Class); }

private:
    QString m_target;
    QDateTime m_modified;
    qint64 m_size = -1;
    QString m_error;
    QHash<QString, QByteArray> m_forms;
};

// Ui made safe to build: no connections, resources, pictures, addresses, external style-sheet
// images or rich-text references; numbers clamped to what a form can use. Empty, with the
// reason, for what is no form description or is past the limits (size, nesting, elements).
// CustomBases receives each custom class with the class it extends.
QByteArray SanitizedUi(const QByteArray &Ui, QHash<QString, QString> *CustomBases, QString *Why);

// A text made safe to show: rich text that names anything to load is shown as plain text.
QString SafePreviewText(const QString &Text);

// Builds the form Class of Sources with Qt's widgets only: a custom widget becomes the Qt
// class it extends, a frame of the program is built from its own description inside it. Null,
// with the reason, when it cannot be built. The form and each frame inside it carry the
// property PreviewFormClassProperty with their class.
inline constexpr char PreviewFormClassProperty[] = "zelwinPreviewClass";
std::unique_ptr<QWidget> BuildPreviewForm(const TFormSources &Sources, const QString &Class, QString *Why);

// Sets the texts of the built Form, and of the frames inside it, from Texts.
void ApplyPreviewTexts(QWidget *Form, const QList<TPreviewText> &Texts);

// Where Form shows the text Path of Section: a widget and the part of it (its coordinates);
// the pages that hold it are made current. Widget is null when the form does not show it;
// Title is set for the form's own title, which the frame of its window shows.
struct TPreviewSpot
{
    QWidget *Widget = nullptr;
    QRect Rect;
    bool Title = false;
};
TPreviewSpot ShowPreviewSpot(QWidget *Form, const QString &Section, const QString &Path);
