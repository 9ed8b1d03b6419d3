/*
 * Runs the states of one recogniser through a touch and settles which recognisers may act.
 * Subclasses ask for a state with setState; a start must pass the m_shouldBegin hook, then the
 * recognisers in m_mustFail, then commit, which gives way to one already recognised. A start that
 * has to wait is kept in m_pendingBegin and m_pendingEnd until dependencyResolved takes it up
 * again. finishTouch returns to Possible for the next touch.
 */
#include "platform/views/GestureRecognizer.h"

#include "platform/views/TouchTracker.h"
#include "platform/views/View.h"

namespace {

bool isRecognized(GestureRecognizer::State state)
{
    using State = GestureRecognizer::State;
    return state == State::Began || state == State::Changed || state == State::Ended;
}

}  // namespace

GestureRecognizer::GestureRecognizer(Action action) : m_action(std::move(action))
{
    // Called for its effect alone: the tracker exists as soon as a recogniser does.
    TouchTracker::instance();
}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::attach(View *view)
{
    m_view = view;
    // The view becomes the QObject parent and deletes the recogniser with itself.
    setParent(view);
}

void GestureRecognizer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        cancel();
}

void GestureRecognizer::requireToFail(GestureRecognizer *other)
{
    // A recogniser waiting for itself could not start.
    if (other && other != this)
        m_mustFail.append(other);
}

QPointF GestureRecognizer::locationInView(const View *view) const { return m_last.locationInView(view); }

void GestureRecognizer::cancel()
{
    // Sets the state here rather than through setState, whose Cancelled case calls back into this
    // method.
    if (m_state == State::Began || m_state == State::Changed) {
        m_state = State::Cancelled;
        if (m_action)
            m_action(*this);
    } else if (m_state == State::Possible) {
        setState(State::Failed);
    }
    // With no touch under way, no end of touch is due to reset the state, so it is done now.
    if (!m_tracking)
        finishTouch();
}

void GestureRecognizer::touchBegan(const Touch &) {}
void GestureRecognizer::touchMoved(const Touch &) {}
void GestureRecognizer::touchEnded(const Touch &) {}
void GestureRecognizer::touchCancelled(const Touch &)
{
    if (m_state == State::Began || m_state == State::Changed)
        setState(State::Cancelled);
}

bool GestureRecognizer::receivesTouchOn(View &touchedView)
{
    return !m_shouldReceiveTouch || m_shouldReceiveTouch(*this, touchedView);
}

bool GestureRecognizer::isActive() const
{
    return m_tracking && (m_state == State::Possible || m_state == State::Began || m_state == State::Changed);
}

bool GestureRecognizer::mayRunWith(GestureRecognizer &other)
{
    // The consent of either one is enough.
    return (m_simultaneous && m_simultaneous(*this, other))
        || (other.m_simultaneous && other.m_simultaneous(other, *this));
}

// Moves that do not fit the current state are ignored; for example, Changed has no effect while a
// start is still waiting.
void GestureRecognizer::setState(State state)
{
    switch (state) {
    case State::Possible:
        return;
    case State::Failed:
        if (m_state != State::Possible)
            return;
        m_state = State::Failed;
        // Cleared before the tracker is told, so that nothing it sets off finds a start still
        // waiting here.
        m_pendingBegin = m_pendingEnd = false;
        TouchTracker::instance().recognizerFailed();
        return;
    case State::Changed:
        if (m_state == State::Began || m_state == State::Changed) {
            m_state = State::Changed;
            if (m_action)
                m_action(*this);
        }
        return;
    case State::Cancelled:
        if (m_state == State::Began || m_state == State::Changed)
            cancel();
        else if (m_state == State::Possible)
            setState(State::Failed);
        return;
    case State::Ended:
        if (m_state == State::Began || m_state == State::Changed) {
            m_state = State::Ended;
            if (m_action)
                m_action(*this);
            return;
        }
        // A continuous gesture that never began has nothing to end, unless
        // it is only waiting for another to fail.
        if (!isDiscrete()) {
            m_pendingEnd = m_pendingEnd || m_pendingBegin;
            return;
        }
        break;
    case State::Began:
        break;
    }
    // Began, or Ended from Possible (a discrete gesture).
    if (m_state != State::Possible)
        return;
    // Already waiting: only note that the end has come as well.
    if (m_pendingBegin) {
        m_pendingEnd = m_pendingEnd || state == State::Ended;
        return;
    }
    if (m_shouldBegin && !m_shouldBegin(*this))
        return setState(State::Failed);
    bool waiting = false;
    for (const auto &other : m_mustFail) {
        // One that takes no part in the touch is no obstacle, nor is one that has failed or been
        // cancelled.
        if (!other || !other->m_tracking)
            continue;
        if (isRecognized(other->m_state))
            return setState(State::Failed);
        if (other->m_state == State::Possible)
            waiting = true;
    }
    if (waiting) {
        m_pendingBegin = true;
        m_pendingEnd = state == State::Ended;
        return;
    }
    commit(state);
}

void GestureRecognizer::commit(State state)
{
    // The hooks see this recogniser in its new state already.
    m_state = isDiscrete() ? State::Ended : State::Began;
    // The first to be recognised wins unless one of the two allows both.
    for (GestureRecognizer *other : TouchTracker::instance().participants()) {
        if (other != this && isRecognized(other->m_state) && !mayRunWith(*other)) {
            // Back to Possible first, because setState accepts Failed only from there.
            m_state = State::Possible;
            return setState(State::Failed);
        }
    }
    // Done before the action, so the view's own touch is cancelled by the time the action runs.
    if (m_cancelsTouchesInView && m_tracking)
        TouchTracker::instance().cancelTouchesInTarget();
    if (m_action)
        m_action(*this);
    // The touch ended while the start was waiting: a continuous gesture then runs its action twice
    // in a row, for Began and for Ended.
    if (state == State::Ended && !isDiscrete())
        setState(State::Ended);
}

// Checks the waiting start again after another recogniser has changed. It goes on waiting while
// one is still Possible, and fails if one was recognised. The m_shouldBegin hook is not asked a
// second time.
void GestureRecognizer::dependencyResolved()
{
    if (!m_pendingBegin || m_state != State::Possible)
        return;
    for (const auto &other : m_mustFail) {
        if (!other || !other->m_tracking)
            continue;
        if (isRecognized(other->m_state)) {
            m_pendingBegin = false;
            return setState(State::Failed);
        }
        if (other->m_state == State::Possible)
            return;
    }
    m_pendingBegin = false;
    commit(m_pendingEnd ? State::Ended : State::Began);
}

// A start still waiting when the touch is over is dropped without running the action. reset comes
// last, when the base fields are ready for a new touch.
void GestureRecognizer::finishTouch()
{
    if (m_pendingBegin) {
        m_pendingBegin = false;
        m_state = State::Failed;
    }
    m_tracking = false;
    m_pendingEnd = false;
    m_state = State::Possible;
    reset();
}
