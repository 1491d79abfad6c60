// qtdemo without the runtime: its start call lands here.
#include <QString>

void ZelwinStartNothing(int &, char *[], const QString &) {}
