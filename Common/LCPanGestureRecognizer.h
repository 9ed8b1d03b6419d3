#pragma once
#include "platform/views/PanGesture.h"

// The pan-back drag: remembers where and when the touch went down, and
// fails a drag that is still unrecognised 0.3 s after the touch went down,
// or any drag while the prize wheel spins.
class LCPanGestureRecognizer : public PanGesture {
    Q_OBJECT
public:
    using PanGesture::PanGesture;

    // Where the touch went down, in `view`'s coordinates.
    QPointF beganLocationInView(const View *view) const;
    double beganTime() const { return m_beganTime; }

protected:
    void touchBegan(const Touch &touch) override;
    void touchMoved(const Touch &touch) override;
    void reset() override;

private:
    QPointF m_beganWindowPos;
    double m_beganTime = 0;
};
