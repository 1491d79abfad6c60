// The menus of the marker column, the marker and row commands, restoring a translation,
// and the translation tab's file list and save commands.
#include "app/Unit1.h"

#include "app/Unit1Messages.h"
#include "app/MyMessage.h"
#include "editor/rowmarkers.h"
#include "editor/translationtable.h"
#include "platform/seam.h"

#include <QCursor>
#include <QMenu>
#include <QSignalBlocker>

namespace {

constexpr int MenuGrey = 0xAAAAAA;

} // namespace

void TForm1::connectMarkerHandlers()
{
    const auto menu = [this](const char *name, std::initializer_list<QAction *> items) {
        auto *popup = new QMenu(this);
        popup->setObjectName(QLatin1String(name));
        for (QAction *item : items) {
            if (item)
                popup->addAction(item);
            else
                popup->addSeparator();
        }
        return popup;
    };
    PopupMenu1 = menu("PopupMenu1", {G2, N15, N16, N10, nullptr, N4, nullptr, UndoEdit, RedoEdit});
    PopupMenu2 = menu("PopupMenu2", {N5, N6, N8, N9, nullptr, E1, L1, nullptr, UndoEdit, RedoEdit});
    PopupMenu3 = menu("PopupMenu3", {MenuItem6});
    PopupMenu4 = menu("PopupMenu4", {MenuItem1, Y1, nullptr, G4, nullptr, FindRemark, TranslateExactMatches});

    connect(StringGrid1, &TStringGrid::FixedCellClick, this, &TForm1::StringGrid1FixedCellClick);
    for (QAction *item : {N5, G2})
        connect(item, &QAction::triggered, this, &TForm1::N5Click);
    for (QAction *item : {N6, N15})
        connect(item, &QAction::triggered, this, &TForm1::N6Click);
    for (QAction *item : {N8, N16})
        connect(item, &QAction::triggered, this, &TForm1::N8Click);
    for (QAction *item : {N9, N10})
        connect(item, &QAction::triggered, this, &TForm1::N9Click);
    connect(N4, &QAction::triggered, this, &TForm1::N4Click);
    connect(N21, &QAction::triggered, this, &TForm1::N21Click);
    connect(N24, &QAction::triggered, this, &TForm1::N24Click);
    connect(G4, &QAction::triggered, this, &TForm1::G4Click);
    connect(sComboBox2, &QComboBox::activated, this, &TForm1::sComboBox2Select);
    connect(sButton3, &QPushButton::clicked, this, &TForm1::sButton3Click);
    connect(C2, &QAction::triggered, this, &TForm1::C2Click);
    connectGridMenuKeys();
}

void TForm1::connectGridMenuKeys()
{
    // The grid's menus teach their keys, whatever the desktop's habit for context menus.
    for (QMenu *menu : {PopupMenu1, PopupMenu2, PopupMenu3, PopupMenu4, PopupMenu5, PopupMenu7}) {
        for (QAction *item : menu->actions())
            item->setShortcutVisibleInContextMenu(true);
    }
    // The commands of the whole table are keys of the tab as they are.
    sTabSheet2->addActions({Y1, G4, TranslateExactMatches, MenuItem2});
    // The row commands act on the row the menu is for: their keys ask the current row's menus.
    // An item with the same key in another row's menu (the marker commands of deleted rows,
    // the class of a section row) is reached by the same key.
    QList<QKeySequence> keys;
    for (QAction *command : {N5, N6, N8, N9, N4, E1, L1, N21, N24}) {
        if (command->shortcut().isEmpty() || keys.contains(command->shortcut()))
            continue;
        keys << command->shortcut();
        auto *key = new QAction(sTabSheet2);
        key->setShortcut(command->shortcut());
        key->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QAction::triggered, this, [this, sequence = command->shortcut()] { gridMenuKey(sequence); });
        sTabSheet2->addAction(key);
    }
}

void TForm1::gridMenuKey(const QKeySequence &Key)
{
    if (!translationGridShowing() || !cellEditorClosed())
        return;
    const auto itemWithKey = [&Key](const QMenu *Menu) -> QAction * {
        for (QAction *item : Menu->actions()) {
            if (item->shortcut() == Key && item->isEnabled())
                return item;
        }
        return nullptr;
    };
    const int row = StringGrid1->Row();
    if (QMenu *menu = markerMenuFor(row); menu && row > 0) {
        if (QAction *item = itemWithKey(menu)) {
            // The marker commands work on the selection's top row, as after a click on the marker;
            // the cursor stays in its cell.
            const QPoint cell(StringGrid1->Col(), row);
            StringGrid1->SetSelection(QRect(cell, cell));
            item->trigger();
            return;
        }
    }
    // The menu of a translation cell, for the current row wherever the cursor stands in it.
    if (RowKind(StringGrid1->Cells(GridColumns.Comp, row)) == TRowKind::Entry) {
        if (QAction *item = itemWithKey(PopupMenu5))
            item->trigger();
    }
}

QMenu *TForm1::markerMenuFor(int Row) const
{
    switch (MarkerMenuFor(Row, StringGrid1->Cells(GridColumns.Comp, Row), StringGrid1->Cells(TGridColumns::Marker, Row))) {
    case TMarkerMenu::Corner:
        return PopupMenu4;
    case TMarkerMenu::Section:
        return PopupMenu3;
    case TMarkerMenu::Deleted:
        return PopupMenu1;
    case TMarkerMenu::Entry:
        return PopupMenu2;
    case TMarkerMenu::None:
        break;
    }
    return nullptr;
}

void TForm1::drawMarkerSwatches()
{
    const bool light = sGroupBox6->isChecked();
    const int translated = (light ? sColorSelect1 : sColorSelect5)->colorValue();
    const int untranslated = (light ? sColorSelect2 : sColorSelect6)->colorValue();
    const int deleted = (light ? sColorSelect3 : sColorSelect7)->colorValue();
    for (QMenu *menu : {PopupMenu2, PopupMenu1}) {
        drawIconInMenu(menu, 0, translated);
        drawIconInMenu(menu, 1, untranslated);
        drawIconInMenu(menu, 2, deleted);
        drawIconInMenu(menu, 3, MenuGrey);
    }
    drawIconInMenu(PopupMenu4, 0, untranslated);
    drawIconInMenu(PopupMenu4, 1, deleted);
    drawIconInMenu(PopupMenu4, 3, translated);
}

// A click on the marker column: the marker menu of the row.
void TForm1::StringGrid1FixedCellClick(int ACol, int ARow)
{
    if (ACol != TGridColumns::Marker)
        return;
    // The caption row has no data cells to select; the current cell stays where it is.
    if (ARow > 0)
        StringGrid1->SetSelection(QRect(QPoint(1, ARow), QPoint(StringGrid1->ColCount() - 1, ARow)));
    if (QMenu *menu = markerMenuFor(ARow))
        PopupMenuAt(menu, QCursor::pos());
}

// Marker menu: mark the row translated.
void TForm1::N5Click()
{
    setSelectedRowMarker(MarkerTranslated);
}

// Marker menu: mark the row untranslated.
void TForm1::N6Click()
{
    setSelectedRowMarker(MarkerUntranslated);
}

// Marker menu: mark the row deleted.
void TForm1::N8Click()
{
    setSelectedRowMarker(MarkerDeleted);
}

// Marker menu: remove the row's marker.
void TForm1::N9Click()
{
    setSelectedRowMarker(MarkerNone);
}

void TForm1::setSelectedRowMarker(const QString &Marker)
{
    changeCells({{RoleMarker, StringGrid1->Selection().top(), Marker}});
    setTableModified(TTableChange::Edited);
}

// Marker menu: delete the row.
void TForm1::N4Click()
{
    const int row = StringGrid1->Selection().top();
    removeRow(row);
    // A jump to a class lands on its section row also after rows above it were deleted.
    ClassIndexAfterRowDeleted(HashedStringList, row);
    setTableModified(TTableChange::Edited);
}

void TForm1::DeleteRow(TStringGrid *StringGrid, int ARow)
{
    StringGrid->RemoveRow(ARow);
}

void TForm1::setTableModified(TTableChange Change)
{
    flagModifyGrid = true;
    sButton3->setEnabled(true);
    // A restore or a marking leaves the Save menu item and the run of the target as they were.
    if (Change == TTableChange::Edited) {
        C2->setEnabled(true);
        N20->setEnabled(false);
    }
}

// Grid menu: the translation restored from the program's text.
void TForm1::N21Click()
{
    restoreTranslation(StringGrid1->Cells(GridColumns.Sour, StringGrid1->Row()));
}

// Grid menu: the previous translation restored.
void TForm1::N24Click()
{
    restoreTranslation(RestoredPreviousTranslation(StringGrid1->Cells(GridColumns.Old, StringGrid1->Row())));
}

void TForm1::restoreTranslation(const QString &Text)
{
    QList<TCellChange> changes{{RoleTranslation, StringGrid1->Row(), Text}};
    if (sCheckBox6->isChecked() && RowKind(StringGrid1->Cells(GridColumns.Comp, FRow)) == TRowKind::Entry
        && FCol == GridColumns.Dest)
        changes.append({RoleMarker, FRow, MarkerTranslated});
    changeCells(changes);
    setTableModified(TTableChange::Restored);
}

// Corner menu: every untranslated row marked translated.
void TForm1::G4Click()
{
    QStringList markers = StringGrid1->Cols(TGridColumns::Marker);
    const int count = MarkAllTranslated(markers);
    if (count > 0) {
        changeColumn(RoleMarker, markers);
        StatusBar(ResStr(Unit1::rsRowsMarkedTranslated) + QStringLiteral(": ") + QString::number(count), spMessage);
        setTableModified(TTableChange::Marked);
    } else {
        StatusBar(ResStr(Unit1::rsNoUntranslatedRows), spMessage);
    }
}

// Another language file chosen, by the list, the wheel, the arrow keys or typing: unsaved edits
// of the shown file are offered for saving first, and the shown file stays when they are
// neither saved nor given up.
void TForm1::sComboBox2Select()
{
    const QString chosen = sComboBox2->currentText();
    const QString shown = m_loadedTranslation.Language();
    if (flagModifyGrid && translationLoaded() && Dir_lng + chosen != shown) {
        const int shownIndex = sComboBox2->findText(shown.mid(Dir_lng.size()), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (shown.startsWith(Dir_lng) && shownIndex >= 0) {
            // While the question is open the list names the file the grid shows.
            const QSignalBlocker blocker(sComboBox2);
            sComboBox2->setCurrentIndex(shownIndex);
        }
        switch (Mess(this, ResStr(Unit1::rsSaveBeforeLanguageChange), ResStr(Unit1::rsConfirmation), mbYesNoCancel)) {
        case mrYes:
            if (!SaveTranslate(true, false) || flagModifyGrid)
                return;
            break;
        case mrNo:
            break;
        default:
            return;
        }
        const QSignalBlocker blocker(sComboBox2);
        sComboBox2->setCurrentIndex(sComboBox2->findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    selectTranslationFile();
}

int TForm1::selectTranslationFile()
{
    const int lines = LoadTranslate();
    if (m_loadCanceled) {
        showLoadedFileInList();
        return lines;
    }
    if (sPageControl1->currentWidget() == sTabSheet2) {
        StringGrid1->setFocus();
        // A file that was not loaded keeps the reason in the status line.
        if (sComboBox2->currentIndex() >= 0 && translationLoaded())
            StatusBar(ResStr(Unit1::rsLanguageFileChosen) + QLatin1Char(' ') + sComboBox2->currentText() + QStringLiteral(". ")
                          + ResStr(Unit1::rsRowsLoaded) + QStringLiteral(": ") + QString::number(lines), spMessage);
    }
    return lines;
}

void TForm1::showLoadedFileInList()
{
    const QString shown = m_loadedTranslation.Language();
    const int index = shown.startsWith(Dir_lng)
        ? sComboBox2->findText(shown.mid(Dir_lng.size()), Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
    const QSignalBlocker blocker(sComboBox2);
    sComboBox2->setCurrentIndex(index);
}

// The Save button of the translation tab.
void TForm1::sButton3Click()
{
    // Saving from the menu leaves the focus in the open editor; its text is saved with the rest.
    if (cellEditorClosed())
        SaveTranslate(true, false);
}

// Menu: save the current translation (Alt+S).
void TForm1::C2Click()
{
    sButton3Click();
}
