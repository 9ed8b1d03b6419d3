/*
 * Turns one touch into a drag: the touch-down point gives the translation, and a short list of
 * recent touches gives the velocity. Both are kept in window coordinates and converted to the
 * asked view on each call.
 */
#include "platform/views/PanGesture.h"

#include <QLineF>

namespace {
constexpr qreal kHysteresis = 10;
// Velocity is measured over the moves of the last tenth of a second.
constexpr double kVelocityWindow = 0.1;
}  // namespace

PanGesture::PanGesture(Action action) : GestureRecognizer(std::move(action)) {}

QPointF PanGesture::translationInView(const View *view) const
{
    return lastTouch().locationInView(view) - Touch{m_origin}.locationInView(view);
}

void PanGesture::setTranslation(const QPointF &translation, const View *view)
{
    // Moves the origin rather than storing an offset, so translationInView returns the given value
    // now and counts on from there.
    const QPointF origin = lastTouch().locationInView(view) - translation;
    m_origin = view ? view->convertPoint(origin, nullptr) : origin;
}

QPointF PanGesture::velocityInView(const View *view) const
{
    if (m_samples.size() < 2)
        return {};
    const Touch &last = m_samples.last();
    const Touch &first = m_samples.first();
    const double dt = last.timestamp - first.timestamp;
    if (dt <= 0)
        return {};
    return (last.locationInView(view) - first.locationInView(view)) / dt;
}

void PanGesture::sample(const Touch &touch)
{
    m_samples.append(touch);
    // Keeps one sample at least a window old as the base. With samples at 0, 0.05, 0.12 and 0.16
    // s, the first is dropped and the velocity spans 0.11 s.
    while (m_samples.size() > 2 && touch.timestamp - m_samples.at(1).timestamp >= kVelocityWindow)
        m_samples.removeFirst();
}

void PanGesture::touchBegan(const Touch &touch)
{
    m_origin = touch.windowPos;
    m_samples = {touch};
}

void PanGesture::touchMoved(const Touch &touch)
{
    sample(touch);
    if (state() == State::Possible) {
        // The origin stays put, so the translation at Began already includes these first points.
        if (QLineF(m_origin, touch.windowPos).length() >= kHysteresis)
            setState(State::Began);
    } else {
        setState(State::Changed);
    }
}

void PanGesture::touchEnded(const Touch &touch)
{
    // A lift at the last sampled point adds no sample, which would lengthen the time span and
    // lower the velocity.
    if (touch.windowPos != m_samples.last().windowPos)
        sample(touch);
    setState(State::Ended);
}

void PanGesture::reset()
{
    m_origin = {};
    m_samples.clear();
}
