#pragma once

#include <QMainWindow>

#include <memory>

namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The status message after opening count files.
    static QString filesOpenedMessage(int count);
    static QString aboutTitle();
    static QString aboutText();
    // Every message the window shows at run time, "name=text".
    static QStringList messages();

private slots:
    void openFiles();
    void showOptions();
    void showAbout();

private:
    std::unique_ptr<Ui::MainWindow> ui;
};
