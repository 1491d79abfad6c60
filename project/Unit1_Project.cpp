// The project part of the main window: the project file and the project's lifecycle, the
// project settings on the project tab and the lists of language files derived from them.
#include "app/Unit1.h"

#include "app/Unit1Messages.h"
#include "app/MyMessage.h"
#include "langfile/FileNames.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/system.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

ZELWIN_DECLARE_EXCEPTION(EInvalidGridOperation, Exception)


QString projectFilter()
{
    return ResStr(Unit1::rsProjectFilter);
}

} // namespace

void TForm1::connectProjectHandlers()
{
    connect(N3, &QAction::triggered, this, &TForm1::N3Click);
    connect(N1, &QAction::triggered, this, &TForm1::N1Click);
    connect(N11, &QAction::triggered, this, &TForm1::N11Click);
    connect(C1, &QAction::triggered, this, &TForm1::C1Click);
    connect(P1, &QAction::triggered, this, &TForm1::P1Click);
    connect(sButton6, &QPushButton::clicked, this, &TForm1::sButton6Click);
    connect(sEdit5, &QLineEdit::textChanged, this, &TForm1::sEdit5Change);

    connect(sFilenameEdit1, &QLineEdit::textChanged, this, &TForm1::sFilenameEdit1Change);
    connect(sFilenameEdit1, &QLineEdit::editingFinished, this, [this] {
        if (sFilenameEdit1->isModified())
            sFilenameEdit1Exit();
    });
    for (TDirectoryEdit *edit : {sDirectoryEdit1, sDirectoryEdit3}) {
        connect(edit, &QLineEdit::textChanged, this, &TForm1::sDirectoryEdit1Change);
        connect(edit, &TPathEdit::exited, this, [this, edit] { sDirectoryEdit1Exit(edit); });
        connect(edit, &TPathEdit::afterDialog, this, &TForm1::sDirectoryEdit1AfterDialog);
    }
    for (TPathEdit *edit : std::initializer_list<TPathEdit *>{sDirectoryEdit1, sDirectoryEdit3, sFilenameEdit1})
        connect(edit, &TPathEdit::afterDialog, this, [this](const QString &Name) { rememberDialogChoice(Name); });
    connect(sCheckListBox1, &TCheckListBox::ClickCheck, this, &TForm1::sCheckListBox1ClickCheck);
    connect(sButtonAdd, &QPushButton::clicked, this, &TForm1::sButtonAddClick);
    connect(sButtonDel, &QPushButton::clicked, this, &TForm1::sButtonDelClick);
    connect(sComboBox5, &QComboBox::activated, this, &TForm1::sComboBox5Change);

    connect(N12, &QMenu::triggered, this, &TForm1::NewItemClick);
    connect(G5, &QMenu::triggered, this, &TForm1::NewItemClickReopen);
    for (TTrackEdit *edit : {sTrackEdit3, sTrackEdit4})
        connect(edit, &TTrackEdit::valueChanged, this, &TForm1::sTrackEdit3Change);
}

// Project lifecycle

bool TForm1::LoadProject(const QString &FileName)
{
    // Only a file that is not there is missing; anything else in its place is refused by the
    // reader, which says what it is.
    if (FileIsMissing(FileName)) {
        Mess(this, ResStr(Unit1::rsNoProjectFile) + QStringLiteral(": \r\n\r\n") + PlainTextMessage(FileName), MessageCaption, mbOk);
        return false;
    }
    try {
        const TProjectSettings settings = ReadProjectFile(FileName, AppDir);
        sEdit5->setText(FileName);
        m_loadCanceled = false;
        applyProjectSettings(settings);
        // A project whose translation was not loaded to the end is not opened half.
        if (m_loadCanceled) {
            CloseInterface();
            StatusBar(ResStr(Unit1::rsProjectLoadingCanceled), spMessage);
            return false;
        }
        FileNameProject = FileName;
        setProjectTitle(TTitle::Opened);
        AddLastProjInMenu(FileName, false);
        SetMenuAsOpenProject();
        setEnabledProject(true);
        return true;
    } catch (const std::exception &e) {
        Mess(this, FailureText(ResStr(Unit1::rsCannotReadProject), e), MessageCaption, mbOk);
        CloseInterface();
        return false;
    }
}

void TForm1::applyProjectSettings(const TProjectSettings &Settings)
{
    sDirectoryEdit1->setText(Settings.Loc);
    sDirectoryEdit3->setText(Settings.Loc2);
    sCheckBox11->setChecked(Settings.DupTrans);
    sFilenameEdit1->setText(Settings.Progect);
    sComboBox1->setCurrentText(Settings.lng);

    sCheckListBox1->clear();
    for (const TProjectLanguageName &name : Settings.Names)
        sCheckListBox1->addCheckItem(name.Name, name.Checked);
    MyLngItemIndex = Settings.MyLng;

    QStringList checked;
    for (const TProjectLanguageName &name : Settings.Names) {
        if (name.Checked && IsLanguageFileName(name.Name))
            checked.append(name.Name);
    }
    m_nativeLanguage.Open(MyLngItemIndex, Settings.MyLngFile, checked);
    FillComboTrans();
    const bool stored = Settings.CurFileInCombo >= 0 && Settings.CurFileInCombo < sComboBox2->count();
    sComboBox2->setCurrentIndex(stored ? Settings.CurFileInCombo : qMin(0, sComboBox2->count() - 1));
    const bool load = !sComboBox2->currentText().isEmpty();
    if (load)
        LoadTranslate();
    // Counted once the chosen file is loaded: its counts come from the table, not from a
    // second read of the file.
    showTranslationStatistics();
    if (load && m_loadCanceled)
        return;

    const int lastRow = StringGrid1->RowCount() - 1;
    if (Settings.TopRow > lastRow) {
        StringGrid1->SetTopRow(lastRow);
        StringGrid1->SetRow(lastRow);
        StringGrid1->SetCol(1);
        return;
    }
    StringGrid1->SetTopRow(Settings.TopRow);
    if (Settings.CurRow <= lastRow)
        StringGrid1->SetRow(Settings.CurRow);
    if (Settings.CurCol >= StringGrid1->ColCount())
        throw EInvalidGridOperation(QStringLiteral("Grid index out of range"));
    StringGrid1->SetCol(Settings.CurCol);
}

bool TForm1::SaveProject(QString FileName)
{
    if (!SaveTranslate(true, true))
        return false;

    FileName = WithProjectExtension(FileName);
    if (ExtractFilePath(FileName).isEmpty()) {
        const QString chosen = chooseProjectFileToSave(FileName);
        if (chosen.isEmpty())
            return false;
        sEdit5->setText(chosen);
        FileName = chosen;
    }

    try {
        WriteProjectFile(FileName, projectSettingsFromControls());
    } catch (const std::exception &e) {
        Mess(this, FailureText(ResStr(Unit1::rsCannotSaveProject), e), MessageCaption, mbOk);
        return false;
    }
    FileNameProject = FileName;
    setProjectTitle(TTitle::Saved);
    AddLastProjInMenu(FileName, false);
    DisableCurrentProgectItems(FileName);
    SetMenuAsOpenProject();
    flagModifyProj = false;
    return true;
}

TProjectSettings TForm1::projectSettingsFromControls() const
{
    TProjectSettings s;
    s.Loc = sDirectoryEdit1->text();
    s.Loc2 = sDirectoryEdit3->text();
    s.DupTrans = sCheckBox11->isChecked();
    s.Progect = sFilenameEdit1->text();
    s.lng = sComboBox1->currentText();
    s.MyLng = sComboBox5->currentIndex();
    s.MyLngFile = m_nativeLanguage.Name();
    s.Names = languageNames();
    s.CurFileInCombo = sComboBox2->currentIndex();
    s.TopRow = StringGrid1->TopRow();
    s.CurRow = StringGrid1->Row();
    s.CurCol = StringGrid1->Col();
    return s;
}

QList<TProjectLanguageName> TForm1::languageNames() const
{
    QList<TProjectLanguageName> names;
    for (int i = 0; i < sCheckListBox1->count(); ++i)
        names.append({sCheckListBox1->item(i)->text(), sCheckListBox1->isChecked(i)});
    return names;
}

void TForm1::LoadNewProject()
{
    sDirectoryEdit1->clear();
    sDirectoryEdit3->clear();
    sFilenameEdit1->clear();
    sCheckListBox1->clear();
    for (QComboBox *list : std::initializer_list<QComboBox *>{sComboBox2, sComboBox5, sComboBox3})
        list->clear();
    MyLngItemIndex = -1;
    m_nativeLanguage.Clear();
    clearTranslationGrid();
    showTranslationStatistics();
    FileNameProject = NewProjectName;
    sEdit5->setText(NewProjectName);
    setProjectTitle(TTitle::New);
    SetMenuAsNewProject();
    setEnabledProject(true);
}

void TForm1::CloseInterface()
{
    if (sPageControl1->currentWidget() == sTabSheet2)
        sPageControl1->setCurrentWidget(sTabSheet1);
    sEdit5->clear();
    sFilenameEdit1->clear();
    sDirectoryEdit1->clear();
    sCheckListBox1->clear();
    sDirectoryEdit3->clear();
    clearTranslationGrid();
    for (QComboBox *list : std::initializer_list<QComboBox *>{sComboBox2, sComboBox5, sComboBox3}) {
        list->clear();
        list->setCurrentText(QString());
    }
    m_nativeLanguage.Clear();
    showTranslationStatistics();
    flagModifyGrid = false;
    FileNameProject.clear();
    setProjectTitle(TTitle::Closed);
    EnableAllProgectItems();
    SetMenuAsClose();
    setEnabledProject(false);
}

void TForm1::clearTranslationGrid()
{
    for (int col = 0; col < StringGrid1->ColCount(); ++col)
        StringGrid1->SetCols(col, {});
    StringGrid1->SetRowCount(2);
    // The grid holds no translation any more, so there is none to save.
    StringListHeader.clear();
    m_loadedTranslation.Clear();
    watchLoadedFiles();
}

bool TForm1::translationLoaded() const
{
    return m_loadedTranslation.IsLoaded();
}

void TForm1::setEnabledProject(bool Enabled)
{
    const QList<QWidget *> controls{sEdit5, sFilenameEdit1, sDirectoryEdit1, sDirectoryEdit3, sCheckListBox1,
                                    sComboBox5, sComboBox1, sButtonDel, sButtonAdd, sButton5, sButton2,
                                    sTabSheet2, sCheckBox11, sLabel32, sLabel1, sLabel2, sLabel3, sLabel31,
                                    sLabel5, sLabel24};
    for (QWidget *control : controls)
        control->setEnabled(Enabled);
    N19->setEnabled(Enabled);
    sLabel18->setVisible(!Enabled);
    flagModifyProj = false;
}

void TForm1::SetMenuAsOpenProject() { setProjectState(TProjectState::Open); }
void TForm1::SetMenuAsNewProject() { setProjectState(TProjectState::New); }
void TForm1::SetMenuAsClose() { setProjectState(TProjectState::None); }

void TForm1::setProjectState(TProjectState State)
{
    m_projectState = State;
    const bool none = State == TProjectState::None;
    N3->setEnabled(none);
    N1->setEnabled(none);
    N12->setEnabled(none);
    G5->setEnabled(State == TProjectState::Open);
    for (QAction *command : {N11, C1, P1})
        command->setEnabled(!none);
    sButton6->setEnabled(!none);
}

void TForm1::retitleWindow()
{
    if (m_shownTitle)
        setProjectTitle(*m_shownTitle);
    else
        setWindowTitle(m_versionKnown ? VersionTitle() : ResStr(Unit1::rsProgramTitle));
}

void TForm1::setProjectTitle(TTitle Title)
{
    m_shownTitle = Title;
    QString title = ResStr(Unit1::rsProgramTitle);
    switch (Title) {
    case TTitle::Closed:
        break;
    case TTitle::New:
        title += QStringLiteral(" - ") + NewProjectName;
        break;
    case TTitle::Opened:
        title = VersionTitle() + QStringLiteral(" - ") + FileNameProject;
        break;
    case TTitle::Saved:
        title += QStringLiteral(" - ") + FileNameProject;
        break;
    }
    setWindowTitle(title);
}

// Menu File > New project.
void TForm1::N3Click()
{
    LoadNewProject();
}

// Menu File > Open project.
void TForm1::N1Click()
{
    const QString chosen = OpenFileDialog(this, QString(), dialogFolder(), projectFilter());
    rememberDialogChoice(chosen);
    if (!chosen.isEmpty() && LoadProject(chosen))
        DisableCurrentProgectItems(chosen);
}

// Menu File > Save project.
void TForm1::N11Click()
{
    SaveProject(FileNameProject);
}

// The Save project button of the project tab.
void TForm1::sButton6Click()
{
    N11Click();
}

// Menu File > Save project as.
void TForm1::C1Click()
{
    saveProjectAs();
}

bool TForm1::saveProjectAs()
{
    const QString chosen = chooseProjectFileToSave(FileNameProject);
    if (chosen.isEmpty())
        return false;
    sEdit5->setText(chosen);
    return SaveProject(chosen);
}

QString TForm1::chooseProjectFileToSave(const QString &Preset)
{
    // A new project's bare name is offered in the folder the dialogs start in.
    const QString preset = ExtractFilePath(Preset).isEmpty() ? dialogFolder() + Preset : Preset;
    const QString answer = SaveFileDialog(this, QString(), preset, projectFilter(), ProjectFileExtension.mid(1));
    rememberDialogChoice(answer);
    if (answer.isEmpty())
        return QString();
    // The name is checked as it will be written, so that an existing project is never
    // replaced without the question.
    const QString chosen = WithProjectExtension(answer);
    if (QFileInfo::exists(chosen) && Mess(this, ResStr(Unit1::rsProjectExists), ResStr(Unit1::rsConfirmation), mbOkCancel) == mrCancel)
        return QString();
    return chosen;
}

QString TForm1::dialogFolder() const
{
    const QStringList recent = m_recentProjects.Paths();
    for (const QString &folder : {ExtractFilePath(FileNameProject), ExtractFilePath(FileNameFull_progect),
                                  m_lastDialogFolder, recent.isEmpty() ? QString() : ExtractFilePath(recent.first())}) {
        if (QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir())
            return IncludeTrailingPathDelimiter(folder);
    }
    return IncludeTrailingPathDelimiter(QDir::homePath());
}

void TForm1::rememberDialogChoice(const QString &Chosen)
{
    if (Chosen.isEmpty())
        return;
    m_lastDialogFolder = QFileInfo(Chosen).isDir() ? IncludeTrailingPathDelimiter(Chosen) : ExtractFilePath(Chosen);
}

// Menu File > Close project, asking to save what is unsaved.
void TForm1::P1Click()
{
    if (!flagModifyProj && !flagModifyGrid) {
        CloseInterface();
        return;
    }
    switch (Mess(this, ResStr(Unit1::rsProjectNotSaved), ResStr(Unit1::rsConfirmation), mbYesNoCancel)) {
    case mrYes:
        // A save that did not happen (a cancelled dialog or question, a failed write, said
        // where it failed) keeps the project open with its changes.
        if (SaveProject(FileNameProject))
            CloseInterface();
        break;
    case mrNo:
        CloseInterface();
        break;
    default:
        break;
    }
}

// A name without folder stays bare until the save dialog places it.
void TForm1::sEdit5Change()
{
    FileNameProject = sEdit5->text().isEmpty() ? NewProjectName : sEdit5->text();
}

// Closing the window

bool TForm1::FormCloseQuery()
{
    // An open cell editor's text is part of the table's unsaved changes.
    if (!cellEditorClosed())
        return false;
    if (FileNameProject.isEmpty() || m_projectState == TProjectState::None)
        return true;
    G1Click();
    const bool newProject = FileNameProject == NewProjectName;
    if (!newProject && !flagModifyProj && !flagModifyGrid) {
        // Nothing unsaved is at stake, only the place in the grid: a save that fails has said
        // why, and the window closes all the same.
        SaveProject(FileNameProject);
        return true;
    }
    QString question;
    if ((flagModifyProj && flagModifyGrid) || (newProject && flagModifyGrid))
        question = ResStr(Unit1::rsTranslationAndProjectNotSaved);
    else if (flagModifyGrid)
        question = ResStr(Unit1::rsTranslationNotSaved);
    else
        question = ResStr(Unit1::rsProjectNotSaved);
    switch (Mess(this, question, ResStr(Unit1::rsConfirmation), mbYesNoCancel)) {
    case mrYes:
        // Closes only when everything was saved: a cancelled dialog keeps the work.
        return newProject ? saveProjectAs() : SaveProject(FileNameProject);
    case mrNo:
        return true;
    default:
        return false;
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery() && targetCloseQuery())
        event->accept();
    else
        event->ignore();
}

// Project settings

// The target program changed: the head file's name follows it.
void TForm1::sFilenameEdit1Change()
{
    flagModifyProj = true;
    sEdit5Change();
    FileNameFull_progect = sFilenameEdit1->text();
    FileName_lng = HeadFileName(FileNameFull_progect);
    // A path being typed is unfinished ("/", "/ho", ...): its defaults wait until the edit is
    // left or the path names a file. A path set as a whole (dialog, project) is finished.
    if (!sFilenameEdit1->isModified() || QFileInfo(FileNameFull_progect).isFile())
        sFilenameEdit1Exit();
}

// Leaving the target program's path: a language folder beside it is proposed.
void TForm1::sFilenameEdit1Exit()
{
    sFilenameEdit1->setModified(false);
    // Only a path that names the program proposes anything: the folder of a bare name, or the
    // root folder, is no place for language files, and a name needs the program's name.
    const QString name = ExtractFileName(FileNameFull_progect);
    if (ChangeFileExt(name, QString()).isEmpty())
        return;
    const QString folder = ExtractFilePath(FileNameFull_progect);
    if (sDirectoryEdit1->text().isEmpty() && folder != QString(PathDelim))
        sDirectoryEdit1->setText(folder);
    if (!sDirectoryEdit1->text().isEmpty() && !sDirectoryEdit1->text().endsWith(PathDelim))
        sDirectoryEdit1->setText(sDirectoryEdit1->text() + PathDelim);
    Dir_lng = sDirectoryEdit1->text();
    if (sDirectoryEdit3->text().isEmpty())
        sDirectoryEdit3->setText(sDirectoryEdit1->text());
    Dir_lng2 = sDirectoryEdit3->text();
    if (sCheckListBox1->count() == 0)
        sCheckListBox1->addCheckItem(LanguageFileName(HeadFileName(name), QStringLiteral("en")), true);
}

// A language folder changed.
void TForm1::sDirectoryEdit1Change()
{
    Dir_lng = sDirectoryEdit1->text();
    Dir_lng2 = sDirectoryEdit3->text();
    flagModifyProj = true;
}

// Leaving a language folder's path: it ends with a delimiter.
void TForm1::sDirectoryEdit1Exit(TDirectoryEdit *Sender)
{
    if (!Sender->text().isEmpty() && !Sender->text().endsWith(PathDelim))
        Sender->setText(Sender->text() + PathDelim);
}

// A folder chosen in the dialog ends with a delimiter.
void TForm1::sDirectoryEdit1AfterDialog(QString &Name)
{
    if (!Name.isEmpty() && !Name.endsWith(PathDelim))
        Name += PathDelim;
}

// A language file of the project checked or unchecked.
void TForm1::sCheckListBox1ClickCheck()
{
    flagModifyProj = true;
}

void TForm1::sButtonAddClick()
{
    if (sComboBox1->currentText().isEmpty())
        return;
    const QString program = ChangeFileExt(ExtractFileName(FileNameFull_progect), QString());
    const QString name = program + QLatin1Char('.') + sComboBox1->currentText() + sLabel5->text();
    // A code with a "/" would name a file outside the language folder.
    if (!IsLanguageFileName(name))
        return;
    sCheckListBox1->addCheckItem(name, true);
    flagModifyProj = true;
}

void TForm1::sButtonDelClick()
{
    const Qt::KeyboardModifiers keys = KeyboardState();
    const QList<QListWidgetItem *> selected = sCheckListBox1->selectedItems();
    const int row = selected.isEmpty() ? -1 : sCheckListBox1->row(selected.constFirst());
    if (row < 0) {
        Mess(this, ResStr(Unit1::rsNoFileChosen), MessageCaption, mbOk);
    } else {
        const bool shift = keys.testFlag(Qt::ShiftModifier);
        const bool ctrl = keys.testFlag(Qt::ControlModifier);
        const QString name = sCheckListBox1->item(row)->text();
        if (!shift && !ctrl) {
            delete sCheckListBox1->takeItem(row);
        } else if (const QString path = Dir_lng + name; QFileInfo(path).isFile()) {
            const QString question = ResStr(Unit1::rsSureToDeleteFile) + QLatin1Char(' ') + PlainTextMessage(name) + QLatin1Char(' ')
                                     + ResStr(Unit1::rsFromDisk);
            if (Mess(this, question, ResStr(Unit1::rsConfirmation), mbOkCancel) == mrOk) {
                if (QFile::remove(path)) {
                    if (ctrl)
                        delete sCheckListBox1->takeItem(row);
                    Mess(this, ResStr(Unit1::rsFileDeleted), MessageCaption, mbOk);
                } else {
                    Mess(this, ResStr(Unit1::rsFileDeleteFailed), MessageCaption, mbOk);
                }
            }
        } else {
            Mess(this, ResStr(Unit1::rsTheFile) + QStringLiteral("<br><br>") + PlainTextMessage(path) + QStringLiteral("<br><br>")
                           + ResStr(Unit1::rsDoesNotExist),
                 MessageCaption, mbOk);
        }
        flagModifyProj = true;
    }
    sButtonDel->setText(ResStr(Unit1::rsDeleteFile));
    sButtonDel->repaint();
}

// The language file of the program's own language chosen.
void TForm1::sComboBox5Change()
{
    m_nativeLanguage.Choose(sComboBox5->currentText());
    flagModifyProj = true;
}

void TForm1::FillComboTrans()
{
    sComboBox2->clear();
    sComboBox5->clear();
    QStringList missing;
    const QStringList existing = ExistingLanguageFiles(languageNames(), Dir_lng, &missing);
    sComboBox2->addItems(existing);
    sComboBox5->addItems(existing);
    // A combo box selects its first item as it gets one; the lists start without a choice.
    sComboBox2->setCurrentIndex(-1);
    for (const QString &path : std::as_const(missing))
        Mess(this, ResStr(Unit1::rsNoLanguageFile) + QLatin1Char(' ') + PlainTextMessage(path), MessageCaption, mbOk);
    sComboBox5->setCurrentIndex(m_nativeLanguage.Select(existing));
}
