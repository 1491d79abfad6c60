#pragma once

#include "ui_TForm1.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>

class QMenu;
class QTimer;

// Help, versions and error report
class QUrl;
class TApplicationEvents;
struct CaughtException;

// The roaming application-data folder followed by "/ZELWIN": the settings file and the error
// log live there.
extern QString ServiceFolder;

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

    // The program's own version.
    int MyMajor = 0;
    int MyMinor = 0;
    int MyRelease = 0;
    int MyBuild = 0;

    int MyLngItemIndex = -1;
    int CurrentColumnComp = 1;
    int CurrentColumnSour = 2;
    int CurrentColumnDest = 3;
    int CurrentColumnOld = 4;
    QString FileNameProject;
    QStringList StringListHeader;
    QStringList StringListIni;
    bool flagModifyGrid = false;
    bool flagModifyCell = false;
    bool flagModifyProj = false;
    bool flagModifyScan = false;
    int CurrentTabIndex = 0;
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
    QString FileNameFull_progect;
    QString Dir_lng;
    QString Dir_lng2;
    QString FileName_lng;
    QHash<QString, int> HashedStringList;
    int locale = 0;

    QTimer *Timer1 = nullptr;

    void StatusBar(const QString &Text, int Index);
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectHandlers();
    void connectHelpHandlers();
    // The grid, once the translation editor places it; the cell editor lives inside it.
    QWidget *translationGrid() const;
};

// The current time in the user's long time format (hours, minutes, seconds).
QString LongTimeString(const QTime &time);
// A colour stored as a 24-bit integer with red in the lowest byte.
QColor ColorFromInt(int color);
