/*
 * Judges a touch against its starting point on each move and at its end, until it succeeds or
 * fails. The movement is split into a part along the wanted direction and a part across it, so one
 * test serves all four directions.
 */
#include "platform/views/SwipeGesture.h"

#include <QLineF>
#include <QtMath>

namespace {

constexpr qreal kSwipeDistance = 50;
constexpr double kSwipeSeconds = 0.5;
constexpr qreal kSwipeHysteresis = 10;
// About 0.577, so 50 points along allow nearly 29 across.
const qreal kSwipeSlope = qTan(qDegreesToRadians(30.0));

// `moved` as its part along `direction` and its part across it.
QPointF alongAndAcross(const QPointF &moved, SwipeGesture::Direction direction)
{
    using Direction = SwipeGesture::Direction;
    switch (direction) {
    case Direction::Right:
        return {moved.x(), moved.y()};
    case Direction::Left:
        return {-moved.x(), moved.y()};
    case Direction::Up:
        return {-moved.y(), moved.x()};
    case Direction::Down:
        break;
    }
    // Down, where y grows.
    return {moved.y(), moved.x()};
}

}  // namespace

SwipeGesture::SwipeGesture(Action action) : GestureRecognizer(std::move(action)) {}

void SwipeGesture::touchBegan(const Touch &touch) { m_start = touch; }

void SwipeGesture::touchMoved(const Touch &touch) { follow(touch); }

void SwipeGesture::touchEnded(const Touch &touch) { follow(touch); }

void SwipeGesture::follow(const Touch &touch)
{
    if (state() != State::Possible)
        return;
    if (touch.timestamp - m_start.timestamp > kSwipeSeconds)
        return setState(State::Failed);
    const QPointF moved = touch.windowPos - m_start.windowPos;
    const QPointF parts = alongAndAcross(moved, m_direction);
    const bool onCourse = parts.x() > 0 && qAbs(parts.y()) <= parts.x() * kSwipeSlope;
    // Off course fails only beyond 10 points, so a small wobble at the start is forgiven. A move
    // of (60, 40) to the right allows 34.6 across and therefore fails.
    if (onCourse && parts.x() >= kSwipeDistance)
        setState(State::Ended);
    else if (!onCourse && QLineF(QPointF(), moved).length() > kSwipeHysteresis)
        setState(State::Failed);
}
