#include "platform/views/TouchTracker.h"

#include "platform/views/Button.h"
#include "platform/views/View.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool isControl(const QWidget *widget)
{
    return qobject_cast<const Button *>(widget) || qobject_cast<const QAbstractButton *>(widget)
        || qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget);
}

bool isShownView(const View *view) { return view->isVisible() && view->isUserInteractionEnabled(); }

}  // namespace

TouchTracker &TouchTracker::instance()
{
    static TouchTracker *tracker = new TouchTracker;
    return *tracker;
}

TouchTracker::TouchTracker() { qApp->installEventFilter(this); }

QList<GestureRecognizer *> TouchTracker::participants() const
{
    QList<GestureRecognizer *> list;
    for (const auto &recognizer : m_recognizers)
        if (recognizer && recognizer->m_tracking)
            list.append(recognizer);
    return list;
}

void TouchTracker::cancelTouchesInTarget()
{
    if (m_swallow)
        return;
    m_swallow = true;
    if (!m_target)
        return;
    const QPointF far(-100000, -100000);
    QMouseEvent release(QEvent::MouseButtonRelease, far, m_target->mapToGlobal(far), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    m_sendingCancel = true;
    QCoreApplication::sendEvent(m_target, &release);
    m_sendingCancel = false;
}

void TouchTracker::recognizerFailed()
{
    for (GestureRecognizer *recognizer : participants())
        recognizer->dependencyResolved();
}

bool TouchTracker::isRepeat(const QMouseEvent *event)
{
    const EventKey key{int(event->type()), event->timestamp(), event->globalPosition()};
    const bool same = key.type == m_lastEvent.type && key.timestamp == m_lastEvent.timestamp
        && key.globalPos == m_lastEvent.globalPos;
    m_lastEvent = key;
    return same;
}

void TouchTracker::begin(QWidget *target, const GestureRecognizer::Touch &touch)
{
    m_target = target;
    m_recognizers.clear();
    m_swallow = false;
    m_active = true;
    bool underControl = false;
    for (QWidget *widget = target; widget; widget = widget->parentWidget()) {
        if (auto *view = qobject_cast<View *>(widget); view && isShownView(view)) {
            for (GestureRecognizer *recognizer : view->gestureRecognizers()) {
                if (!recognizer->isEnabled() || (recognizer->isDiscrete() && underControl))
                    continue;
                m_recognizers.append(recognizer);
            }
        }
        underControl = underControl || isControl(widget);
    }
    for (const auto &recognizer : m_recognizers)
        recognizer->m_tracking = true;
    for (GestureRecognizer *recognizer : participants()) {
        recognizer->m_last = touch;
        recognizer->touchBegan(touch);
    }
}

void TouchTracker::end(const GestureRecognizer::Touch &touch)
{
    for (GestureRecognizer *recognizer : participants()) {
        if (recognizer->isActive()) {
            recognizer->m_last = touch;
            recognizer->touchEnded(touch);
        }
    }
    for (GestureRecognizer *recognizer : participants())
        if (recognizer->state() == GestureRecognizer::State::Possible && !recognizer->m_pendingBegin)
            recognizer->setState(GestureRecognizer::State::Failed);
    for (GestureRecognizer *recognizer : participants())
        recognizer->finishTouch();
    m_recognizers.clear();
    m_active = false;
    m_target = nullptr;
}

bool TouchTracker::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (m_sendingCancel
        || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (!widget || (type != QEvent::MouseMove && mouse->button() != Qt::LeftButton))
        return false;
    if (isRepeat(mouse))
        return m_active && m_swallow;

    GestureRecognizer::Touch touch{mouse->scenePosition(), double(mouse->timestamp()) / 1000.0};
    switch (type) {
    case QEvent::MouseButtonPress:
        if (m_active) {
            for (GestureRecognizer *recognizer : participants())
                if (recognizer->isActive())
                    recognizer->touchCancelled(touch);
            end(touch);
        }
        begin(widget, touch);
        return m_swallow;
    case QEvent::MouseMove:
        if (!m_active || !(mouse->buttons() & Qt::LeftButton))
            return false;
        for (GestureRecognizer *recognizer : participants()) {
            if (recognizer->isActive()) {
                recognizer->m_last = touch;
                recognizer->touchMoved(touch);
            }
        }
        return m_swallow;
    default: {
        if (!m_active)
            return false;
        const bool swallow = m_swallow;
        end(touch);
        return swallow;
    }
    }
}
