// The main window's help tab and versions window.

#include "app/Unit1.h"

#include "app/Unit1Messages.h"
#include "app/MyMessage.h"
#include "app/Unit12.h"
#include "app/help/helpbrowser.h"
#include "app/help/versions.h"
#include "platform/paths.h"
#include "platform/seam.h"
#include "platform/zelwinresources.h"

#include <QIcon>
#include <QStyle>

namespace {

const QString HelpHomePage = QStringLiteral("INDEX");
const QString DevelopmentEnvironmentPage = QStringLiteral("https://www.qt.io/");
const QString StylingPage = QStringLiteral("https://doc.qt.io/qt-6/stylesheet.html");
const QString HomePage = QStringLiteral(ZELWIN_HOME_PAGE);

enum BrowserCommand { CSC_NAVIGATEFORWARD = 1, CSC_NAVIGATEBACK = 2 };

} // namespace

void TForm1::connectHelpHandlers()
{
    ToolButton1->setIcon(QIcon::fromTheme(QStringLiteral("go-home"), style()->standardIcon(QStyle::SP_DirHomeIcon)));
    ToolButton3->setIcon(QIcon::fromTheme(QStringLiteral("go-previous"), style()->standardIcon(QStyle::SP_ArrowBack)));
    ToolButton4->setIcon(QIcon::fromTheme(QStringLiteral("go-next"), style()->standardIcon(QStyle::SP_ArrowForward)));
    connect(ToolButton1, &QToolButton::clicked, this, &TForm1::ToolButton1Click);
    connect(ToolButton3, &QToolButton::clicked, this, &TForm1::ToolButton3Click);
    connect(ToolButton4, &QToolButton::clicked, this, &TForm1::ToolButton4Click);
    connect(WebBrowser1, &THelpBrowser::BeforeNavigate2, this, &TForm1::WebBrowser1BeforeNavigate2);
    connect(WebBrowser1, &QTextBrowser::forwardAvailable, this,
            [this](bool enable) { WebBrowser1CommandStateChange(CSC_NAVIGATEFORWARD, enable); });
    connect(WebBrowser1, &QTextBrowser::backwardAvailable, this,
            [this](bool enable) { WebBrowser1CommandStateChange(CSC_NAVIGATEBACK, enable); });
    connect(C4, &QAction::triggered, this, &TForm1::C4Click);
    connect(N18, &QAction::triggered, this, &TForm1::N18Click);
}

// Help toolbar: the help's home page.
void TForm1::ToolButton1Click()
{
    WebBrowser1->setSource(THelpBrowser::PageUrl(HelpHomePage));
}

// Help toolbar: back.
void TForm1::ToolButton3Click()
{
    WebBrowser1->backward();
}

// Help toolbar: forward.
void TForm1::ToolButton4Click()
{
    WebBrowser1->forward();
}

// The help browser can or cannot go back or forward: its toolbar buttons follow.
void TForm1::WebBrowser1CommandStateChange(int Command, bool Enable)
{
    if (Command == CSC_NAVIGATEFORWARD)
        ToolButton4->setEnabled(Enable);
    else if (Command == CSC_NAVIGATEBACK)
        ToolButton3->setEnabled(Enable);
}

void TForm1::WebBrowser1BeforeNavigate2(const QUrl &URL, bool &Cancel)
{
    const QString address = URL.toString();
    if (address.contains(QLatin1String("http://")) || address.contains(QLatin1String("https://"))) {
        ShellOpenOrSay(this, URL);
        Cancel = true;
    }
}

// Menu Help (F1): shows the help tab, or returns from it to the tab in use.
void TForm1::C4Click()
{
    if (sPageControl1->currentWidget() == sTabSheet5) {
        sPageControl1->setCurrentWidget(CurrentTab);
        return;
    }
    // The tab in use is where F1 returns to; showing the help tab must not make it the one.
    QWidget *const inUse = sPageControl1->currentWidget();
    sPageControl1->setCurrentWidget(sTabSheet5);
    CurrentTab = inUse;
}

bool TForm1::GetMyVersion(int &Major, int &Minor, int &Release, int &Build)
{
    return ZelwinVersion(&Major, &Minor, &Release, &Build);
}

// Menu Help > Component versions.
void TForm1::N18Click()
{
    int major = 0;
    int minor = 0;
    int release = 0;
    int build = 0;
    GetMyVersion(major, minor, release, build);
    // The tool folder of the scanner settings tab.
    const QString folderText = sDirectoryEdit2->text();
    const QString toolFolder = folderText.isEmpty() ? QString() : IncludeTrailingPathDelimiter(folderText);

    auto *form = new TForm12(this);
    form->SetRow(1, ResStr(Unit1::rsDevelopmentEnvironment) + QLatin1Char(' ') + VersionLink(DevelopmentEnvironmentPage, QStringLiteral("Qt")),
                 DevelopmentEnvironment());
    form->SetRow(2, ResStr(Unit1::rsApplication) + QLatin1Char(' ') + VersionLink(HomePage, QStringLiteral("ZELWIN&nbsp;GUI")),
                 QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build));
    form->SetRow(3, ResStr(Unit1::rsStylingComponents) + QLatin1Char(' ') + VersionLink(StylingPage, QStringLiteral("Qt Style Sheets")),
                 QString::fromLatin1(qVersion()));
    // sLabel4 shows its design text until a tool folder is known.
    form->SetRow(4, ResStr(Unit1::rsLocalizer) + QLatin1Char(' ') + VersionLink(HomePage, QStringLiteral("ZELWIN")),
                 ZelwinToolsVersion(toolFolder, form->sLabel4->text()));
    ShowModal(form);
}

