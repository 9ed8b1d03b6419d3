#include "platform/views/Animation.h"

#include "platform/views/View.h"
#include "platform/views/ViewAnimator.h"

#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>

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

QVariant interpolate(Property property, const QVariant &from, const QVariant &to, qreal t)
{
    switch (property) {
    case Property::Frame: {
        const QRectF a = from.toRectF(), b = to.toRectF();
        return QRectF(mix(a.x(), b.x(), t), mix(a.y(), b.y(), t), mix(a.width(), b.width(), t),
                      mix(a.height(), b.height(), t));
    }
    case Property::Alpha:
        return mix(from.toReal(), to.toReal(), t);
    case Property::Transform: {
        const QTransform a = from.value<QTransform>(), b = to.value<QTransform>();
        return QVariant::fromValue(QTransform(mix(a.m11(), b.m11(), t), mix(a.m12(), b.m12(), t),
                                              mix(a.m13(), b.m13(), t), mix(a.m21(), b.m21(), t),
                                              mix(a.m22(), b.m22(), t), mix(a.m23(), b.m23(), t),
                                              mix(a.m31(), b.m31(), t), mix(a.m32(), b.m32(), t),
                                              mix(a.m33(), b.m33(), t)));
    }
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
    Tween(std::vector<Change> changes, Animation::Completion completion)
        : m_changes(std::move(changes)), m_completion(std::move(completion))
    {
        running().push_back(this);
    }
    ~Tween() override { std::erase(running(), this); }

    static std::vector<Tween *> &running()
    {
        static std::vector<Tween *> tweens;
        return tweens;
    }

    // A newer animation of the same property of the same view takes over.
    void yield(const View *view, Property property)
    {
        const auto before = m_changes.size();
        std::erase_if(m_changes, [&](const Change &c) { return c.view == view && c.property == property; });
        m_interrupted = m_interrupted || m_changes.size() != before;
    }

    void start(double durationSec, double delaySec)
    {
        m_animation.setDuration(qMax(0, int(durationSec * 1000)));
        m_animation.setStartValue(0.0);
        m_animation.setEndValue(1.0);
        m_animation.setEasingCurve(QEasingCurve::InOutQuad);
        QObject::connect(&m_animation, &QVariantAnimation::valueChanged, this,
                         [this](const QVariant &t) { step(t.toReal()); });
        QObject::connect(&m_animation, &QVariantAnimation::finished, this, [this] { finish(); });
        if (delaySec > 0)
            QTimer::singleShot(int(delaySec * 1000), this, [this] { m_animation.start(); });
        else
            m_animation.start();
    }

private:
    void step(qreal t)
    {
        for (const Change &change : m_changes)
            if (change.view)
                ViewAnimator::show(change.view, change.property,
                                   interpolate(change.property, change.from, change.to, t));
    }

    void finish()
    {
        step(1.0);
        const Animation::Completion completion = std::move(m_completion);
        const bool finished = !m_interrupted;
        deleteLater();
        std::erase(running(), this);
        if (completion)
            completion(finished);
    }

    std::vector<Change> m_changes;
    Animation::Completion m_completion;
    QVariantAnimation m_animation;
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
            change.to = to;
            return true;
        }
    }
    changes.push_back({view, property, from, to});
    return true;
}

namespace Animation {

void animate(double durationSec, Changes changes, Completion completion)
{
    animate(durationSec, 0, std::move(changes), std::move(completion));
}

void animate(double durationSec, double delaySec, Changes changes, Completion completion)
{
    if (instantMode() || (durationSec <= 0 && delaySec <= 0)) {
        if (changes)
            changes();
        if (completion)
            completion(true);
        return;
    }
    captures().emplace_back();
    if (changes)
        changes();
    std::vector<Change> collected = std::move(captures().back());
    captures().pop_back();
    for (const Change &change : collected)
        for (Tween *tween : Tween::running())
            tween->yield(change.view, change.property);
    auto *tween = new Tween(std::move(collected), std::move(completion));
    tween->start(durationSec, delaySec);
}

void setInstant(bool instant) { instantMode() = instant; }
bool isInstant() { return instantMode(); }

}  // namespace Animation
