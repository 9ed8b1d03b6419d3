#pragma once
#include "platform/views/GestureRecognizer.h"

#include <QList>

// A drag: begins once the touch has moved 10 points from where it went
// down, then reports Changed on every move and Ended when it lifts.
// Translation and velocity are in points of `view` (points per second for
// velocity), through its transforms as they are now; nullptr means the window.
class PanGesture : public GestureRecognizer {
    Q_OBJECT
public:
    explicit PanGesture(Action action = {});

    QPointF translationInView(const View *view) const;
    void setTranslation(const QPointF &translation, const View *view);
    QPointF velocityInView(const View *view) const;

protected:
    void touchBegan(const Touch &touch) override;
    void touchMoved(const Touch &touch) override;
    void touchEnded(const Touch &touch) override;
    void reset() override;

private:
    void sample(const Touch &touch);

    QPointF m_origin;
    QList<Touch> m_samples;
};
