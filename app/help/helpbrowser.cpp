#include "app/help/helpbrowser.h"

#include "app/MyMessage.h"
#include "platform/zelwinresources.h"

#include <QCoreApplication>
#include <QFile>

namespace {

const QString ResScheme = QStringLiteral("res");

// The resource name of a built-in page of this program, or "" for any other address.
QString BuiltInPage(const QUrl &url)
{
    if (url.scheme() != ResScheme)
        return QString();
    const QString path = url.path();
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || path.left(slash) != QCoreApplication::applicationFilePath())
        return QString();
    return path.mid(slash + 1);
}

} // namespace

THelpBrowser::THelpBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    // The pages bring their own colours (help/STYLE); the viewer takes them whatever the skin,
    // so that what a page does not colour itself, such as the bullets of its lists, shows.
    setStyleSheet(QStringLiteral("THelpBrowser { color: #000000; background-color: #FFFFDD; }"));
}

QUrl THelpBrowser::PageUrl(const QString &Name)
{
    QUrl url;
    url.setScheme(ResScheme);
    // An empty host, not none: the address reads "res://" followed by the program's path.
    url.setHost(QLatin1String(""));
    url.setPath(QCoreApplication::applicationFilePath() + QLatin1Char('/') + Name);
    return url;
}

QVariant THelpBrowser::loadResource(int type, const QUrl &name)
{
    const QUrl url = source().resolved(name);
    const QString page = BuiltInPage(url);
    if (page.isEmpty())
        return QTextBrowser::loadResource(type, name);
    const QString translated = ZelwinResourcePath(QStringLiteral("help/") + m_language + QLatin1Char('/') + page);
    QFile file(!m_language.isEmpty() && QFile::exists(translated) ? translated
                                                                   : ZelwinResourcePath(QStringLiteral("help/") + page));
    if (!file.open(QIODevice::ReadOnly))
        return QVariant();
    const QByteArray bytes = file.readAll();
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
        return QString::fromUtf8(bytes);
    return bytes;
}

void THelpBrowser::SetLanguage(const QString &Language)
{
    if (Language == m_language)
        return;
    m_language = Language;
    // The same address again: the history stays as it is.
    if (!source().isEmpty())
        reload();
}

void THelpBrowser::doSetSource(const QUrl &name, QTextDocument::ResourceType type)
{
    const QUrl url = source().resolved(name);
    bool cancel = false;
    emit BeforeNavigate2(url, cancel);
    if (cancel)
        return;
    if (url.scheme() != ResScheme) {
        ShellOpenOrSay(window(), url);
        return;
    }
    QTextBrowser::doSetSource(url, type);
}
