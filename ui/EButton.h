#pragma once
#include "platform/views/Button.h"

// A button whose picture sits in a fixed area, 40 x 48 points from 20 below
// its top, centred across. It never shows a pressed look, and only its upper
// half takes touches: one on the lower half goes to what lies behind it.
class EButton : public Button {
    Q_OBJECT
public:
    using Button::Button;

    // Where the picture goes within a content rectangle.
    static QRectF imageRectForContentRect(const QRectF &contentRect);
    bool pointInside(const QPointF &point) const override;

protected:
    // The background, the picture in its fixed area and the title centred,
    // all of the state the button has when it is not pressed.
    void draw(QPainter &painter) override;
};
