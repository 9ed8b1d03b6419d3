/*
 * Turns a touch sequence into highlighting and stored actions, one for each event. A touch that
 * begins while the control is enabled starts tracking, and later moves and the end count only
 * while tracking lasts. Cancelling or disabling stops it without sending an action.
 */
#include "platform/views/Control.h"

#include "platform/views/GestureRecognizer.h"
#include "platform/views/ViewAccessibility.h"

#include <QEvent>

#include <algorithm>

Control::Control(const QRectF &frame, QWidget *parent) : View(frame, parent) {}

// Replaces the action set before for the event; an empty one removes it.
void Control::setAction(Action action, Event event) { m_actions[size_t(event)] = std::move(action); }

void Control::sendActions(Event event)
{
    // A copy: the action may replace itself or destroy the control.
    const Action action = m_actions[size_t(event)];
    if (action)
        action();
}

bool Control::accessibilityActivatable() const
{
    return std::any_of(m_actions.cbegin(), m_actions.cend(), [](const Action &action) { return bool(action); });
}

void Control::setSelected(bool selected)
{
    // Setting the same value again must not repaint or tell accessibility of a change.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
    QAccessible::State changed;
    // Marks which state changed, not its new value, so it is true on deselection too.
    changed.selected = true;
    ViewAccessibility::tellStateChanged(this, changed);
}

void Control::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

bool Control::allowsGestureRecognizer(const GestureRecognizer &recognizer) const
{
    // A discrete recogniser attached to another view is refused, one on this control is allowed.
    return !recognizer.isDiscrete() || recognizer.view() == this;
}

bool Control::isInside(const Touch &touch) const { return pointInside(touch.locationInView(this)); }

void Control::touchBegan(const Touch &)
{
    if (!isEnabled())
        return;
    m_tracking = true;
    setHighlighted(true);
    sendActions(Event::TouchDown);
}

void Control::touchMoved(const Touch &touch)
{
    if (m_tracking)
        setHighlighted(isInside(touch));
}

void Control::touchEnded(const Touch &touch)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    const bool inside = isInside(touch);
    // State is settled before the action runs, since the action may destroy the control.
    setHighlighted(false);
    if (inside)
        sendActions(Event::TouchUpInside);
}

void Control::touchCancelled(const Touch &)
{
    m_tracking = false;
    setHighlighted(false);
}

void Control::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled()) {
            // A touch still under way then ends without TouchUpInside, even if the control is
            // enabled again before it lifts.
            m_tracking = false;
            setHighlighted(false);
        }
        update();
    }
    View::changeEvent(event);
}
