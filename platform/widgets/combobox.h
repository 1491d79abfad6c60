#pragma once

#include <QComboBox>

// A drop-down list that tells when its list is about to open, before it shows.
class TComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TComboBox(QWidget *parent = nullptr);

    void showPopup() override;

signals:
    void DropDown();
};
