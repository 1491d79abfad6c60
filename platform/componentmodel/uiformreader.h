#pragma once

#include "platform/exceptions.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// A .ui file that cannot be read as a form.
ZELWIN_DECLARE_EXCEPTION(EParserError, Exception)

// One translatable text of a form class, named by the rules of componentpaths.h.
struct FormText
{
    QString Component;      // objectName of the component; empty for the form's own properties
    QStringList ClassChain; // the component's class first, then its ancestors as far as known
    QString Property;       // the property path below the component: text, Items.Strings, ...
    QString Text;           // the text; list items separated by CR
    QString Comment;        // what the form says of the text to its translator; lines by LF

    QString Path() const;
};

// Reads the texts that the form class FormClass declares in its .ui (the uic XML). FrameClasses
// are the classes that have a form of their own: the walk does not enter an object of such a
// class below the root. Ancestors come from the file's <customwidgets>. Texts marked
// notr="true" are left out. Throws EParserError for XML that is not a form, saying where.
QList<FormText> ReadFormTexts(const QByteArray &Ui, const QString &FormClass, const QSet<QString> &FrameClasses);
