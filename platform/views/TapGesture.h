#pragma once
#include "platform/views/GestureRecognizer.h"

// A single tap: the touch ends within 10 points of where it went down.
// Recognised (state Ended) when the touch ends.
class TapGesture : public GestureRecognizer {
    Q_OBJECT
public:
    explicit TapGesture(Action action = {});
    bool isDiscrete() const override { return true; }

protected:
    void touchBegan(const Touch &touch) override;
    void touchMoved(const Touch &touch) override;
    void touchEnded(const Touch &touch) override;

private:
    QPointF m_start;
};
