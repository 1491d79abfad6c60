#pragma once

// What every benchmark of the main window starts with: an offscreen application whose settings
// go to a folder of their own (the user's are never read or written), the program's resources
// and the message window's test seam, and the window shown on its translation tab.

#include "app/Unit1.h"
#include "platform/seam.h"
#include "platform/zelwinresources.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

// Set before the application exists: Qt reads both when it starts.
struct TBenchEnvironment
{
    QTemporaryDir Config;
    TBenchEnvironment()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(Config.path()));
    }
};

class TBenchApplication : private TBenchEnvironment, public QApplication
{
public:
    TBenchApplication(int &argc, char **argv)
        : QApplication(argc, argv)
    {
        RegisterZelwinResources();
        TestSeam::Activate();
    }
};

inline void ShowTranslationTab(TForm1 &Form)
{
    Form.sTabSheet2->setEnabled(true);
    Form.sPageControl1->setCurrentWidget(Form.sTabSheet2);
    Form.show();
}
