/*
 * Turns the mouse into one touch at a time, whose state sits in shared members from the press
 * until end clears it. eventFilter catches each mouse event, maps it to window coordinates and
 * calls begin, move or end, or cancel when a press comes while a touch is still active. Gesture
 * recognisers are told before the touched view, and through cancelTouchesInTarget they can take
 * the touch from it. When a plain Qt widget lies under the press, the view's touch hooks stay
 * silent and route hands that widget mouse events instead.
 */
#include "platform/views/TouchTracker.h"

#include "platform/views/GestureRecognizer.h"
#include "platform/views/View.h"

#include <QApplication>
#include <QDateTime>
#include <QMouseEvent>

namespace {

// The plain Qt widget (not a view) inside `view` under `point`, if any.
QWidget *plainWidgetAt(View *view, const QPointF &point)
{
    // childAt gives the deepest child; if a View lies between it and `view`, the spot belongs to a
    // view that hitTest passed over, so nothing is returned.
    QWidget *child = view->childAt(point.toPoint());
    for (QWidget *w = child; w && w != view; w = w->parentWidget())
        if (qobject_cast<View *>(w))
            return nullptr;
    return child;
}

// As Qt does for a press it delivers itself.
void giveClickFocus(QWidget *widget)
{
    // An event sent with sendEvent is not spontaneous, so Qt moves no focus for it; the nearest
    // enabled ancestor that accepts click focus gets it here, up to the window.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
            w->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (w->isWindow())
            return;
    }
}

}  // namespace

TouchTracker &TouchTracker::instance()
{
    // Made on first use, which needs a running qApp, and never deleted, so no destructor runs
    // after the application object is gone.
    static TouchTracker *tracker = new TouchTracker;
    return *tracker;
}

TouchTracker::TouchTracker() { qApp->installEventFilter(this); }

QList<GestureRecognizer *> TouchTracker::participants() const
{
    // A new list each time: callers loop over it while callbacks change m_tracking or
    // m_recognizers.
    QList<GestureRecognizer *> list;
    for (const auto &recognizer : m_recognizers)
        if (recognizer && recognizer->m_tracking)
            list.append(recognizer);
    return list;
}

void TouchTracker::cancelTouchesInTarget()
{
    if (!m_active || m_cancelled)
        return;
    // Set before calling out, so a nested call stops at the check above and the target is
    // cancelled once per touch.
    m_cancelled = true;
    if (m_widget) {
        // A Qt widget knows no cancel: its press ends far outside it.
        const QPointF far(-100000, -100000);
        QMouseEvent release(QEvent::MouseButtonRelease, far, far, m_widget->mapToGlobal(far), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        // Makes eventFilter let this release through instead of taking it for the end of the
        // touch.
        m_forwarding = true;
        QCoreApplication::sendEvent(m_widget, &release);
        m_forwarding = false;
    } else if (m_view) {
        m_view->touchCancelled(m_touch);
    }
}

void TouchTracker::recognizerFailed()
{
    for (GestureRecognizer *recognizer : participants())
        recognizer->dependencyResolved();
}

bool TouchTracker::isRepeat(const QMouseEvent *event)
{
    // Qt offers an ignored mouse event to each parent in turn, and the filter sees it every time.
    // The local position differs for each receiver, so the key holds the type, the timestamp and
    // the global position.
    const EventKey key{int(event->type()), event->timestamp(), event->globalPosition()};
    const bool same = key.type == m_lastEvent.type && key.timestamp == m_lastEvent.timestamp
        && key.globalPos == m_lastEvent.globalPos;
    m_lastEvent = key;
    return same;
}

bool TouchTracker::wouldReach(GestureRecognizer &recognizer, View &touched)
{
    View *owner = recognizer.view();
    if (!recognizer.isEnabled() || !owner || !touched.isDescendantOf(owner))
        return false;
    // A touch on the owner itself asks no view, as the loop ends before its first turn.
    for (View *inside = &touched; inside != owner; inside = inside->superview())
        if (!inside->allowsGestureRecognizer(recognizer))
            return false;
    return recognizer.receivesTouchOn(touched);
}

void TouchTracker::tap(View *window, const QPointF &windowPos)
{
    // Milliseconds to seconds, as in eventFilter: 1500 becomes 1.5.
    const Touch touch{windowPos, double(QDateTime::currentMSecsSinceEpoch()) / 1000.0};
    if (m_active)
        cancel(touch);
    begin(window, touch);
    if (m_active)
        end(touch);
}

void TouchTracker::begin(View *window, const Touch &touch)
{
    m_touch = touch;
    m_recognizers.clear();
    m_cancelled = false;
    m_view = window->hitTest(touch.windowPos);
    m_widget = m_view ? plainWidgetAt(m_view, touch.locationInView(m_view)) : nullptr;
    m_active = m_view != nullptr;
    if (!m_view)
        return;
    // Recognisers are collected from the touched view outwards, so the innermost view's come first
    // in each later pass.
    for (View *owner = m_view; owner; owner = owner->superview())
        for (GestureRecognizer *recognizer : owner->gestureRecognizers())
            if (wouldReach(*recognizer, *m_view))
                m_recognizers.append(recognizer);
    // All are marked before the first touchBegan, so a callback that asks for participants() gets
    // the complete list.
    for (const auto &recognizer : m_recognizers)
        recognizer->m_tracking = true;
    for (GestureRecognizer *recognizer : participants()) {
        recognizer->m_last = touch;
        recognizer->touchBegan(touch);
    }
    if (!m_cancelled && !m_widget && m_view)
        m_view->touchBegan(touch);
}

void TouchTracker::move(const Touch &touch)
{
    m_touch = touch;
    for (GestureRecognizer *recognizer : participants()) {
        // Asked inside the loop, since the callback of an earlier recogniser may have changed this
        // one's state.
        if (recognizer->isActive()) {
            recognizer->m_last = touch;
            recognizer->touchMoved(touch);
        }
    }
    if (!m_cancelled && !m_widget && m_view)
        m_view->touchMoved(touch);
}

void TouchTracker::end(const Touch &touch)
{
    m_touch = touch;
    for (GestureRecognizer *recognizer : participants()) {
        if (recognizer->isActive()) {
            recognizer->m_last = touch;
            recognizer->touchEnded(touch);
        }
    }
    // With the touch over, a recogniser still undecided has failed, unless its begin is pending.
    // This runs after the whole touchEnded pass, so each has had its chance to recognise.
    for (GestureRecognizer *recognizer : participants())
        if (recognizer->state() == GestureRecognizer::State::Possible && !recognizer->m_pendingBegin)
            recognizer->setState(GestureRecognizer::State::Failed);
    for (GestureRecognizer *recognizer : participants())
        recognizer->finishTouch();
    // Kept apart because m_view is cleared below; the QPointer turns null if a callback deletes
    // the view.
    const QPointer<View> view = m_view;
    const bool toView = !m_cancelled && !m_widget;
    m_recognizers.clear();
    m_active = false;
    m_view = nullptr;
    m_widget = nullptr;
    // The view is told last, with the touch over: its action may start anything.
    if (toView && view)
        view->touchEnded(touch);
}

void TouchTracker::cancel(const Touch &touch)
{
    for (GestureRecognizer *recognizer : participants()) {
        recognizer->m_last = touch;
        if (recognizer->isActive())
            recognizer->touchCancelled(touch);
        if (recognizer->state() == GestureRecognizer::State::Possible)
            recognizer->setState(GestureRecognizer::State::Failed);
    }
    // Sets m_cancelled, so the end that follows only cleans up and sends the view no touchEnded.
    cancelTouchesInTarget();
    end(touch);
}

bool TouchTracker::route(QWidget *receiver, QMouseEvent *event)
{
    // With no plain widget to serve, the event is swallowed: the view has its touch through the
    // hooks.
    if (!m_active || m_cancelled || !m_widget)
        return true;
    // Qt is already delivering to the right widget. Otherwise a copy goes there, since Qt picks
    // receivers by widget geometry, without the transforms that hitTest follows.
    if (receiver == m_widget)
        return false;
    forward(event);
    return true;
}

void TouchTracker::forward(QMouseEvent *event)
{
    // The point goes through the view's own coordinates, so a transformed view still gives the
    // widget the spot under the pointer.
    const QPointF local = m_widget->mapFrom(m_view, m_touch.locationInView(m_view));
    if (event->type() == QEvent::MouseButtonPress)
        giveClickFocus(m_widget);
    QMouseEvent copy(event->type(), local, m_touch.windowPos, event->globalPosition(), event->button(),
                     event->buttons(), event->modifiers(), event->pointingDevice());
    copy.setTimestamp(event->timestamp());
    m_forwarding = true;
    QCoreApplication::sendEvent(m_widget, &copy);
    m_forwarding = false;
}

bool TouchTracker::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (m_forwarding
        || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease
            && type != QEvent::MouseButtonDblClick))
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    auto *mouse = static_cast<QMouseEvent *>(event);
    // A move carries no button of its own; its held buttons are checked below.
    if (!widget || (type != QEvent::MouseMove && mouse->button() != Qt::LeftButton))
        return false;
    auto *window = qobject_cast<View *>(widget->window());
    if (!window)
        return false;
    // The same event again, on its way to a parent of a widget that did not take it.
    if (isRepeat(mouse))
        return m_lastResult;

    const Touch touch{widget->mapTo(window, mouse->position()), double(mouse->timestamp()) / 1000.0};
    bool result = false;
    switch (type) {
    case QEvent::MouseButtonPress:
        // The release of the earlier touch never came, so that touch is called off before the
        // members are reused.
        if (m_active)
            cancel(touch);
        begin(window, touch);
        result = route(widget, mouse);
        break;
    // Neither begins nor ends a touch: it reaches a plain widget during an uncancelled touch on
    // one and is swallowed otherwise.
    case QEvent::MouseButtonDblClick:
        result = route(widget, mouse);
        break;
    case QEvent::MouseMove:
        // Hovering, with no touch or no left button held, goes on to Qt.
        if (!m_active || !(mouse->buttons() & Qt::LeftButton))
            break;
        move(touch);
        result = route(widget, mouse);
        break;
    default:
        if (!m_active)
            break;
        // Before end, which clears m_widget: the other way round, the widget would never get its
        // release.
        result = route(widget, mouse);
        end(touch);
        break;
    }
    m_lastResult = result;
    return result;
}
