#pragma once

#include <QString>

class QWidget;

// Result codes of the message window.
enum MessResult { mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// Button sets of the message window.
enum MessButtons { mbOk = 0, mbOkCancel = 1, mbYesNoCancel = 3, mbYesNo = 4 };

// The caption of a message that asks nothing but to be read.
inline const QString MessageCaption = QStringLiteral("Сообщение");

// Shows Text in the modal message window owned by Owner and returns the button's result.
int Mess(QWidget *Owner, const QString &Text, const QString &Caption, MessButtons Buttons);

// Text to show as it is, for example a program's console output: characters that would be
// markup are escaped; line breaks stay line breaks.
QString PlainTextMessage(const QString &Text);

class QUrl;

// Opens Url with the desktop (browser, file manager, mail program); when nothing can open
// it, says so in the message window instead of failing silently. False when it failed.
bool ShellOpenOrSay(QWidget *Owner, const QUrl &Url);
