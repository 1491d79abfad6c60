#pragma once

// The filter bar above the translation table: the states, the remark switch and the text a
// row must match. It only collects the filter; the window applies it.

#include "editor/rowfilter.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class TRowFilterBar : public QWidget
{
    Q_OBJECT

public:
    explicit TRowFilterBar(QWidget *Parent = nullptr);

    TRowFilter Filter() const;
    QLineEdit *TextEdit() const { return m_text; }
    // Captions in the interface language.
    void Retitle();

public slots:
    void Clear();

signals:
    // The filter changed: at once for a switch, Enter or a pause in typing for the text.
    void Changed();

private:
    QLabel *m_caption;
    std::array<QCheckBox *, 4> m_states; // in the order of TRowStateFilter's bits
    QCheckBox *m_remarks;
    QLineEdit *m_text;
    QPushButton *m_clear;
    QTimer *m_typing;
};
