#include "platform/resstrings.h"

#include "platform/zelwinresources.h"

#include <QFile>
#include <QHash>

namespace {

struct TProgramTable
{
    QList<ResStringEntry> Entries;
    QHash<quint32, QString> Texts;
};

TProgramTable loadTable()
{
    // The table is read once; make sure a call before the program's start-up registration
    // still finds it.
    RegisterZelwinResources();
    TProgramTable table;
    QFile file(ZelwinResourcePath(QStringLiteral("strings")));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    table.Entries = ReadStringTable(file.readAll());
    for (const ResStringEntry &e : std::as_const(table.Entries))
        table.Texts.insert(e.Identifier, e.Text);
    return table;
}

// Read on first use; the initialisation of a local static is safe against concurrent callers,
// and afterwards the table is only read.
const TProgramTable &programTable()
{
    static const TProgramTable table = loadTable();
    return table;
}

} // namespace

QString ProgramResString(quint32 Identifier)
{
    return programTable().Texts.value(Identifier);
}

const QList<ResStringEntry> &ProgramStringTable()
{
    return programTable().Entries;
}

QString LoadResString(const TResStringRec *ResStringRec)
{
    if (!ResStringRec)
        return QString();
    if (ResStringRec->Identifier >= 65536)
        return QString::fromUtf8(reinterpret_cast<const char *>(ResStringRec->Identifier));
    return ProgramResString(static_cast<quint32>(ResStringRec->Identifier));
}
