// The overlay editor of the translation grid: opening a cell, the keys of the open editor,
// committing or discarding when it closes, and the move to the next row.
#include "app/Unit1.h"

#include "app/Unit1Messages.h"
#include "editor/celledit.h"
#include "editor/rowmarkers.h"
#include "editor/translationtable.h"
#include "langfile/StringUtils.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextDocument>

namespace {

enum class TEditorKey { None, Cancel, Commit, Leave, UnifyLineBreaks, ContextMenu };

TEditorKey editorKey(int Key, Qt::KeyboardModifiers Shift)
{
    const Qt::KeyboardModifiers mods = Shift & ~Qt::KeypadModifier;
    switch (Key) {
    case Qt::Key_Escape:
        return TEditorKey::Cancel;
    case Qt::Key_F2:
        return TEditorKey::Commit;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_S:
        return mods == Qt::ControlModifier ? TEditorKey::Commit : TEditorKey::None;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return mods & (Qt::ControlModifier | Qt::AltModifier) ? TEditorKey::None : TEditorKey::Leave;
    case Qt::Key_R:
        return mods == Qt::AltModifier ? TEditorKey::UnifyLineBreaks : TEditorKey::None;
    case Qt::Key_Menu:
        return TEditorKey::ContextMenu;
    case Qt::Key_F10:
        return mods == Qt::ShiftModifier ? TEditorKey::ContextMenu : TEditorKey::None;
    default:
        return TEditorKey::None;
    }
}

bool isMouseButtonEvent(QEvent::Type Type)
{
    return Type == QEvent::MouseButtonPress || Type == QEvent::MouseButtonRelease
        || Type == QEvent::MouseButtonDblClick || Type == QEvent::ContextMenu;
}

// Routes the editor's keys and its loss of focus to the window's handlers. The editor's own
// keys win over the window's shortcuts (Ctrl+S saves the cell, not the project).
class TCellEditorEvents : public QObject
{
public:
    explicit TCellEditorEvents(TForm1 *form)
        : QObject(form), m_form(form)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride: {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (editorKey(key->key(), key->modifiers()) != TEditorKey::None) {
                event->accept();
                return true;
            }
            break;
        }
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (editorKey(key->key(), key->modifiers()) != TEditorKey::None) {
                m_form->sMemo1KeyDown(key->key(), key->modifiers());
                return true;
            }
            break;
        }
        case QEvent::FocusOut: {
            // Another window or a popup taking the focus for a while is no reason to close
            // the editor.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && m_form->sMemo1->isVisible())
                m_form->sMemo1Exit();
            break;
        }
        default:
            // A click on the editor's frame, or one its text area leaves unused, would reach
            // the grid beneath and act on the cell under the pointer.
            if (isMouseButtonEvent(event->type())) {
                event->accept();
                return true;
            }
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TForm1 *m_form;
};

// Keeps the open editor over its cell while the view's size changes.
class TCellEditorViewWatch : public QObject
{
public:
    explicit TCellEditorViewWatch(TForm1 *form)
        : QObject(form), m_form(form)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            m_form->keepEditedCellInView();
        return QObject::eventFilter(watched, event);
    }

private:
    TForm1 *m_form;
};

} // namespace

void TForm1::connectCellEditHandlers()
{
    sMemo1->installEventFilter(new TCellEditorEvents(this));
    StringGrid1->viewport()->installEventFilter(new TCellEditorViewWatch(this));
    connect(StringGrid1, &TStringGrid::GetEditText, this, &TForm1::StringGrid1GetEditText);
    connect(StringGrid1, &TStringGrid::SelectCell, this, &TForm1::StringGrid1SelectCell);
    connect(StringGrid1, &TStringGrid::TopLeftChanged, this, &TForm1::followEditedCell);
    for (auto resized : {&TStringGrid::ColWidthsChanged, &TStringGrid::RowHeightsChanged})
        connect(StringGrid1, resized, this, &TForm1::keepEditedCellInView);
    connect(StringGrid1, &TStringGrid::ColumnMoved, this, &TForm1::keepEditedCellInView);
}

QString TForm1::cellEditorText() const
{
    // The editor keeps lines as paragraphs; the table keeps CR LF. The raw text keeps
    // non-breaking spaces, which the plain text would turn into spaces.
    return sMemo1->document()->toRawText()
        .replace(QChar(QChar::ParagraphSeparator), CRLF)
        .replace(QChar(QChar::LineSeparator), CRLF);
}

void TForm1::setCellEditorText(const QString &Text)
{
    const QString text = QString(Text).replace(CRLF, QStringLiteral("\n"));
    // Emptied first: a new way of wrapping lays out the text it finds again.
    sMemo1->clear();
    sMemo1->setWordWrapMode(EditorWrapMode(text));
    sMemo1->setPlainText(text);
}

bool TForm1::translationGridShowing() const
{
    return StringGrid1->isVisible() && sPageControl1->currentWidget() == sTabSheet2;
}

bool TForm1::placeCellEditor()
{
    const QRect cell = StringGrid1->CellRect(FCol, FRow);
    const int height = EditorHeight(cell.height(), StringGrid1->Cells(GridColumns.Comp, FRow), sTrackEdit1->value());
    const QRect rect = EditorRect(cell, height, StringGrid1->viewport()->size());
    if (rect.isEmpty())
        return false;
    sMemo1->setGeometry(rect);
    return true;
}

void TForm1::followEditedCell()
{
    // A cell scrolled out of view can no longer be edited: the edit is kept and the editor closes.
    if (sMemo1->isVisible() && !placeCellEditor())
        leaveCellEditor();
}

void TForm1::keepEditedCellInView()
{
    if (!sMemo1->isVisible() || placeCellEditor())
        return;
    StringGrid1->ScrollIntoView(FCol, FRow);
    if (!placeCellEditor())
        leaveCellEditor();
}

void TForm1::leaveCellEditor()
{
    if (translationGridShowing())
        StringGrid1->setFocus();
    // Without the focus (another window active) the editor closes here.
    if (sMemo1->isVisible())
        sMemo1Exit();
}

bool TForm1::cellEditChanged() const
{
    return !sMemo1->isReadOnly() && cellEditorText() != saveCellText;
}

// A cell of the grid opens for editing: the cell editor takes its place.
void TForm1::StringGrid1GetEditText(int ACol, int ARow)
{
    FCol = ACol;
    FRow = ARow;
    if (!placeCellEditor())
        return;
    sMemo1->setReadOnly(!CellIsEditable(ACol, StringGrid1->Cells(GridColumns.Comp, ARow), GridColumns.Dest));
    setCellEditorText(EditorText(StringGrid1->Cells(ACol, ARow), sCheckBox4->isChecked(), sEdit2->text()));
    // Compared with the editor's own reading, so that a text the user did not touch never
    // counts as changed, whatever its line breaks.
    saveCellText = cellEditorText();
    sMemo1->show();
    sMemo1->raise();
    sMemo1->setFocus();
    if (sCheckBox19->isChecked())
        sMemo1->selectAll();
    else
        sMemo1->moveCursor(QTextCursor::End);
    StatusBar(QStringLiteral("Alt+R — ") + ResStr(Unit1::rsReplaceLineBreaksBy) + QStringLiteral(" #13#10"), spMessage);
    prepareSpelling();
}

// Whether the current cell may move: not while the cell editor is open.
void TForm1::StringGrid1SelectCell(int ACol, int ARow, bool *CanSelect)
{
    // The open editor writes into its own cell; the current cell stays on it until it closes.
    if (sMemo1->isVisible()) {
        *CanSelect = false;
        return;
    }
    FCol = ACol;
    FRow = ARow;
}

// The keys of the cell editor: commit, cancel, line breaks.
void TForm1::sMemo1KeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    switch (editorKey(Key, Shift)) {
    case TEditorKey::Cancel:
        NoSaveCell = true;
        leaveCellEditor();
        break;
    case TEditorKey::Commit:
        leaveCellEditor();
        DownCell();
        break;
    case TEditorKey::Leave:
        leaveCellEditor();
        break;
    case TEditorKey::UnifyLineBreaks:
        if (!sMemo1->isReadOnly())
            setCellEditorText(UnifyLineBreaks(cellEditorText()));
        break;
    case TEditorKey::ContextMenu:
        // The menu a right click opens, for the word at the text cursor.
        sMemo1ContextPopup(sMemo1->cursorRect().center());
        break;
    case TEditorKey::None:
        break;
    }
}

// The cell editor loses the focus: its text is committed unless cancelled.
void TForm1::sMemo1Exit()
{
    // Every way out but Escape keeps a changed text as it was typed; an unchanged cell is
    // left exactly as it was.
    if (!NoSaveCell && cellEditChanged()) {
        QList<TCellChange> changes{{GridColumns.RoleAt(FCol), FRow, cellEditorText()}};
        if (sCheckBox6->isChecked() && RowKind(StringGrid1->Cells(GridColumns.Comp, FRow)) == TRowKind::Entry
            && FCol == GridColumns.Dest)
            changes.append({RoleMarker, FRow, MarkerTranslated});
        changeCells(changes);
        setTableModified(TTableChange::Edited);
    }
    sMemo1->hide();
    NoSaveCell = false;
    StatusBar(MenuItem1->shortcut().toString(QKeySequence::NativeText) + QStringLiteral(" — ") + ResStr(Unit1::rsGoToFirstUntranslated), spMessage);
}

void TForm1::DownCell()
{
    const TMoveDown::TPlace place = MoveDown.Next(StringGrid1->Row(), StringGrid1->RowCount(), StringGrid1->TopRow(),
                                                  StringGrid1->VisibleRowCount(), sCheckBox10->isChecked(),
                                                  sTrackEdit4->value());
    if (place.TopRow != StringGrid1->TopRow())
        StringGrid1->SetTopRow(place.TopRow);
    if (place.Row != StringGrid1->Row())
        StringGrid1->SetRow(place.Row);
}
