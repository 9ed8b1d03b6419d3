#pragma once
#include "platform/views/View.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <functional>

// The base of tap, pan, long-press and swipe recognisers. A recogniser is
// attached to a view (View::addGestureRecognizer, which owns it) and sees
// every touch that lands on that view or inside it, before the touched view
// does. The views between the touched one and the recogniser's view may
// keep a touch from it (View::allowsGestureRecognizer): controls and text
// inputs keep taps.
//
// Arbitration:
// - setShouldReceiveTouch: asked when a touch begins, with the view it
//   landed on; false keeps the whole touch from this recogniser, which
//   then neither sees it nor cancels it in the view.
// - setShouldBegin: asked when the recogniser would begin (or, for a
//   discrete one, be recognised); false makes it fail.
// - requireToFail(other): this one waits, and begins only once `other` has
//   failed; if `other` is recognised, this one fails.
// - Of the recognisers of one touch, one at a time is recognised unless a
//   setShouldRecognizeSimultaneously hook of either allows both. The first
//   to begin wins: a later one fails when it would begin, unless a hook,
//   asked then with the later one already in its new state, allows both.
// - cancelsTouchesInView (default true): once recognised, the touched
//   view's touch is cancelled (View::touchCancelled) and it sees no more
//   of it.
//
// The action runs on every state change that is not a failure: Began,
// Changed, Ended and Cancelled for pan and long press, Ended for a tap or
// a swipe.
class GestureRecognizer : public QObject {
    Q_OBJECT
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    using Action = std::function<void(GestureRecognizer &recognizer)>;
    using ShouldBegin = std::function<bool(GestureRecognizer &recognizer)>;
    using Simultaneous = std::function<bool(GestureRecognizer &recognizer, GestureRecognizer &other)>;
    using ShouldReceiveTouch = std::function<bool(GestureRecognizer &recognizer, View &touchedView)>;

    explicit GestureRecognizer(Action action = {});
    ~GestureRecognizer() override;

    View *view() const { return m_view; }
    State state() const { return m_state; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    void setAction(Action action) { m_action = std::move(action); }
    void setShouldReceiveTouch(ShouldReceiveTouch hook) { m_shouldReceiveTouch = std::move(hook); }
    void setShouldBegin(ShouldBegin hook) { m_shouldBegin = std::move(hook); }
    void setShouldRecognizeSimultaneously(Simultaneous hook) { m_simultaneous = std::move(hook); }
    void requireToFail(GestureRecognizer *other);
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouchesInView = cancels; }

    // Where the touch is now (or was last), in `view`'s coordinates
    // (nullptr: the window's).
    QPointF locationInView(const View *view) const;
    // Calls the gesture off: a recognised one ends as Cancelled, a possible
    // one fails.
    void cancel();
    // Discrete recognisers (taps) are recognised once, when the touch ends.
    virtual bool isDiscrete() const { return false; }

    using Touch = ::Touch;

protected:
    virtual void touchBegan(const Touch &touch);
    virtual void touchMoved(const Touch &touch);
    virtual void touchEnded(const Touch &touch);
    virtual void touchCancelled(const Touch &touch);
    // Back to Possible after a gesture; subclasses clear what they track.
    virtual void reset() {}

    // State changes by the subclass go through arbitration.
    void setState(State state);
    const Touch &lastTouch() const { return m_last; }

private:
    friend class View;
    friend class TouchTracker;
    void attach(View *view);
    bool receivesTouchOn(View &touchedView);
    bool isActive() const;
    bool mayRunWith(GestureRecognizer &other);
    void commit(State state);
    void dependencyResolved();
    void finishTouch();

    QPointer<View> m_view;
    State m_state = State::Possible;
    bool m_enabled = true;
    bool m_cancelsTouchesInView = true;
    bool m_tracking = false;
    // A begin (and maybe an end) held back until the recognisers this one
    // waits for have failed.
    bool m_pendingBegin = false;
    bool m_pendingEnd = false;
    Touch m_last;
    Action m_action;
    ShouldReceiveTouch m_shouldReceiveTouch;
    ShouldBegin m_shouldBegin;
    Simultaneous m_simultaneous;
    QList<QPointer<GestureRecognizer>> m_mustFail;
};
