/*
 * Builds the texts of the versions window: a line split into words, the Zelwin tools' version read
 * from the first line of zelwin.diz, the build environment, and HTML links. ZelwinToolsVersion
 * hands the first line of zelwin.diz to SplitWords and keeps the last word it returns.
 */
#include "app/help/versions.h"

#include "app/Unit1Messages.h"
#include "platform/fileio.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool isSeparator(QChar c)
{
    // Every code unit up to the space counts, so tabs and the CR and LF that readLine keeps also
    // end a word.
    return c.unicode() <= ' ';
}

} // namespace

QStringList SplitWords(const QString &Line)
{
    QStringList words;
    qsizetype i = 0;
    const qsizetype n = Line.size();
    while (i < n) {
        while (i < n && isSeparator(Line[i]))
            ++i;
        if (i >= n)
            break;
        QString word;
        if (Line[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (Line[i] == QLatin1Char('"')) {
                    // A doubled quote inside a quoted word adds one quote: "a""b" gives a"b.
                    if (i + 1 < n && Line[i + 1] == QLatin1Char('"')) {
                        word += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // A quote that is never closed takes the rest of the line into the word.
                word += Line[i++];
            }
        } else {
            while (i < n && !isSeparator(Line[i]))
                word += Line[i++];
        }
        // An empty pair of quotes still adds an empty word.
        words.append(word);
    }
    return words;
}

QString ZelwinToolsVersion(const QString &ToolFolder, const QString &NoFolderText)
{
    if (ToolFolder.isEmpty())
        return NoFolderText;
    const QString dizPath = ToolFolder + QStringLiteral("zelwin.diz");
    if (!QFileInfo::exists(dizPath))
        return ResStr(Unit1::rsWhereIs) + QStringLiteral(" zelwin.diz?");
    // The tool folder is the user's choice: what lies there may be a FIFO or a device.
    QFile diz;
    QString reason;
    // When the file cannot be opened, the version shows as empty.
    if (!OpenRegularFile(diz, dizPath, 1024 * 1024, &reason))
        return QString();
    QString firstLine = QString::fromUtf8(diz.readLine());
    // A UTF-8 byte order mark decodes to U+FEFF; removing it keeps it out of the first word.
    if (firstLine.startsWith(QChar(0xFEFF)))
        firstLine.remove(0, 1);
    const QStringList words = SplitWords(firstLine);
    return words.isEmpty() ? QString() : words.last();
}

QString DevelopmentEnvironment()
{
#if defined(__clang__)
    const QString compiler = QStringLiteral("Clang " __clang_version__);
#elif defined(__GNUC__)
    const QString compiler = QStringLiteral("GCC " __VERSION__);
#else
    // With another compiler the text ends in "Qt <version>, " and nothing after it.
    const QString compiler;
#endif
    return QStringLiteral("Qt " QT_VERSION_STR ", ") + compiler;
}

QString VersionLink(const QString &Url, const QString &Name)
{
    // Only the address is escaped; Name goes in as HTML, so an entity such as &nbsp; in it is
    // kept.
    return QStringLiteral("<a href=\"%1\"><u>%2</u></a>").arg(Url.toHtmlEscaped(), Name);
}
