/*
 * Tells a tap from a drag by the straight distance, in window coordinates, between the touch and
 * its starting point.
 */
#include "platform/views/TapGesture.h"

#include <QLineF>

namespace {
constexpr qreal kTapAllowableMovement = 10;
}

TapGesture::TapGesture(Action action) : GestureRecognizer(std::move(action)) {}

void TapGesture::touchBegan(const Touch &touch) { m_start = touch.windowPos; }

void TapGesture::touchMoved(const Touch &touch)
{
    if (QLineF(m_start, touch.windowPos).length() > kTapAllowableMovement)
        setState(State::Failed);
}

void TapGesture::touchEnded(const Touch &touch)
{
    // Checked again, as the final point may differ from the last move.
    if (QLineF(m_start, touch.windowPos).length() > kTapAllowableMovement)
        setState(State::Failed);
    else
        setState(State::Ended);
}
