#pragma once

#include <QString>
#include <QStringList>

// How the translatable texts of a form are named. The scanner writes these paths into the
// head file and the localizer runtime resolves the same paths on the living widgets through
// the meta-object system, so both follow the rules below and nothing else.
//
// A path is relative to a form (or frame) class and names one text:
//
//   <Property>                 a property of the form object itself, e.g. windowTitle
//   <Name>.<Property>          a text property of the component whose objectName is <Name>:
//                              text, toolTip, title, windowTitle, placeholderText, statusTip,
//                              whatsThis, ... (any string meta-property; letter case of the
//                              property name does not matter when resolving)
//   <Name>.Items.Strings       the items of a combo box or list widget (QComboBox, QListWidget
//                              and their subclasses); the value holds the items separated by CR
//   <Name>.Lines.Strings       the text of a plain-text edit (QPlainTextEdit and subclasses),
//                              one line per item, items separated by CR
//   <Name>.Panels.(<i>).Text   panel <i> (from 0) of a status line: the panels of a QStatusBar
//                              are its direct QLabel children in child order, and Text is the
//                              label's text
//   <Page>.title               the tab caption of a page of a tab widget (QTabWidget::tabText),
//                              or the caption of a page of a tool box (QToolBox::itemText)
//   <Page>.tabToolTip          the tab's tool tip (QTabWidget::tabToolTip), or the page's tool
//                              tip in a tool box (QToolBox::itemToolTip)
//   <Name>.Columns.(<c>).<P>   column <c> (from 0) of the header of a table or tree widget
//   <Name>.Rows.(<r>).<P>      row <r> of the vertical header of a table widget
//   <Name>.Cells.(<r>).(<c>).<P>   the cell in row <r>, column <c> of a table widget
//   <Name>.Items.(<i>)[.Items.(<j>)...].Columns.(<c>).<P>
//                              column <c> of an item of a tree widget: top-level item <i>, its
//                              child <j>, and so on
//     <P> is one of the texts of an item: text, toolTip, statusTip, whatsThis.
//
// The components of a form are the named objects below it, depth first in child order; the
// walk does not enter a nested frame (an object of a class that has a form of its own): the
// frame itself, with its properties as set by the host, belongs to the host, its insides to
// the frame's own class. The actions of a form are components like its widgets, so menu items
// are <action>.text and menus <menu>.title.
//
// objectName and styleSheet are never texts.

inline constexpr char16_t ListItemSeparator = u'\r';

inline const QString ItemsStringsProperty = QStringLiteral("Items.Strings");
inline const QString LinesStringsProperty = QStringLiteral("Lines.Strings");
inline const QString PanelsCollection = QStringLiteral("Panels");
inline const QString PanelTextProperty = QStringLiteral("Text");
inline const QString TabTitleProperty = QStringLiteral("title");
inline const QString TabToolTipProperty = QStringLiteral("tabToolTip");
inline const QString ColumnsCollection = QStringLiteral("Columns");
inline const QString RowsCollection = QStringLiteral("Rows");
inline const QString CellsCollection = QStringLiteral("Cells");
inline const QString TreeItemsCollection = QStringLiteral("Items");

// The path of a text: "<Component>.<Property>", or the bare property for the form's own
// (Component empty).
QString ComponentPath(const QString &Component, const QString &Property);
// "Panels.(<Index>).Text": the property path of a status-line panel's text.
QString PanelTextPath(int Index);
// "<Collection>.(<Index>)": one item of a collection, to be continued with its property.
QString CollectionItemPath(const QString &Collection, int Index);

// Classes are told by their chain: the class itself first, then its ancestors as far as they
// are known. Each test looks for the Qt class anywhere in the chain.
bool IsItemListClass(const QStringList &ClassChain);
bool IsPlainTextEditClass(const QStringList &ClassChain);
bool IsStatusBarClass(const QStringList &ClassChain);
bool IsTabWidgetClass(const QStringList &ClassChain);
bool IsToolBoxClass(const QStringList &ClassChain);
bool IsTableWidgetClass(const QStringList &ClassChain);
bool IsTreeWidgetClass(const QStringList &ClassChain);
bool IsPanelClass(const QStringList &ClassChain);

// False for string properties that never hold a user-visible text.
bool IsTextProperty(const QString &PropertyName);

// List values: items joined by ListItemSeparator. A list of one empty item and an empty list
// both give the empty text.
QString JoinListItems(const QStringList &Items);
// The lines of a plain text (split at CR LF, CR or LF) as list items.
QString PlainTextToLines(const QString &Text);
