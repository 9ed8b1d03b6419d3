/*
 * Recognises a press by racing a timer against the finger: touchBegan starts it, and Began follows
 * if it fires before the finger strays or lifts.
 */
#include "platform/views/LongPressGesture.h"

#include <QLineF>

namespace {
constexpr qreal kPressAllowableMovement = 10;
}

LongPressGesture::LongPressGesture(Action action)
    : GestureRecognizer(std::move(action)), m_timer(500, false, [this] { setState(State::Began); })
{
}

void LongPressGesture::setMinimumPressDuration(double seconds)
{
    // Seconds to whole milliseconds: 0.25 gives 250, a negative value 0.
    m_timer.setInterval(qMax(0, qRound(seconds * 1000)));
}

void LongPressGesture::touchBegan(const Touch &touch)
{
    m_start = touch.windowPos;
    m_timer.start();
}

void LongPressGesture::touchMoved(const Touch &touch)
{
    if (state() == State::Possible) {
        // Measured straight from the start, not along the path; exactly 10 points still passes.
        if (QLineF(m_start, touch.windowPos).length() > kPressAllowableMovement) {
            m_timer.stop();
            setState(State::Failed);
        }
    } else {
        // Once begun, the press may move any distance.
        setState(State::Changed);
    }
}

void LongPressGesture::touchEnded(const Touch &)
{
    m_timer.stop();
    if (state() != State::Possible)
        setState(State::Ended);
}

void LongPressGesture::reset() { m_timer.stop(); }
