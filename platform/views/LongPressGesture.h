#pragma once
#include "platform/core/Dispatch.h"
#include "platform/views/GestureRecognizer.h"

// A touch held for half a second within 10 points of where it went down:
// Began then, Changed on moves, Ended when it lifts. The half second falls
// due on the timer queue, so a held clock moves it.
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
    DispatchTimer m_timer;
    QPointF m_start;
};
