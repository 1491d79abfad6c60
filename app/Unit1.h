#pragma once

#include "ui_TForm1.h"

#include "app/options/Skins.h"
#include "app/settings/AppSettings.h"
#include "app/settings/RecentProjects.h"
#include "project/LineFile.h"
#include "project/ProjectFile.h"
#include "project/ToolRunner.h"

#include "editor/gridsearch.h"
#include "editor/celledit.h"
#include "editor/glossary.h"
#include "editor/gridlook.h"
#include "editor/livetable.h"
#include "editor/spelling.h"
#include "editor/backgroundtask.h"
#include "editor/loadedfiles.h"
#include "editor/suggestionbuild.h"
#include "editor/tableundo.h"
#include "editor/translationchecks.h"
#include "editor/translationtable.h"

#include <QFontMetrics>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <QStringList>

#include <optional>

class QFileSystemWatcher;
class QMenu;
class QUndoStack;
class QTimer;
class TAlphaHints;
class TTargetRun;
class TFormPreviewPane;
struct TFormPreviewRequest;
class TProgressDisplay;
struct TLineBreakSequences;

// Help, versions and error report
class QUrl;
class TApplicationEvents;
class TRowFilterBar;
class TReplaceDialog;
struct CaughtException;

// The roaming application-data folder followed by "/ZELWIN": the settings file and the error
// log live there.
extern QString ServiceFolder;
// Where the service folder of this login is, and the application settings file in Folder.
QString ServiceFolderPath();
QString SettingsFilePath(const QString &Folder);

// The new-project name: the file name of a project that was never saved.
inline const QString NewProjectName = QStringLiteral("NewProjrct.zelwinproj");

// The main window. It owns the state of the program; its handlers are named after the control
// and the event they serve.
class TForm1 : public QMainWindow, public Ui_TForm1
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Offers to reload when another program changed the loaded files; waits while a question
    // or a started program is pending. Runs shortly after the watcher sees a change.
    void offerReloadOfChangedFiles();

    // The program's own version.
    int MyMajor = 0;
    int MyMinor = 0;
    int MyRelease = 0;
    int MyBuild = 0;

    int MyLngItemIndex = -1;
    TGridColumns GridColumns;
    QString FileNameProject;
    QStringList StringListHeader;
    // The scanner settings file as read from the tool folder; none when there is no such file.
    std::optional<TLineFile> StringListIni;
    bool flagModifyGrid = false;
    bool flagModifyProj = false;
    bool flagModifyScan = false;
    QWidget *CurrentTab = nullptr; // the tab in use, where F1 and a refused switch return to
    bool tabChangeDone = false;
    int FCol = -1;
    int FRow = -1;
    bool NoSaveCell = false;
    QString saveCellText;
    QString AppDir;
    QString SkinDirectory;
    QString FileNameFull_zelwinscan;
    QString FileNameFull_zelwinscanIni;
    QString FileNameFull_zelwinmerge;
    QString FileNameFull_zelwinconv;
    QString FileNameFull_progect;
    QString Dir_lng;
    QString Dir_lng2;
    QString FileName_lng;
    QHash<QString, int> HashedStringList;
    int locale = 0;

    QTimer *Timer1 = nullptr;

    // The panels of the status bar: the clock, the time of the last message, the message.
    enum TStatusPanel { spClock = 0, spMessageTime = 1, spMessage = 2 };
    void StatusBar(const QString &Text, TStatusPanel Panel);
    void Timer1Timer();

    void FormCreate();
    void G1Click();
    void N7Click();

    void sPageControl1Changing(int newIndex, bool &AllowChange);
    void sPageControl1Change();
    void sTabSheet2Show();
    void sPageControl1TabMouseLeave();

    static QString GetSystemFolderPath(int Folder);
    static QString DirExistsSens(const QString &Path);
    static void drawIconInMenu(QMenu *PopupMenu, int Index, int Color);

    // Help, versions and error report
    TApplicationEvents *ApplicationEvents1 = nullptr;
    void ToolButton1Click();
    void ToolButton3Click();
    void ToolButton4Click();
    void WebBrowser1CommandStateChange(int Command, bool Enable);
    void WebBrowser1BeforeNavigate2(const QUrl &URL, bool &Cancel);
    void C4Click();
    void N18Click();
    static bool GetMyVersion(int &Major, int &Minor, int &Release, int &Build);
    void ApplicationEvents1Exception(QObject *Sender, const CaughtException &E);
    void ErrorLog(const QString &Text);
    void ErrorExecute();

    // Settings, project and recent projects
    // ProjectFile, when given, is opened at start in place of the last project.
    explicit TForm1(const QString &ProjectFile, QWidget *parent = nullptr);
    // When the project of the start opens: while the window is made, or once it is on screen,
    // so that the program shows its window at once however large the project.
    enum class TStartOpening { Made, Shown };
    TForm1(const QString &ProjectFile, TStartOpening Opening, QWidget *parent = nullptr);
    // The project of the start that waits for the window to be on screen; empty when none does.
    QString startProjectPending() const { return m_startOpening == TStartOpening::Shown ? m_startProject : QString(); }
    TColumnPercents ColumnPercents;
    bool LoadConfig();
    void SaveConfig();
    bool FormCloseQuery();
    void FormDestroy();
    bool LoadProject(const QString &FileName);
    bool SaveProject(QString FileName);
    void LoadNewProject();
    void CloseInterface();
    void setEnabledProject(bool Enabled);
    void SetMenuAsOpenProject();
    void SetMenuAsNewProject();
    void SetMenuAsClose();
    void N3Click();
    void N1Click();
    void N11Click();
    void sButton6Click();
    void C1Click();
    void P1Click();
    void sEdit5Change();
    void sFilenameEdit1Change();
    // The defaults a finished path of the target program gives the other project settings.
    void sFilenameEdit1Exit();
    void sDirectoryEdit1Change();
    void sDirectoryEdit1Exit(TDirectoryEdit *Sender);
    void sDirectoryEdit1AfterDialog(QString &Name);
    void sCheckListBox1ClickCheck();
    void sButtonAddClick();
    void sButtonDelClick();
    void sComboBox5Change();
    void FillComboTrans();
    void AddLastProjInMenu(const QString &FileNameProject, bool FromSettings);
    void DisableCurrentProgectItems(const QString &FileNameProject);
    void EnableAllProgectItems();
    void NewItemClick(QAction *Sender);
    void NewItemClickReopen(QAction *Sender);
    // The text of a failure report: Text, ":<br><br>", the error's class name, ": " and its message.
    static QString FailureText(const QString &Text, const std::exception &E);

    // Saving, row markers and search
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QMenu *PopupMenu4 = nullptr;
    bool SaveTranslate(bool CheckOthers, bool AskToContinue);
    void DoAllTranslated(const QString &FileName);
    bool TestNoTranslate(const QString &FileNameTranslate);
    void StringGrid1FixedCellClick(int ACol, int ARow);
    // The marker column's menu of Row; none where the column has no menu.
    QMenu *markerMenuFor(int Row) const;
    // A key of an item of the grid's menus: the item of the current row's menu that shows the
    // key runs on that row, as if chosen from the menu; nothing where no menu of the row has it.
    void gridMenuKey(const QKeySequence &Key);
    void N5Click();
    void N6Click();
    void N8Click();
    void N9Click();
    void N4Click();
    static void DeleteRow(TStringGrid *StringGrid, int ARow);
    void N21Click();
    void N24Click();
    void G4Click();
    void sComboBox2Select();
    void sButton3Click();
    void C2Click();
    void findTextInGrid(const QString &findText, bool atFirst);
    void findRevTextInGrid(const QString &findText);
    void sEdit4Change();
    void sButton4Click();
    void FindExecute();
    void FindRevExecute();
    void FindNewStringExecute();
    void MenuItem1Click();
    void Y1Click();
    void sComboBox3Select();
    // Prepares the search over the table as it is now; a load has it run once the window is idle.
    void PrepareSearch();

    // Checks of the translated rows
    void FindRemarkClick();
    TCheckKinds enabledChecks() const;
    void setEnabledChecks(TCheckKinds Kinds);
    TTranslationChecks translationChecks() const;
    // The table's texts by role, row 0 being the caption row.
    TTableTexts tableTexts() const;
    // The failed checks of a grid row; none for rows that are not checked.
    TCheckKinds rowRemarks(int Row) const;
    // The reasons of failed checks, one per line (HTML).
    static QString remarksText(TCheckKinds Kinds);
    // The reasons of failed checks as plain texts.
    static QStringList remarkLines(TCheckKinds Kinds);
    // The switch of a kind of check on the settings tab.
    QCheckBox *checkSwitch(TCheckKind Kind) const;
    // The hint of a row's texts: what the program says of the text to its translator and the
    // glossary's terms in it (HTML); empty when there is nothing to say.
    QString rowHint(int Row) const;
    // The project's glossary for the language of the file shown, and where it is kept (empty
    // while the project has no file or no language file is shown).
    std::shared_ptr<const TGlossary> glossary() const;
    QString glossaryPath() const;
    // The glossary's terms in a cell whose text shows as LookText, marked in the drawing: in
    // the program's text only.
    QList<TTermMatch> cellTerms(int Col, int Row, const QString &LookText) const;
    void ImportGlossaryClick();
    void sMemo1ContextPopup(const QPoint &Pos);

    // Undo and redo of the table's changes; a save is the clean state, a load empties it.
    QUndoStack *UndoStack = nullptr;
    void UndoEditClick();
    void RedoEditClick();

    // Suggestions for the current row
    void TranslateExactMatchesClick();
    // Takes the suggestion Index (0-2) of the current row into its translation, or into the
    // open editor of that cell.
    void takeSuggestion(int Index);
    // Puts Text into the current row's translation: into the open cell editor, or into the
    // cell as one step of undo, marking the row as a typed translation would.
    void putIntoTranslation(const QString &Text);

    // The filter of the grid's rows (Ctrl+Shift+F): applied when it changes and to a loaded file.
    void connectFilterHandlers();
    void applyRowFilter();
    // Hides the rows of the table the filter does not let through; shows all without one.
    void hideFilteredRows();
    TRowFilterBar *m_rowFilter = nullptr;
    bool m_rowsFiltered = false;

    // Find and replace in the translations (Ctrl+H)
    void connectReplaceHandlers();
    void replaceInTranslations();
    TReplaceDialog *m_replaceDialog = nullptr;

    // Moving between unfinished rows and taking the program's text (Ctrl+J, Ctrl+Shift+J, Ctrl+B)
    void connectWorkflowHandlers();
    void goToUnfinished(bool Forward);
    void copyProgramText();
    void showSuggestions();

    // Statistics of the project's language files on the project tab: one row per file of the
    // language-file list, then the sum. The file in the grid is counted as the grid holds it.
    void showTranslationStatistics();

    // Long work off the window's thread, shown in the status line with its Cancel.
    TBackgroundTask *BackgroundTask = nullptr;
    TProgressDisplay *ProgressDisplay = nullptr;
    // Whether the last LoadTranslate was cancelled: the table shown before stayed.
    bool loadCanceled() const { return m_loadCanceled; }
    // The suggestion index of the shown table is built.
    bool suggestionsReady() const;

    // Translation table, grid and cell editor
    QMenu *PopupMenu5 = nullptr;
    QMenu *PopupMenu6 = nullptr;
    QMenu *PopupMenu7 = nullptr;
    int LoadTranslate();
    int LoadTranslateFile(const QString &FileNameTranslate);
    int LoadTranslateBakFile(const QString &FileNameTranslateBak);
    void LoadOrigTransFile(const QString &FileNameTranslate);
    int IniStringListHeader(const QStringList &StringList);
    QStringList LoadClasses(const TStringGrid *StringGrid, QHash<QString, int> &HashedStringList);
    void StringGrid1DrawCell(QPainter *painter, int ACol, int ARow, const QRect &Rect, TStringGrid::TGridDrawState State);
    void StringGrid1ColumnMoved(int FromIndex, int ToIndex);
    void getColumnProcent(double &Comp, double &Sour, double &Dest, double &Old);
    void SetColumnWidth(double Comp, double Sour, double Dest, double Old);
    void ColWidthsChanged();
    void StringGrid1Resize();
    // The width the widest name of the table needs in its cell.
    int namesColumnNeed() const;
    // The default widths again for a newly placed table, unless the user changed them.
    void fitDefaultColumnWidths();
    void MenuItem2Click();
    void StringGrid1MouseDown(int ACol, int ARow, const QPoint &GlobalPos);
    void StringGrid1ContextMenuKey(int ACol, int ARow, const QPoint &GlobalPos);
    void StringGrid1MouseMove(const QPoint &Pos, Qt::KeyboardModifiers Shift);
    void StringGrid1MouseWheelDown(Qt::KeyboardModifiers Shift, const QPoint &MousePos, bool *Handled);
    void StringGrid1MouseWheelUp(Qt::KeyboardModifiers Shift, const QPoint &MousePos, bool *Handled);
    void sCheckBox4Click();
    void sCheckBox5Click();
    void StringGrid1GetEditText(int ACol, int ARow);
    void StringGrid1SelectCell(int ACol, int ARow, bool *CanSelect);
    void sMemo1KeyDown(int Key, Qt::KeyboardModifiers Shift);
    void sMemo1Exit();
    // The open editor moves with its cell when the view scrolls; scrolled out of view, it closes.
    void followEditedCell();
    // The open editor moves with its cell when sizes change, the view following the cell.
    void keepEditedCellInView();
    void DownCell();

    // Scanner settings and tool runs
    void sDirectoryEdit2Change();
    void sDirectoryEdit2AfterDialog(QString &Name);
    void ScanFieldEnabled(bool Enabled);
    void SaveScanSettings();
    void sCheckBox1Click();
    void sEdit1Change();
    void sEdit2Change();
    void sEdit3Change();
    void sMemo2Change();
    void sCheckBox2Click();
    void sMemo3Enter(QPlainTextEdit *Sender);
    void sMemo3Exit(QPlainTextEdit *Sender);
    TToolRunner::TResult ExecAndWait(const QString &Exe, const QStringList &Params, QString &Output, const QString &WorkDir,
                                     const QProcessEnvironment &Environment = QProcessEnvironment::systemEnvironment());
    void sButton2Click();
    // Rebuilds the language-file lists after a scan and loads the chosen file; the lines loaded.
    int reloadLanguageFiles();
    // The full path of the language file the grid shows, as saved; empty when none is chosen.
    QString shownLanguageFile() const;
    void N19Click();
    void sBitBtn1Click();
    void N20Click();
    void sButton5Click();
    void sButtonExportClick();
    void sButtonImportClick();
    void E1Click();
    void L1Click();
    // Reading the tool folder at the end of the creation and saving modified scanner settings
    // at destruction; an error goes to the application-wide handler.
    void ScanSettingsFormCreate();
    void ScanSettingsFormDestroy();
    TToolRunner *ToolRunner = nullptr;

    // The target program beside the window (project/Unit1_TargetRun.cpp)
    void connectTargetRunHandlers();
    void startTarget();
    void restartTarget();
    // Whether the window may close as far as a running target program goes: asks.
    bool targetCloseQuery();
    // Sends the running program what changed in the table since it was last sent.
    void sendLiveChanges();
    QList<TLiveEntry> liveEntries() const;
    void livePicked(const TLivePick &Pick);
    TTargetRun *TargetRun = nullptr;

    // The form preview beside the table (editor/Unit1_Preview.cpp)
    void connectPreviewHandlers();
    void showFormPreview(bool Show);
    TFormPreviewRequest formPreviewRequest() const;
    TFormPreviewPane *FormPreview = nullptr;

    // Interface language, styling and options
    TAlphaHints *sAlphaHints1 = nullptr;
    std::unique_ptr<TSkinManager> sSkinManager1;
    void sRadioButton1Click();
    void sRadioButton2Click();
    void sRadioButton3Click();
    void SetCombo();
    void sComboBox4Change();
    void sCheckBox8Click();
    void sCheckBox16Click();
    void sSkinSelector1Change();
    void sGroupBox6CheckBoxChanged();
    void sGroupBox7CheckBoxChanged();
    void sTrackEdit3Change();
    void GenMKeyLabel(Qt::KeyboardModifiers Shift);
    void sButton7Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Settings, project and recent projects
    enum class TProjectState { None, New, Open };
    enum class TTitle { Closed, New, Opened, Saved };
    void connectProjectHandlers();
    void setProjectState(TProjectState State);
    void setProjectTitle(TTitle Title);
    // The title again, in the interface language now loaded.
    void retitleWindow();
    // The program's name and its version, as the title shows them.
    QString VersionTitle() const;
    void clearTranslationGrid();
    void applyProjectSettings(const TProjectSettings &Settings);
    TProjectSettings projectSettingsFromControls() const;
    // The save dialog for a project file, and the question when the file exists; empty when
    // the user cancels either.
    QString chooseProjectFileToSave(const QString &Preset);
    // Where the project's file dialogs start: the open project's folder, else the target
    // program's, else the folder of the last file or folder chosen, else that of the latest
    // recent project, else home.
    QString dialogFolder() const;
    void rememberDialogChoice(const QString &Chosen);
    // "Сохранить как...": true when the project was saved.
    bool saveProjectAs();
    QList<TProjectLanguageName> languageNames() const;
    bool translationLoaded() const;
    void applySettings(const TAppSettings &Settings);
    TAppSettings settingsFromControls() const;
    void applyInterfaceLanguage(int Locale);
    void applyWindowPlacement(const TAppSettings &Settings);
    void syncRecentMenus();
    QString m_startProject;
    TStartOpening m_startOpening = TStartOpening::Made;
    // The project title shown; none before a project was opened or closed, when the title is
    // the program's with its version (when the version is known).
    std::optional<TTitle> m_shownTitle;
    bool m_versionKnown = false;
    // Opens Path as the project of the start, or offers the recent projects.
    void openStartProject(const QString &Path);
    // Opens the waiting project of the start once the window is on screen.
    void openStartProjectWhenExposed(int Tries);
    TProjectState m_projectState = TProjectState::None;
    TNativeLanguageChoice m_nativeLanguage;
    TRecentProjects m_recentProjects;
    QString m_lastDialogFolder;

    // Saving, row markers and search
    void connectMarkerHandlers();
    // The keys shown in the grid's menus work on the translation tab.
    void connectGridMenuKeys();
    void connectSearchHandlers();
    void drawMarkerSwatches();
    bool checkOtherTranslations(bool AskToContinue);
    // Whether a saved language file is written into the duplicate folder too.
    bool duplicatingFiles() const;
    TLineBreakSequences lineBreakSequences() const;
    void setTranslationSaved();
    // Writes the table into the loaded language file, asking first when another program
    // changed the file since it was loaded; false when nothing was written.
    bool writeTranslation();
    // What changed the table, for setTableModified; each kind enables its own commands.
    enum class TTableChange {
        Edited,   // an edit, deleted rows, taken suggestions, an undo or redo: both Saves on, Run off
        Restored, // a translation restored from another column: the Save button on
        Marked,   // every untranslated row marked translated: the Save button on
    };
    void setTableModified(TTableChange Change);
    void setSelectedRowMarker(const QString &Marker);
    void restoreTranslation(const QString &Text);
    int selectTranslationFile();
    // The language-file list names the file the grid shows, none when none is loaded.
    void showLoadedFileInList();
    QList<QStringList> gridColumns() const;
    QList<bool> searchedColumns() const;
    void showSearchResult(const std::optional<TGridCell> &Found);
    // The jumps to a row pass over the rows the filter hides: see FirstShownRow.
    int shownRow(int Found, const std::function<int(int)> &Next) const;
    int firstShownRowMarked(const QString &Marker) const;
    void moveToCell(int Col, int Row, int TopRow);
    bool cellEditorClosed();
    TGridTextSearch m_textSearch;

    // Undo and redo: every change of the table goes through one of these.
    void connectUndoHandlers();
    void changeCells(const QList<TCellChange> &Changes);
    void changeColumn(int Role, const QStringList &Texts);
    void removeRow(int Row);
    void afterUndoStep(int RowsBefore);
    std::unique_ptr<TUndoTable> m_undoTable;

    // Suggestions
    void connectSuggestHandlers();
    QList<TMemorySource> suggestionSources() const;
    // Indexes the table and the other files after a load; rows that came or went rebuild it.
    void buildSuggestions();
    TSuggestionBuild *m_suggestions = nullptr;
    QList<TSuggestion> m_shownSuggestions;
    int m_suggestionRows = -1;

    // Spell checking
    void connectSpellingHandlers();
    QString shownLanguage() const;
    // The dictionary of the shown file's language with the project's accepted words; null when
    // the system has none for it.
    std::shared_ptr<TSpeller> speller() const;
    void prepareSpelling();
    void acceptWord(const QString &Word);
    mutable std::shared_ptr<TSpeller> m_speller;
    mutable QString m_spellerLanguage;
    QSet<QString> m_spellingUnavailable; // languages already said to have no dictionary
    TSpellHighlighter *m_spellHighlighter = nullptr;
    QPointer<QMenu> m_spellingMenu;

    // The glossary
    void connectGlossaryHandlers();
    QString glossaryHint(int Row) const;
    mutable TGlossaryFile m_glossaryFile;

    // Checks of the translated rows
    void connectCheckHandlers();
    // The switches' captions in the interface language.
    void retitleCheckSwitches();
    QList<QCheckBox *> m_checkSwitches;
    static void drawRemarkMark(QPainter *painter, const QRect &Rect);
    // The count of rows with remarks in the status line, after the table was saved.
    void reportRemarksAfterSave();

    // Translation table, grid and cell editor
    void connectGridHandlers();
    void connectCellEditHandlers();
    TMarkerColors markerColors() const;
    void turnWheel(bool Down, Qt::KeyboardModifiers Shift, bool *Handled);
    QString cellEditorText() const;
    void setCellEditorText(const QString &Text);
    bool cellEditChanged() const;
    // Puts the editor over its cell; false when the cell is out of view.
    bool placeCellEditor();
    // Closes the editor the way every exit but Escape does: a changed text is kept.
    void leaveCellEditor();
    bool translationGridShowing() const;
    // The column captions name their column in the interface language: a language switch
    // renames them and keeps the file names below.
    void retitleColumnCaptions();
    bool ColumnWidthGuard = false;
    // The data columns have the default widths, not changed since: a table placed later
    // gets the names column its names need.
    bool ColumnWidthsDefault = false;
    // The files of the loaded translation, watched for changes by other programs.
    TLoadedTranslation m_loadedTranslation;
    QFileSystemWatcher *m_fileWatcher = nullptr;
    QTimer *m_diskCheck = nullptr;
    void connectFileWatch();
    void watchLoadedFiles();
    // Empties the table after a file could not be loaded: no rows of another file stay
    // behind to be saved into it.
    void forgetTranslation(const QString &FileName);
    void connectBackgroundWork();
    // The steps of a load that put what was read into the grid.
    void placeTableRows(TTranslationRows Rows, const QString &FileNameTranslate);
    void placePreviousColumn(QStringList Previous, const QString &FileNameTranslateBak);
    void placeProgramColumn(QStringList Programs);
    void setProgramColumnCaption(const QString &FileNameTranslate);
    bool m_loadCanceled = false;
    TMoveDown MoveDown;

    // Scanner settings and tool runs
    void connectScanHandlers();
    void connectScanSettingsHandlers();
    QList<QPlainTextEdit *> scanMemos() const;
    // True, with a note in the status line, while a command that runs a program is going on.
    bool toolCommandRefused();
    // The language file of the table for an exchange command, when it and the converter are
    // there and the table holds no unsaved changes; otherwise says what is missing.
    bool exchangeFilesReady(const QString &SaveFirstText, QString *LanguageFile);
    void addToSkipList(QPlainTextEdit *List, const QString &Noun, const QString &Name, const QString &AddedText);
    bool toolCommandRunning = false;
    TLiveSent m_liveSent;
    bool m_restartPending = false;

    // Interface language, styling and options
    void connectOptionsHandlers();
    // Loads the interface language file Name (without ".lng") when it exists.
    bool loadInterfaceLanguage(const QString &Name);
    bool m_switchingLanguage = false;

    void connectHandlers();
    void connectHelpHandlers();
    void connectErrorHandlers();
    // The grid, once the translation editor places it; the cell editor lives inside it.
    QWidget *translationGrid() const;
};

// The current time in the user's long time format (hours, minutes, seconds).
QString LongTimeString(const QTime &time, const QLocale &locale = QLocale::system());
// The width of a clock panel of the status line that shows every time of day in Locale's
// format without cutting it.
int ClockPanelWidth(const QFontMetrics &metrics, const QLocale &locale);
// A colour stored as a 24-bit integer with red in the lowest byte.
QColor ColorFromInt(int color);
