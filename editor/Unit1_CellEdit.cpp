// The overlay editor of the translation grid: opening a cell, the keys of the open editor,
// committing or discarding when it closes, and the move to the next row.
#include "app/Unit1.h"

#include "Unit1.rs.h"
#include "editor/celledit.h"
#include "editor/translationtable.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextDocument>

namespace {

const QString CRLF = QStringLiteral("\r\n");

enum class TEditorKey { None, Cancel, Commit, UnifyLineBreaks };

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
    case Qt::Key_R:
        return mods == Qt::AltModifier ? TEditorKey::UnifyLineBreaks : TEditorKey::None;
    default:
        return TEditorKey::None;
    }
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
            // the editor and lose the edit.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && m_form->sMemo1->isVisible())
                m_form->sMemo1Exit();
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TForm1 *m_form;
};

} // namespace

void TForm1::connectCellEditHandlers()
{
    sMemo1->installEventFilter(new TCellEditorEvents(this));
    connect(StringGrid1, &TStringGrid::GetEditText, this, &TForm1::StringGrid1GetEditText);
    connect(StringGrid1, &TStringGrid::SelectCell, this, &TForm1::StringGrid1SelectCell);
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
    sMemo1->setPlainText(QString(Text).replace(CRLF, QStringLiteral("\n")));
}

bool TForm1::translationGridShowing() const
{
    return StringGrid1->isVisible() && sPageControl1->currentWidget() == sTabSheet2;
}

void TForm1::StringGrid1GetEditText(int ACol, int ARow)
{
    const QString cell = StringGrid1->Cells(ACol, ARow);
    const QString name = StringGrid1->Cells(CurrentColumnComp, ARow);
    saveCellText = TrimCell(cell);
    sMemo1->setReadOnly(!CellIsEditable(ACol, name, CurrentColumnDest));
    const QRect rect = StringGrid1->CellRect(ACol, ARow);
    sMemo1->setGeometry(rect.left(), rect.top(), rect.width(), EditorHeight(rect.height(), name, sTrackEdit1->value()));
    setCellEditorText(EditorText(cell, sCheckBox4->isChecked(), sEdit2->text()));
    sMemo1->show();
    sMemo1->raise();
    sMemo1->setFocus();
    if (sCheckBox19->isChecked())
        sMemo1->selectAll();
    else
        sMemo1->moveCursor(QTextCursor::End);
    FCol = ACol;
    FRow = ARow;
    StatusBar(QStringLiteral("Alt+R — ") + ResStr(Unit1::rs64777) + QStringLiteral(" #13#10"), 2);
}

void TForm1::StringGrid1SelectCell(int ACol, int ARow, bool *CanSelect)
{
    Q_UNUSED(CanSelect);
    FCol = ACol;
    FRow = ARow;
}

void TForm1::sMemo1KeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    switch (editorKey(Key, Shift)) {
    case TEditorKey::Cancel:
        NoSaveCell = true;
        if (translationGridShowing())
            StringGrid1->setFocus();
        break;
    case TEditorKey::Commit:
        if (TrimCell(saveCellText) != TrimCell(cellEditorText())) {
            flagModifyGrid = true;
            flagModifyCell = true;
            sButton3->setEnabled(true);
            C2->setEnabled(true);
            N20->setEnabled(false);
        }
        if (translationGridShowing())
            StringGrid1->setFocus();
        DownCell();
        break;
    case TEditorKey::UnifyLineBreaks:
        setCellEditorText(UnifyLineBreaks(cellEditorText()));
        break;
    case TEditorKey::None:
        break;
    }
}

void TForm1::sMemo1Exit()
{
    if (NoSaveCell || !flagModifyCell) {
        StringGrid1->SetCells(FCol, FRow, TrimCell(saveCellText));
        sMemo1->hide();
    } else {
        StringGrid1->SetCells(FCol, FRow, TrimCell(cellEditorText()));
        if (sCheckBox6->isChecked() && RowKind(StringGrid1->Cells(CurrentColumnComp, FRow)) == TRowKind::Entry
            && FCol == CurrentColumnDest)
            StringGrid1->SetCells(0, FRow, QStringLiteral(" "));
        sMemo1->hide();
        flagModifyGrid = true;
    }
    NoSaveCell = false;
    flagModifyCell = false;
    StatusBar(MenuItem1->shortcut().toString(QKeySequence::NativeText) + QStringLiteral(" — ") + ResStr(Unit1::rs64776), 2);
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
