#pragma once

#include "ui_TForm2.h"

#include "app/MyMessage.h"

#include <QDialog>
#include <QFont>
#include <QRect>

// The modal message window. Mess creates one for each message and frees it afterwards.
class TForm2 : public QDialog, public Ui_TForm2
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *Owner);

    QString sText;
    QString sCaption;
    MessButtons ButtonsFlag = mbOk;

    // Lays the window out for sText, sCaption and ButtonsFlag; runs each time the window is shown.
    void FormShow();
    // The result codes of the buttons, sButton1..sButton3.
    int ButtonResult(const QPushButton *button) const;
    // Captions of the visible buttons as they read (without the mnemonic mark), left to right.
    QStringList VisibleButtonCaptions() const;
    // What the window can answer: the visible buttons' results and 2 for its close button.
    QList<int> PossibleResults() const;

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The caption and the button captions for sCaption and ButtonsFlag.
    void setCaptions();
    void placeButtons();
    void focusFirstButton();
    void setButton(QPushButton *button, bool visible, int result, const QString &caption);
};

// Measures Text as drawn with Font into StartRect with the given text flags (word break
// included by the caller); returns a rectangle at (0, 0) with the size of the text.
QRect GetTextBounds(const QString &Text, const QFont &Font, const QRect &StartRect, int Flags);

// The message text as it is measured: "<br>" as a line break, every tag removed, escaped
// characters as they are shown.
QString MessagePlainText(const QString &Text);

// The message text as the label shows it: the text with its markup, where CR LF, LF and CR
// are line breaks too.
QString MessageRichText(const QString &Text);
