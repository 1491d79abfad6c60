/*
 * Sets up a dialog that deletes itself when closed and shows four rows, each a rich-text name
 * label beside a version label. The constructor builds the form, makes button 1 finish the dialog
 * with result 1, and sends every activated name link to the desktop browser. Callers fill the rows
 * through SetRow, and releasing Escape closes the dialog.
 */
#include "app/Unit12.h"

#include "app/MyMessage.h"
#include "platform/forms.h"

#include <QKeyEvent>
#include <QUrl>

TForm12::TForm12(QWidget *Owner)
    : QDialog(Owner)
{
    InitInheritedComponent(this, &staticMetaObject, [this] { setupUi(this); });
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(sButton1, &QPushButton::clicked, this, [this] { done(1); });
    // The links lead outside the program, into the desktop's browser.
    for (int row = 1; row <= 4; ++row)
        connect(nameLabel(row), &QLabel::linkActivated, this, [this](const QString &link) { ShellOpenOrSay(this, QUrl(link)); });
}

QLabel *TForm12::nameLabel(int row) const
{
    QLabel *const labels[] = {sHTMLLabel1, sHTMLLabel2, sHTMLLabel3, sHTMLLabel4};
    // Row runs from 1 to 4 and maps to index 0 to 3, so row 4 gives sHTMLLabel4; a row outside
    // that range is not checked here.
    return labels[row - 1];
}

QLabel *TForm12::versionLabel(int row) const
{
    QLabel *const labels[] = {sLabel1, sLabel2, sLabel3, sLabel4};
    return labels[row - 1];
}

void TForm12::SetRow(int Row, const QString &Name, const QString &Version)
{
    nameLabel(Row)->setText(Name);
    versionLabel(Row)->setText(Version);
}

void TForm12::keyReleaseEvent(QKeyEvent *event)
{
    FormKeyUp(event->key());
    QDialog::keyReleaseEvent(event);
}

void TForm12::FormKeyUp(int Key)
{
    if (Key == Qt::Key_Escape)
        close();
}
