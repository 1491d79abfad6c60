#pragma once

#include <QLineEdit>
#include <QStyle>

#include <functional>

// A line edit with a button that opens a dialog to choose a path. The change of the text is
// QLineEdit::textChanged; afterDialog lets a handler adjust a chosen path before it becomes
// the text; exited reports that the focus left the edit.
class TPathEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString initialDir READ initialDir WRITE setInitialDir)

public:
    QString initialDir() const { return m_initialDirSource ? m_initialDirSource() : m_initialDir; }
    void setInitialDir(const QString &dir) { m_initialDir = dir; }
    // Asked each time the dialog opens, in place of the fixed InitialDir.
    void setInitialDirSource(std::function<QString()> source) { m_initialDirSource = std::move(source); }

    // Opens the dialog as the button does.
    void openDialog();

signals:
    void afterDialog(QString &name);
    void exited();

protected:
    TPathEdit(QWidget *parent, QStyle::StandardPixmap buttonIcon);
    void focusOutEvent(QFocusEvent *event) override;
    // Where the dialog starts: the folder the text names if it exists, else InitialDir.
    QString startFolder(const QString &folderOfText) const;
    // Shows the dialog; the chosen path, or an empty text when cancelled.
    virtual QString choose() = 0;

private:
    QString m_initialDir;
    std::function<QString()> m_initialDirSource;
};

// Chooses a folder.
class TDirectoryEdit : public TPathEdit
{
    Q_OBJECT

public:
    explicit TDirectoryEdit(QWidget *parent = nullptr);

protected:
    QString choose() override;
};

// Chooses an existing file; Filter holds Qt name filters separated by ";;".
class TFilenameEdit : public TPathEdit
{
    Q_OBJECT
    Q_PROPERTY(QString filter READ filter WRITE setFilter)

public:
    explicit TFilenameEdit(QWidget *parent = nullptr);

    QString filter() const { return m_filter; }
    void setFilter(const QString &filter) { m_filter = filter; }

protected:
    QString choose() override;

private:
    QString m_filter;
};
