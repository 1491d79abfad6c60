// qtdemo without the runtime: its start call lands here. Given a catalogue in QTDEMO_QM, the
// program answers its tr() texts from it with Qt's own QTranslator, as a program without the
// runtime does (the start-up benchmark sets the two side by side).
#include <QCoreApplication>
#include <QString>
#include <QTranslator>

namespace {

// Qt keeps translators only in the application object: installed as soon as it is made.
void InstallCatalogue()
{
    static QTranslator translator;
    if (translator.load(qEnvironmentVariable("QTDEMO_QM")))
        QCoreApplication::installTranslator(&translator);
}

} // namespace

void ZelwinStartNothing(int &, char *[], const QString &)
{
    if (qEnvironmentVariableIsSet("QTDEMO_QM"))
        qAddPreRoutine(InstallCatalogue);
}
