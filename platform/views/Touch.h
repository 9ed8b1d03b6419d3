#pragma once
#include <QPointF>

class View;

// One touch point, as views and gesture recognisers see it.
struct Touch {
    QPointF windowPos;     // in the window's coordinates
    double timestamp = 0;  // seconds

    // Where the touch is in `view`'s coordinates (nullptr: the window's),
    // through the transforms of the views between.
    QPointF locationInView(const View *view) const;
};
