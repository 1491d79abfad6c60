/*
 * Builds the Replace dialog: find and replace fields, case, whole-word and regular-expression
 * options, a choice between the whole file and the selection, and the Replace All and Close
 * buttons. Options gathers the fields into a TReplaceOptions, InSelection tells where to replace,
 * and Retitle sets every visible text from the resource strings; calling it again reads them anew.
 */
#include "editor/replacedialog.h"

#include "Unit1.rs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TReplaceDialog::TReplaceDialog(QWidget *Parent)
    : QDialog(Parent),
      m_findCaption(new QLabel(this)),
      m_find(new QLineEdit(this)),
      m_replaceCaption(new QLabel(this)),
      m_replace(new QLineEdit(this)),
      m_case(new QCheckBox(this)),
      m_words(new QCheckBox(this)),
      m_regex(new QCheckBox(this)),
      m_selection(new QRadioButton(this)),
      m_wholeFile(new QRadioButton(this)),
      m_replaceAll(new QPushButton(this)),
      m_close(new QPushButton(this))
{
    // The object names let the dialog and its fields be found by name, for example through
    // findChild.
    setObjectName(QStringLiteral("replaceDialog"));
    m_find->setObjectName(QStringLiteral("replaceFind"));
    m_replace->setObjectName(QStringLiteral("replaceWith"));
    m_case->setObjectName(QStringLiteral("replaceCase"));
    m_words->setObjectName(QStringLiteral("replaceWords"));
    m_regex->setObjectName(QStringLiteral("replaceRegex"));
    m_selection->setObjectName(QStringLiteral("replaceInSelection"));
    m_replaceAll->setObjectName(QStringLiteral("replaceAll"));
    // The buddies pass a caption's mnemonic to its field.
    m_findCaption->setBuddy(m_find);
    m_replaceCaption->setBuddy(m_replace);
    // Whole file is checked at the start; both radio buttons are children of this dialog, so
    // checking one clears the other.
    m_wholeFile->setChecked(true);

    auto *fields = new QFormLayout;
    fields->addRow(m_findCaption, m_find);
    fields->addRow(m_replaceCaption, m_replace);
    auto *where = new QHBoxLayout;
    where->addWidget(m_wholeFile);
    where->addWidget(m_selection);
    where->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_replaceAll);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_case);
    layout->addWidget(m_words);
    layout->addWidget(m_regex);
    layout->addLayout(where);
    layout->addLayout(buttons);

    // As the default button, Replace All is the one that Return in a field presses.
    m_replaceAll->setDefault(true);
    connect(m_replaceAll, &QPushButton::clicked, this, &TReplaceDialog::ReplaceAll);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    // The texts are set last, once every widget exists.
    Retitle();
}

TReplaceOptions TReplaceDialog::Options() const
{
    // The values follow the order of TReplaceOptions' members: find, replace, case, whole words,
    // regular expression.
    return {m_find->text(), m_replace->text(), m_case->isChecked(), m_words->isChecked(), m_regex->isChecked()};
}

bool TReplaceDialog::InSelection() const
{
    return m_selection->isChecked();
}

void TReplaceDialog::Retitle()
{
    setWindowTitle(ResStr(Unit1::rsReplaceTitle));
    m_findCaption->setText(ResStr(Unit1::rsReplaceFind));
    m_replaceCaption->setText(ResStr(Unit1::rsReplaceWith));
    m_case->setText(ResStr(Unit1::rsReplaceCase));
    m_words->setText(ResStr(Unit1::rsReplaceWords));
    m_regex->setText(ResStr(Unit1::rsReplaceRegex));
    m_wholeFile->setText(ResStr(Unit1::rsReplaceWholeFile));
    m_selection->setText(ResStr(Unit1::rsReplaceSelection));
    m_replaceAll->setText(ResStr(Unit1::rsReplaceAll));
    m_close->setText(ResStr(Unit1::rsReplaceClose));
}
