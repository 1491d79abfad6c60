#pragma once

#include "ui_TTestFrame.h"

#include <QFrame>

// A frame with a form of its own; its names repeat those of the form that hosts it.
class TTestFrame : public QFrame, public Ui::TTestFrame
{
    Q_OBJECT

public:
    explicit TTestFrame(QWidget *parent = nullptr);
};

// A frame class without a form of its own: a frame through its ancestor.
class TTestFrameChild : public TTestFrame
{
    Q_OBJECT

public:
    using TTestFrame::TTestFrame;
};
