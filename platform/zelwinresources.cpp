#include "platform/zelwinresources.h"

#include "platform/zelwinresourcesimage.h"

#include <QDir>
#include <QFile>
#include <QResource>

// Defined by the linker for a section whose name is a valid identifier; weak so that a
// program without Zelwin resources still links.
extern "C" const unsigned char __start_zelwin_res[] __attribute__((weak));
extern "C" const unsigned char __stop_zelwin_res[] __attribute__((weak));

namespace {

bool RegisterImage(const uchar *start, const uchar *stop)
{
    if (!start || !stop || stop < start)
        return false;
    // The section is part of a file that anyone may have edited; Qt reads a registered image
    // without any bounds, so an unsound one is left out rather than registered.
    if (const QString problem = CheckZelwinResourceImage(start, stop - start); !problem.isEmpty()) {
        qWarning("The Zelwin resources of this program are corrupt: %s", qUtf8Printable(problem));
        return false;
    }
    return QResource::registerResource(start);
}

} // namespace

bool RegisterZelwinResources()
{
    static const bool registered = RegisterImage(__start_zelwin_res, __stop_zelwin_res);
    return registered;
}

QString ZelwinResourcePath(const QString &relative)
{
    return QStringLiteral(":/zelwin/") + relative;
}

QStringList ZelwinFormClasses(const QString &root)
{
    QStringList classes;
    const QStringList files = QDir(root + QStringLiteral("/forms")).entryList({QStringLiteral("*.ui")}, QDir::Files, QDir::Name);
    for (const QString &f : files)
        classes.append(f.chopped(3));
    return classes;
}

bool ZelwinVersion(int *major, int *minor, int *release, int *build)
{
    QFile file(ZelwinResourcePath(QStringLiteral("version")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QStringList parts = QString::fromUtf8(file.readAll()).trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok)
            return false;
    }
    *major = values[0];
    *minor = values[1];
    *release = values[2];
    *build = values[3];
    return true;
}
