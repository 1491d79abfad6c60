#pragma once

// The find-and-replace window of the translations: what to find, what to put instead, the
// matching rules and where. It only collects the request; the main window replaces.

#include "editor/translationreplace.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TReplaceDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TReplaceDialog(QWidget *Parent);

    TReplaceOptions Options() const;
    bool InSelection() const;
    // Captions in the interface language.
    void Retitle();

signals:
    void ReplaceAll();

private:
    QLabel *m_findCaption;
    QLineEdit *m_find;
    QLabel *m_replaceCaption;
    QLineEdit *m_replace;
    QCheckBox *m_case;
    QCheckBox *m_words;
    QCheckBox *m_regex;
    QRadioButton *m_selection;
    QRadioButton *m_wholeFile;
    QPushButton *m_replaceAll;
    QPushButton *m_close;
};
