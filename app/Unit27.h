#pragma once

#include "ui_TForm27.h"

#include <QDialog>
#include <QUrl>

// The error report window: the error text and its call stack, with buttons that copy the
// report for the author. It is not modal, each reported error opens its own, and it frees
// itself when closed.
class TForm27 : public QDialog, public Ui_TForm27
{
    Q_OBJECT

public:
    explicit TForm27(QWidget *Owner);

    // What both copy buttons put on the clipboard.
    QString ReportText() const;

    void sBitBtn1Click();
    void sBitBtn3Click();
    void sBitBtn2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_placed = false;
};

// The owner's caption, then each label with its text, parts separated by an empty line
// (CR LF line ends throughout).
QString ErrorReportText(const QString &Caption, const QString &MessageLabel, const QString &Message,
                        const QString &StackLabel, const QString &Stack);

// The mail link to Address: the subject and a greeting that asks to paste the report.
QUrl ErrorReportMailLink(const QString &Address);
