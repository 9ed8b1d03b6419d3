#pragma once
#include "platform/views/Label.h"

// The small red round badge with white text (the tab bar's unread dot).
class WPNumberLab : public Label {
    Q_OBJECT
public:
    explicit WPNumberLab(const QRectF &frame = {}, QWidget *parent = nullptr);
};
