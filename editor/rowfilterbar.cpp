/*
 * Builds the filter bar and turns the state of its widgets into a TRowFilter. Each switch emits
 * Changed at once. Typing restarts a single-shot timer, so Changed comes only after a pause, while
 * Enter stops the timer and emits at once. Filter reads the widgets afresh on each call, and Clear
 * resets them all with a single Changed.
 */
#include "editor/rowfilterbar.h"

#include "Unit1.rs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace {

// A text typed into the filter applies after this pause: every keystroke at a million rows
// would filter the whole table again.
constexpr int TypingPauseMs = 400;

} // namespace

TRowFilterBar::TRowFilterBar(QWidget *Parent)
    : QWidget(Parent),
      m_caption(new QLabel(this)),
      m_remarks(new QCheckBox(this)),
      m_text(new QLineEdit(this)),
      m_clear(new QPushButton(this)),
      m_typing(new QTimer(this))
{
    setObjectName(QStringLiteral("rowFilterBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_caption);
    // Object names follow the order of m_states, which is the order of TRowStateFilter's bits.
    const char *const names[] = {"filterUntranslated", "filterChanged", "filterDeleted", "filterTranslated"};
    for (size_t i = 0; i < m_states.size(); ++i) {
        QCheckBox *&state = m_states[i];
        state = new QCheckBox(this);
        state->setObjectName(QLatin1String(names[i]));
        layout->addWidget(state);
        connect(state, &QCheckBox::toggled, this, &TRowFilterBar::Changed);
    }
    m_remarks->setObjectName(QStringLiteral("filterRemarks"));
    m_text->setObjectName(QStringLiteral("filterText"));
    m_clear->setObjectName(QStringLiteral("filterClear"));
    layout->addWidget(m_remarks);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_clear);
    m_text->setClearButtonEnabled(true);
    m_caption->setBuddy(m_text);
    m_typing->setSingleShot(true);
    m_typing->setInterval(TypingPauseMs);
    connect(m_remarks, &QCheckBox::toggled, this, &TRowFilterBar::Changed);
    // textEdited fires only for the user's typing, so text set from code starts no pause; each
    // keystroke restarts the timer.
    connect(m_text, &QLineEdit::textEdited, m_typing, qOverload<>(&QTimer::start));
    // Enter stops a pending pause so that the timer does not apply the same filter a second time.
    connect(m_text, &QLineEdit::returnPressed, m_typing, &QTimer::stop);
    connect(m_text, &QLineEdit::returnPressed, this, &TRowFilterBar::Changed);
    connect(m_typing, &QTimer::timeout, this, &TRowFilterBar::Changed);
    connect(m_clear, &QPushButton::clicked, this, &TRowFilterBar::Clear);
    Retitle();
}

TRowFilter TRowFilterBar::Filter() const
{
    TRowFilter filter;
    for (size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i]->isChecked())
            filter.States |= 1u << i;
    filter.Remarks = m_remarks->isChecked();
    filter.Text = m_text->text();
    return filter;
}

void TRowFilterBar::Clear()
{
    {
        const QSignalBlocker remarks(m_remarks);
        const QSignalBlocker text(m_text);
        for (QCheckBox *state : m_states) {
            const QSignalBlocker blocker(state);
            state->setChecked(false);
        }
        m_remarks->setChecked(false);
        m_text->clear();
    }
    // A pause started by typing before Clear would otherwise emit Changed again later.
    m_typing->stop();
    emit Changed();
}

void TRowFilterBar::Retitle()
{
    m_caption->setText(ResStr(Unit1::rsFilterCaption));
    // Captions in the order of m_states.
    const TResStringRec *const states[] = {&Unit1::rsFilterUntranslated, &Unit1::rsFilterChanged,
                                           &Unit1::rsFilterDeleted, &Unit1::rsFilterTranslated};
    for (size_t i = 0; i < m_states.size(); ++i)
        m_states[i]->setText(ResStr(*states[i]));
    m_remarks->setText(ResStr(Unit1::rsFilterRemarks));
    m_text->setPlaceholderText(ResStr(Unit1::rsFilterText));
    m_clear->setText(ResStr(Unit1::rsFilterClear));
}
