/*
 * Main window that connects the menu actions of its Designer form to slots for opening order
 * files, showing the options dialog, showing the about box and closing. The message texts are
 * static functions, so they can be built without a window, and messages() gathers them as
 * name=text lines.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "optionsdialog.h"

#include <QFileDialog>
#include <QMessageBox>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>())
{
    ui->setupUi(this);
    ui->actionOpen->setShortcut(QKeySequence::Open);
    ui->actionQuit->setShortcut(QKeySequence::Quit);
    connect(ui->actionOpen, &QAction::triggered, this, &MainWindow::openFiles);
    connect(ui->actionOptions, &QAction::triggered, this, &MainWindow::showOptions);
    connect(ui->actionAbout, &QAction::triggered, this, &MainWindow::showAbout);
    connect(ui->actionQuit, &QAction::triggered, this, &QWidget::close);
    statusBar()->showMessage(tr("Ready"));
}

MainWindow::~MainWindow() = default;

QString MainWindow::filesOpenedMessage(int count)
{
    // Passing count as %n lets the translation pick a plural form, so 1 and 3 files can get
    // different wording.
    return tr("%n order file(s) opened", nullptr, count);
}

QString MainWindow::aboutTitle()
{
    return tr("About Qt Demo");
}

QString MainWindow::aboutText()
{
    return tr("Qt Demo keeps the orders of a small shop.");
}

QStringList MainWindow::messages()
{
    return {QStringLiteral("filesOpened=") + filesOpenedMessage(3), QStringLiteral("aboutTitle=") + aboutTitle(),
            QStringLiteral("aboutText=") + aboutText()};
}

void MainWindow::openFiles()
{
    const QStringList files = QFileDialog::getOpenFileNames(this, tr("Open order files"));
    // Cancelling the dialog returns an empty list, so the status line keeps its previous message.
    if (!files.isEmpty())
        statusBar()->showMessage(filesOpenedMessage(int(files.size())));
}

void MainWindow::showOptions()
{
    OptionsDialog dialog(this);
    dialog.exec();
}

void MainWindow::showAbout()
{
    QMessageBox::about(this, aboutTitle(), aboutText());
}
