#pragma once

#include "ui_TAddressFrame.h"

#include <QFrame>

// The postal address part of the main form: a frame with a form of its own.
class TAddressFrame : public QFrame
{
    Q_OBJECT

public:
    explicit TAddressFrame(QWidget *parent = nullptr);

private:
    Ui::TAddressFrame ui;
};
