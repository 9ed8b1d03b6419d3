#pragma once
#include "platform/views/GestureRecognizer.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QMouseEvent;
class QWidget;

// Routes the mouse, as one touch, to the gesture recognisers of the touched
// view and its superviews; an application-wide event filter.
class TouchTracker : public QObject {
public:
    static TouchTracker &instance();

    // The recognisers seeing the current touch.
    QList<GestureRecognizer *> participants() const;
    // Calls off the touched widget's press and hides the rest of the touch from it.
    void cancelTouchesInTarget();
    // A recogniser failed: the ones waiting for it may go on.
    void recognizerFailed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TouchTracker();
    void begin(QWidget *target, const GestureRecognizer::Touch &touch);
    void end(const GestureRecognizer::Touch &touch);
    bool isRepeat(const QMouseEvent *event);

    QPointer<QWidget> m_target;
    QList<QPointer<GestureRecognizer>> m_recognizers;
    bool m_active = false;
    bool m_swallow = false;
    bool m_sendingCancel = false;
    struct EventKey {
        int type = 0;
        quint64 timestamp = 0;
        QPointF globalPos;
    } m_lastEvent;
};
