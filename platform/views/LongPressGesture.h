#pragma once
#include "platform/views/GestureRecognizer.h"

#include <QTimer>

// A touch held for half a second within 10 points of where it went down:
// Began then, Changed on moves, Ended when it lifts.
class LongPressGesture : public GestureRecognizer {
    Q_OBJECT
public:
    explicit LongPressGesture(Action action = {});
    void setMinimumPressDuration(double seconds);

protected:
    void touchBegan(const Touch &touch) override;
    void touchMoved(const Touch &touch) override;
    void touchEnded(const Touch &touch) override;
    void reset() override;

private:
    QTimer m_timer;
    QPointF m_start;
};
