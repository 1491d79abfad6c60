#pragma once

// The localizer runtime's side of the component model: what a language file's property paths
// reach on living widgets, through the Qt meta-object system. The scanner names the texts by
// the rules of platform/componentmodel/componentpaths.h; this unit resolves the same names.

#include "platform/exceptions.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QMetaProperty;
class QWidget;

// An item index outside a collection.
ZELWIN_DECLARE_EXCEPTION(EListError, Exception)

class TStrings;
class TCollection;

// What a property path has reached: a component, or a string list or collection that stands
// for a part of a widget that Qt keeps without an object of its own (the items of a combo box,
// the lines of a plain-text edit, the panels of a status line). Short-lived: it refers to the
// widget, which must outlive it.
class TPersistent
{
public:
    virtual ~TPersistent();

    // The object held by the class-typed property Name, letter case ignored; null when there
    // is no such property or it holds nothing.
    virtual std::unique_ptr<TPersistent> ClassProperty(const QString &Name) const;
    // Sets the property Name (letter case ignored) from Text. False when there is no such
    // property; throws EConvertError when Text does not convert or the property refuses it.
    virtual bool SetPropertyText(const QString &Name, const QString &Text);

    virtual TStrings *AsStrings() { return nullptr; }
    virtual TCollection *AsCollection() { return nullptr; }
};

// A list of texts. Changes made between BeginUpdate and EndUpdate reach the widget at once
// at the end.
class TStrings : public TPersistent
{
public:
    virtual int Count() const = 0;
    virtual void Put(int Index, const QString &S) = 0;
    virtual void Add(const QString &S) = 0;
    virtual void Delete(int Index) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;

    TStrings *AsStrings() override { return this; }
};

// Items addressed by index, each with properties of its own.
class TCollection : public TPersistent
{
public:
    virtual int Count() const = 0;
    // Throws EListError for an index outside 0 .. Count() - 1.
    virtual std::unique_ptr<TPersistent> Item(int Index) const = 0;

    TCollection *AsCollection() override { return this; }
};

// A component with its meta-properties and the parts the adaptor adds: Items of combo boxes
// and list widgets, Lines of plain-text edits, Panels of status lines, and title and
// tabToolTip of a page of a tab widget.
std::unique_ptr<TPersistent> PersistentOf(QObject *Component);

// What a property path reaches below a form or frame: the object whose property Property is
// set, and the component the walk came to last (the form itself for its own properties).
struct TPathTarget
{
    std::unique_ptr<TPersistent> Object; // null: the path reaches nothing
    QString Property;
    QObject *Component = nullptr;
};

// Finds the component named Name that Owner owns; null when there is none.
using TOwnedLookup = std::function<QObject *(const QObject *Owner, const QString &Name)>;

// Walks PropPath below Component segment by segment: owned components (an entered frame becomes
// the root), class-typed properties and collection items "(<n>)"; a segment not found below a
// component is looked for again from the root, so that a component on a panel may be named
// through the panel. Throws EListError for an item outside its collection.
TPathTarget ResolvePropertyPath(QObject *Component, const QString &PropPath, const TOwnedLookup &OwnedByName);

// Sets Property of what a path reached from Value: a string list takes the items of Value,
// separated by CR, whatever Property is. False when there is no such property; throws
// EConvertError when Value does not convert or the property refuses it.
bool SetPathTargetText(TPersistent &Instance, const QString &Property, const QString &Value);

// QMainWindow, QDialog, QWidget and QObject: the classes above every form, frame and data
// module. Null (the parent of QObject) counts too.
bool IsFormBaseClass(const QMetaObject *Class);

// The forms and frames in the program's Zelwin resources, by class; read once they are there.
const QSet<QString> &ResourceForms();

// Whether the object's class, or one of its ancestors, has a form of its own in the program's
// Zelwin resources: a form, or a frame when it sits inside another form.
bool HasOwnForm(const QObject *Object);

// The components owned by a form or frame: the named objects below it, depth first in child
// order, not entering a nested frame (the frame itself is owned).
QObjectList OwnedComponents(const QObject *Owner);
// The first of them whose name equals Name, letter case ignored; null when there is none.
QObject *FindOwnedComponent(const QObject *Owner, const QString &Name);

// The components an owner owns, by name, found at the cost of one walk for all: what
// FindOwnedComponent finds, for many names at once. Valid while the owner's components stay.
class TOwnedIndex
{
public:
    explicit TOwnedIndex(const QObject *Owner);
    QObject *Find(const QString &Name) const { return m_byName.value(Name.toCaseFolded()); }

private:
    // Guarded: a setter run while the index is used may delete a component.
    QHash<QString, QPointer<QObject>> m_byName;
};

// Records that a form is being built, so that the open forms keep their creation order.
void NoteFormCreated(QObject *Form);
// Whether the form has been noted.
bool FormNoted(const QObject *Form);
// The top-level widgets that are forms: those noted, in creation order, then any others.
QList<QWidget *> OpenForms();

// The value of Property for Text: the text itself for a string property, otherwise the text
// converted to the property's type (integers, floating point, booleans, enumeration keys and
// flags, and whatever QVariant converts). Throws EConvertError with the reason.
QVariant PropertyValueFromText(const QMetaProperty &Property, const QString &Text);
