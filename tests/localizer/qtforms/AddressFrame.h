#pragma once

#include "ui_addressframe.h"

#include <QFrame>

// A frame with a form of its own, built the ordinary way and placed on another form in
// Designer as a promoted widget.
class AddressFrame : public QFrame
{
    Q_OBJECT

public:
    explicit AddressFrame(QWidget *parent = nullptr)
        : QFrame(parent)
    {
        ui.setupUi(this);
    }

    Ui::AddressFrame ui;
};
