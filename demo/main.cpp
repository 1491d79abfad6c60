// The demo target program: a small Qt 6 program with Russian texts that carries Zelwin
// resources, so that the tool suite and the front end have something real to localize.

#include "MainForm.h"

#include "platform/zelwinresources.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    RegisterZelwinResources();

    // The localizer runtime is switched on here, before the first form is created: automatic
    // translation of new forms, then the language file to load.

    TMainForm form;
    form.show();
    return app.exec();
}
