// The form preview beside the table: the form of the selected row's text as the table's
// translation shows it, following the row, the edits and the typing in the cell editor.
#include "app/Unit1.h"

#include "editor/formpreviewpane.h"
#include "editor/translationtable.h"

#include <QDockWidget>
#include <QUndoStack>

void TForm1::connectPreviewHandlers()
{
    connect(ShowFormPreview, &QAction::toggled, this, &TForm1::showFormPreview);
}

// The pane is made when it is first asked for: until then the window is as it always was.
void TForm1::showFormPreview(bool Show)
{
    auto *dock = FormPreview ? qobject_cast<QDockWidget *>(FormPreview->parentWidget()) : nullptr;
    const bool create = !dock;
    if (create) {
        if (!Show)
            return;
        dock = new QDockWidget(this);
        dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                          | QDockWidget::DockWidgetFloatable);
        FormPreview = new TFormPreviewPane([this] { return formPreviewRequest(); }, dock);
        dock->setWidget(FormPreview);
        addDockWidget(Qt::RightDockWidgetArea, dock);
        // The dock's title is the action's, in the interface language of the moment.
        const auto title = [this, dock] { dock->setWindowTitle(ShowFormPreview->text().remove(QLatin1Char('&'))); };
        title();
        connect(ShowFormPreview, &QAction::changed, dock, title);
        connect(dock, &QDockWidget::visibilityChanged, this, [this, dock](bool Visible) {
            // A tab of a dock area that is not in front is not visible, yet still shown.
            ShowFormPreview->setChecked(!dock->isHidden());
            if (Visible)
                FormPreview->ShowNow();
        });
        const auto schedule = [this, dock] {
            if (dock->isVisible())
                FormPreview->Schedule();
        };
        connect(StringGrid1, &TStringGrid::SelectCell, dock, schedule);
        connect(UndoStack, &QUndoStack::indexChanged, dock, schedule);
        connect(sMemo1, &QPlainTextEdit::textChanged, dock, schedule);
        FormPreview->FollowEditor(sMemo1);
    }
    dock->setVisible(Show);
    // Wide enough for a dialog; the user's width afterwards.
    if (create)
        resizeDocks({dock}, {width() * 2 / 5}, Qt::Horizontal);
}

TFormPreviewRequest TForm1::formPreviewRequest() const
{
    const TPreviewRow row = PreviewRowOf(StringGrid1->Cols(GridColumns.Comp), StringGrid1->Row());
    TFormPreviewRequest request{FileNameFull_progect, row.Section, row.Path, {}};
    if (row.Section.isEmpty())
        return request;
    QList<TLiveEntry> entries = liveEntries();
    // The translation being typed counts as the row's.
    if (sMemo1->isVisible() && FCol == GridColumns.Dest) {
        const TPreviewRow edited = PreviewRowOf(StringGrid1->Cols(GridColumns.Comp), FRow);
        for (TLiveEntry &e : entries) {
            if (e.Section == edited.Section && WithoutNumVersion(e.Name) == edited.Path) {
                e.Value = cellEditorText();
                break;
            }
        }
    }
    request.Texts = PreviewTexts(entries, StringListHeader);
    return request;
}
