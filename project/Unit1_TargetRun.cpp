// The target program beside the window: started by the run command, it shows every change of
// the table at once and finds the row of a text the user picks in it.
#include "app/Unit1.h"

#include "app/MyMessage.h"
#include "app/Unit1Messages.h"
#include "localizer/ZELWIN.Localizer.h"
#include "localizer/ZelwinLiveReload.h"
#include "platform/paths.h"
#include "project/TargetRun.h"

#include <QFileInfo>
#include <QUndoStack>

void TForm1::connectTargetRunHandlers()
{
    TargetRun = new TTargetRun(this);
    connect(RestartTarget, &QAction::triggered, this, &TForm1::restartTarget);

    connect(TargetRun, &TTargetRun::connected, this, [this] {
        m_liveSent.Reset(shownLanguageFile(), liveEntries());
        StatusBar(ResStr(Unit1::rsTargetRuns), spMessage);
    });
    connect(TargetRun, &TTargetRun::picked, this, &TForm1::livePicked);
    connect(TargetRun, &TTargetRun::ended, this, [this] {
        StatusBar(ResStr(Unit1::rsTargetEnded), spMessage);
        if (std::exchange(m_restartPending, false))
            startTarget();
    });
    connect(UndoStack, &QUndoStack::indexChanged, this, &TForm1::sendLiveChanges);
}

QList<TLiveEntry> TForm1::liveEntries() const
{
    return TableLiveEntries(StringGrid1->Cols(TGridColumns::Marker), StringGrid1->Cols(GridColumns.Comp),
                            StringGrid1->Cols(GridColumns.Dest));
}

void TForm1::sendLiveChanges()
{
    if (!TargetRun->Connected())
        return;
    const QString file = shownLanguageFile();
    if (file.isEmpty())
        return;
    const bool sameFile = file == m_liveSent.File();
    const QList<TLiveEntry> changed = m_liveSent.Changed(file, liveEntries());
    // Another file is shown from disk, as the table has just read it.
    if (sameFile && changed.isEmpty())
        return;
    TargetRun->Show(file, sameFile ? changed : QList<TLiveEntry>());
}

void TForm1::livePicked(const TLivePick &Pick)
{
    const int row = shownLanguageFile() == m_liveSent.File() ? PickedRow(Pick, StringGrid1->Cols(GridColumns.Comp)) : 0;
    // The window comes forward either way: the answer is in its status line.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    const QString text = QStringLiteral(" «") + Pick.Text.left(200) + QStringLiteral("»");
    if (row <= 0) {
        StatusBar(ResStr(Unit1::rsPickedNoRow) + text, spMessage);
        return;
    }
    if (!cellEditorClosed())
        return;
    sPageControl1->setCurrentWidget(sTabSheet2);
    moveToCell(GridColumns.Dest, row, std::max(1, row - StringGrid1->VisibleRowCount() / 2));
    StringGrid1->setFocus();
    StatusBar(ResStr(Unit1::rsPickedRow) + text, spMessage);
}

void TForm1::startTarget()
{
    const QString target = FileNameFull_progect;
    if (!QFileInfo(target).isFile())
        return;
    // The target shows the language file of the grid, whatever its own choice would be;
    // without one it chooses by itself, also when this program was given a file.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString language = shownLanguageFile();
    if (language.isEmpty()) {
        environment.remove(QString::fromLatin1(ZelwinLanguageFileVariable));
    } else {
        environment.insert(QString::fromLatin1(ZelwinLanguageFileVariable), language);
        // ... and reloads it at each save, also one made by another editor.
        environment.insert(QString::fromLatin1(ZelwinLiveReloadVariable), QStringLiteral("1"));
    }
    QString reason;
    if (!TargetRun->Start(target, ExcludeTrailingPathDelimiter(ExtractFilePath(target)), environment, &reason)) {
        Mess(this, ResStr(Unit1::rsCannotStartProcess) + QStringLiteral(": ") + PlainTextMessage(target), MessageCaption,
             mbOk);
        return;
    }
    if (!language.isEmpty())
        StatusBar(ResStr(Unit1::rsStartedWithLanguageFile) + QStringLiteral(": ") + language, spMessage);
}

// Shift+F9: ends the running target program and starts it again, or starts it.
void TForm1::restartTarget()
{
    if (!TargetRun->Running()) {
        sBitBtn1Click();
        return;
    }
    if (toolCommandRefused() || !cellEditorClosed() || !SaveTranslate(true, false))
        return;
    m_restartPending = true;
    TargetRun->Terminate();
}

bool TForm1::targetCloseQuery()
{
    if (!TargetRun->Running())
        return true;
    switch (Mess(this, ResStr(Unit1::rsTargetStillRuns), ResStr(Unit1::rsConfirmation), mbYesNoCancel)) {
    case mrYes:
        TargetRun->Terminate();
        return true;
    case mrNo:
        return true;
    default:
        return false;
    }
}
