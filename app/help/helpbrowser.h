#pragma once

#include <QTextBrowser>
#include <QUrl>

// The help viewer. It shows the program's built-in pages, addressed as
// "res://<program path>/<NAME>" and answered from the Zelwin resources (help/<NAME>); pages
// link to each other by bare names. Every navigation is first offered to BeforeNavigate2,
// which may cancel it; a followed link that is no built-in page (a mail link) is handed to the
// desktop, and the viewer keeps its page. A page is shown in the interface's language where
// the resources hold it in that language (help/<language>/<NAME>), else in the native one.
class THelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit THelpBrowser(QWidget *parent = nullptr);

    // The address of a built-in page of the running program.
    static QUrl PageUrl(const QString &Name);

    // The language code of the interface ("en"); the page shown is shown again in it.
    void SetLanguage(const QString &Language);

    QVariant loadResource(int type, const QUrl &name) override;

signals:
    void BeforeNavigate2(const QUrl &URL, bool &Cancel);

protected:
    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override;

private:
    QString m_language;
};
