/*
 * Collects the property changes made inside an animate() block and plays them back as one tween.
 * ViewAnimator::capture() puts a change in the list on top of a stack; when the block returns,
 * animate() withdraws the same properties from the tweens already running and hands the list to a
 * new Tween. The tween waits out any delay, shows interpolated values through ViewAnimator::show()
 * until its timeline ends, then calls the completion and deletes itself. The stack, the list of
 * running tweens and the instant flag are statics without locking, so all calls must stay on one
 * thread.
 */
#include "platform/views/Animation.h"

#include "platform/core/TimerQueue.h"
#include "platform/views/TimelineAnimation.h"
#include "platform/views/View.h"
#include "platform/views/ViewAnimator.h"

#include <QPointer>

#include <vector>

namespace {

using Property = ViewAnimator::Property;

struct Change {
    QPointer<View> view;
    Property property;
    QVariant from;
    QVariant to;
};

qreal mix(qreal a, qreal b, qreal t) { return a + (b - a) * t; }

QPointF mix(const QPointF &a, const QPointF &b, qreal t) { return a + (b - a) * t; }

// `from` and `to` must hold the type their property uses: QRectF, QPointF, QColor or a real
// number. An alpha from 1 to 0.2 at t = 0.25 gives 1 + (0.2 - 1) * 0.25 = 0.8.
QVariant interpolate(Property property, const QVariant &from, const QVariant &to, qreal t)
{
    switch (property) {
    case Property::Frame: {
        const QRectF a = from.toRectF(), b = to.toRectF();
        return QRectF(mix(a.topLeft(), b.topLeft(), t), QSizeF(mix(a.width(), b.width(), t), mix(a.height(), b.height(), t)));
    }
    case Property::Alpha:
    case Property::Rotation:
    case Property::RotationX:
    case Property::RotationY:
        return mix(from.toReal(), to.toReal(), t);
    case Property::Translation:
    case Property::Scale:
        return mix(from.toPointF(), to.toPointF(), t);
    case Property::BackgroundColor: {
        const QColor a = from.value<QColor>(), b = to.value<QColor>();
        return QColor::fromRgbF(float(mix(a.redF(), b.redF(), t)), float(mix(a.greenF(), b.greenF(), t)),
                                float(mix(a.blueF(), b.blueF(), t)), float(mix(a.alphaF(), b.alphaF(), t)));
    }
    }
    return to;
}

// One animate() call in flight.
class Tween : public QObject {
public:
    Tween(std::vector<Change> changes, QObject *context, Animation::Started started, Animation::Completion completion)
        : m_changes(std::move(changes)), m_context(context), m_started(std::move(started)),
          m_completion(std::move(completion)), m_animation([this](qreal t) { step(t); }, [this] { finish(); })
    {
        running().push_back(this);
    }
    ~Tween() override
    {
        TimerQueue::cancel(m_delay);
        std::erase(running(), this);
    }

    static std::vector<Tween *> &running()
    {
        static std::vector<Tween *> tweens;
        return tweens;
    }

    // A newer animation of the same property of the same view takes over.
    void yield(const View *view, Property property)
    {
        // Only the matching change is dropped, so a tween moving frame and alpha goes on with the
        // alpha when its frame is taken. Even with no changes left it runs to its end, and then
        // reports finished = false.
        const auto before = m_changes.size();
        std::erase_if(m_changes, [&](const Change &c) { return c.view == view && c.property == property; });
        m_interrupted = m_interrupted || m_changes.size() != before;
    }

    void start(const Animation::Options &options)
    {
        m_animation.setDuration(qMax<qint64>(0, qRound64(options.duration * 1000)));
        m_animation.setEasingCurve(options.curve);
        const qint64 delayMs = qRound64(options.delay * 1000);
        if (delayMs > 0)
            m_delay = TimerQueue::schedule(delayMs, 0, [this] {
                m_delay = 0;
                begin();
            });
        else
            begin();
    }

private:
    void begin()
    {
        m_animation.start();
        // Neither this callback nor the completion is called when the context is null, whether
        // passed so or destroyed since.
        const Animation::Started started = std::move(m_started);
        if (started && m_context)
            started();
    }

    void step(qreal t)
    {
        for (const Change &change : m_changes)
            if (change.view)
                ViewAnimator::show(change.view, change.property,
                                   interpolate(change.property, change.from, change.to, t));
    }

    void finish()
    {
        const Animation::Completion completion = std::move(m_completion);
        const bool finished = !m_interrupted;
        // finish() is called from m_animation, a member of this object, so deletion has to wait
        // for the event loop.
        deleteLater();
        // Leaves the list before the completion runs, so an animate() call made there no longer
        // finds this tween.
        std::erase(running(), this);
        if (completion && m_context)
            completion(finished);
    }

    std::vector<Change> m_changes;
    QPointer<QObject> m_context;
    Animation::Started m_started;
    Animation::Completion m_completion;
    TimelineAnimation m_animation;
    TimerQueue::Id m_delay = 0;
    bool m_interrupted = false;
};

bool &instantMode()
{
    static bool instant = false;
    return instant;
}

// The changes collected by the animate() calls whose change blocks are running.
std::vector<std::vector<Change>> &captures()
{
    // A stack because a change block may itself call animate(): the inner call collects into its
    // own list, and the outer one resumes when that is popped.
    static std::vector<std::vector<Change>> stack;
    return stack;
}

}  // namespace

bool ViewAnimator::capture(View *view, Property property, const QVariant &from, const QVariant &to)
{
    if (captures().empty()) {
        // A direct change stops the running animation of that property.
        for (Tween *tween : Tween::running())
            tween->yield(view, property);
        return false;
    }
    auto &changes = captures().back();
    for (Change &change : changes) {
        if (change.view == view && change.property == property) {
            // Keeps the first `from` and the last `to`: alpha set from 1 to 0.5 and then to 0 in
            // one block animates from 1 to 0.
            change.to = to;
            return true;
        }
    }
    changes.push_back({view, property, from, to});
    return true;
}

namespace Animation {

QEasingCurve cubicBezier(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // Only x is bounded, since time must not run backwards along the curve; y may leave [0, 1] and
    // make the value overshoot.
    curve.addCubicBezierSegment(QPointF(qBound<qreal>(0, x1, 1), y1), QPointF(qBound<qreal>(0, x2, 1), y2),
                                QPointF(1, 1));
    return curve;
}

QEasingCurve linear() { return cubicBezier(0, 0, 1, 1); }
QEasingCurve easeIn() { return cubicBezier(0.42, 0, 1, 1); }
QEasingCurve easeOut() { return cubicBezier(0, 0, 0.58, 1); }
QEasingCurve easeInOut() { return cubicBezier(0.42, 0, 0.58, 1); }
QEasingCurve keyboard() { return cubicBezier(0.2, 0.6, 0.2, 1); }

QEasingCurve curveForValue(int value)
{
    switch (value) {
    case 1:
        return easeIn();
    case 2:
        return easeOut();
    case 3:
        return linear();
    case 7:
        return keyboard();
    default:
        return easeInOut();
    }
}

void animate(QObject *context, double durationSec, Changes changes, Completion completion)
{
    Options options;
    options.duration = durationSec;
    animate(context, options, std::move(changes), std::move(completion));
}

void animate(QObject *context, const Options &options, Changes changes, Completion completion)
{
    // A zero duration with a positive delay is not instant: it still goes through a Tween, so its
    // values land after the delay.
    if (instantMode() || (options.duration <= 0 && options.delay <= 0)) {
        const QPointer<QObject> owner = context;
        if (options.started && owner)
            options.started();
        if (changes)
            changes();
        if (completion && owner)
            completion(true);
        return;
    }
    captures().emplace_back();
    if (changes)
        changes();
    std::vector<Change> collected = std::move(captures().back());
    captures().pop_back();
    // Must come before the new Tween is made: its constructor joins running(), and it would then
    // strip its own changes.
    for (const Change &change : collected)
        for (Tween *tween : Tween::running())
            tween->yield(change.view, change.property);
    auto *tween = new Tween(std::move(collected), context, options.started, std::move(completion));
    tween->start(options);
}

void setInstant(bool instant) { instantMode() = instant; }
bool isInstant() { return instantMode(); }

}  // namespace Animation
