#pragma once
#include "platform/views/Touch.h"

#include <QList>
#include <QObject>
#include <QPointer>

class GestureRecognizer;
class QMouseEvent;
class QWidget;
class View;

// Turns the mouse, in the windows made of views, into one touch: a press
// goes to the view that hitTest finds under it, the rest of the touch
// follows it there, and the gesture recognisers of that view and its
// superviews see it first. A plain Qt widget inside the touched view (a
// text input's editor) gets the mouse events themselves. An
// application-wide event filter, made with the first view.
class TouchTracker : public QObject {
public:
    static TouchTracker &instance();

    // The recognisers seeing the current touch.
    QList<GestureRecognizer *> participants() const;
    // A recogniser took the touch: the touched view's touch is cancelled
    // and it sees no more of it.
    void cancelTouchesInTarget();
    // A recogniser failed: the ones waiting for it may go on.
    void recognizerFailed();
    // Whether a touch landing on `touched` would reach `recognizer`: it is
    // enabled, the views between leave the touch to it and it takes it.
    bool wouldReach(GestureRecognizer &recognizer, View &touched);
    // A tap at `windowPos` of `window`, as a press and a release there
    // without moving.
    void tap(View *window, const QPointF &windowPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TouchTracker();
    void begin(View *window, const Touch &touch);
    void move(const Touch &touch);
    void end(const Touch &touch);
    void cancel(const Touch &touch);
    // What becomes of the mouse event itself: true when it is not to reach `receiver`.
    bool route(QWidget *receiver, QMouseEvent *event);
    void forward(QMouseEvent *event);
    bool isRepeat(const QMouseEvent *event);

    QPointer<View> m_view;
    QPointer<QWidget> m_widget;
    QList<QPointer<GestureRecognizer>> m_recognizers;
    Touch m_touch;
    bool m_active = false;
    bool m_cancelled = false;
    bool m_forwarding = false;
    bool m_lastResult = false;
    struct EventKey {
        int type = 0;
        quint64 timestamp = 0;
        QPointF globalPos;
    } m_lastEvent;
};
