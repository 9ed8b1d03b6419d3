#pragma once
#include "platform/views/PageControl.h"

// The dots of the picture carousel: blue for the current picture, light
// grey for the others.
class CPage : public PageControl {
    Q_OBJECT
public:
    explicit CPage(const QRectF &frame = {}, QWidget *parent = nullptr);

    // Recolour the dots.
    void gengxinD() { updateDots(); }
    void updateSelf() { updateDots(); }
};
