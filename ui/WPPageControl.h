#pragma once
#include "platform/views/PageControl.h"

// The dots of the banner, the title cycle and the emoji pages: blue for the
// current page, grey for the others.
class WPPageControl : public PageControl {
    Q_OBJECT
public:
    explicit WPPageControl(const QRectF &frame = {}, QWidget *parent = nullptr);
};
