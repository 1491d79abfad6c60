/*
 * Runs the demo main window. The constructor builds the form, places two status panels and
 * connects the buttons, menu actions and color combo to handlers. Each handler except the color
 * choice reports through showMessage, an information box captioned with the window title. The
 * color choice writes into a status panel.
 */
#include "MainForm.h"

#include "DialogUnit.rs.h"
#include "MainUnit.rs.h"
#include "SettingsDialog.h"

#include "platform/forms.h"
#include "platform/zelwinresources.h"

#include <QMessageBox>

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    InitInheritedComponent(this, &staticMetaObject, [this] { ui.setupUi(this); });
    // The panels are the status line's labels; uic creates them, the window places them.
    ui.StatusBar1->addWidget(ui.pnlState, 1);
    // The state panel has stretch 1 and takes the spare width, while the color panel keeps its own
    // size.
    ui.StatusBar1->addWidget(ui.pnlColor);

    connect(ui.btnHello, &QPushButton::clicked, this, &TMainForm::btnHelloClick);
    connect(ui.btnSettings, &QPushButton::clicked, this, &TMainForm::btnSettingsClick);
    connect(ui.actSettings, &QAction::triggered, this, &TMainForm::btnSettingsClick);
    connect(ui.btnQuit, &QPushButton::clicked, this, &QWidget::close);
    connect(ui.actQuit, &QAction::triggered, this, &QWidget::close);
    connect(ui.actAbout, &QAction::triggered, this, &TMainForm::actAboutClick);
    connect(ui.cmbColor, &QComboBox::currentIndexChanged, this, &TMainForm::cmbColorChange);
}

void TMainForm::btnHelloClick()
{
    const QString name = ui.edtName->text().trimmed();
    // A name of only spaces counts as empty.
    showMessage(name.isEmpty() ? ResStr(MainUnit::rsNoName) : ResStr(MainUnit::rsHello).arg(name));
}

void TMainForm::btnSettingsClick()
{
    TSettingsDialog dialog(this);
    // The dialog is modal and lives only for this call, so any ending other than OK is reported as
    // cancelled.
    const bool applied = dialog.exec() == QDialog::Accepted;
    showMessage(ResStr(applied ? DialogUnit::rsSettingsApplied : DialogUnit::rsSettingsCancelled));
}

void TMainForm::actAboutClick()
{
    int major = 0, minor = 0, release = 0, build = 0;
    ZelwinVersion(&major, &minor, &release, &build);
    showMessage(ResStr(MainUnit::rsAbout).arg(QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build)));
}

void TMainForm::cmbColorChange(int index)
{
    // An index of -1 comes when the combo has no current item, and the panel keeps its text.
    if (index >= 0)
        ui.pnlColor->setText(ResStr(MainUnit::rsColorChosen).arg(ui.cmbColor->itemText(index)));
}

void TMainForm::showMessage(const QString &text)
{
    QMessageBox::information(this, windowTitle(), text);
}
