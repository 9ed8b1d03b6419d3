/*
 * Screens touches before the base pan sees them: touchBegan notes the start, touchMoved compares
 * each move with it, and reset clears it for the next touch.
 */
#include "Common/LCPanGestureRecognizer.h"

#include "Common/AppState.h"
#include "platform/views/View.h"

namespace {

const double lateDragSeconds = 0.3;

}  // namespace

QPointF LCPanGestureRecognizer::beganLocationInView(const View *view) const
{
    if (!view || !view->window())
        return m_beganWindowPos;
    return view->mapFrom(view->window(), m_beganWindowPos);
}

void LCPanGestureRecognizer::touchBegan(const Touch &touch)
{
    m_beganWindowPos = touch.windowPos;
    m_beganTime = touch.timestamp;
    PanGesture::touchBegan(touch);
}

void LCPanGestureRecognizer::touchMoved(const Touch &touch)
{
    // Only a drag still in the Possible state can be late; one already recognised may last as long
    // as it likes.
    const bool late = state() == State::Possible && touch.timestamp - m_beganTime > lateDragSeconds;
    if (late || AppState::shared()->isAnima) {
        cancel();
        return;
    }
    PanGesture::touchMoved(touch);
}

void LCPanGestureRecognizer::reset()
{
    m_beganWindowPos = {};
    m_beganTime = 0;
    PanGesture::reset();
}
