#include "platform/resstrings.h"

#include "platform/stringtable.h"
#include "platform/zelwinresources.h"

#include <QFile>
#include <QHash>

namespace {

QHash<quint32, QString> loadTable()
{
    // The table is read once; make sure a call before the program's start-up registration
    // still finds it.
    RegisterZelwinResources();
    QHash<quint32, QString> table;
    QFile file(ZelwinResourcePath(QStringLiteral("strings")));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    for (const ResStringEntry &e : ReadStringTable(file.readAll()))
        table.insert(e.Identifier, e.Text);
    return table;
}

} // namespace

QString LoadResString(const TResStringRec *ResStringRec)
{
    if (!ResStringRec)
        return QString();
    if (ResStringRec->Identifier >= 65536)
        return QString::fromUtf8(reinterpret_cast<const char *>(ResStringRec->Identifier));
    static const QHash<quint32, QString> table = loadTable();
    return table.value(static_cast<quint32>(ResStringRec->Identifier));
}
