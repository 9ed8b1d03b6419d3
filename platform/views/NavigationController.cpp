/*
 * Keeps a stack of view controllers and slides between their screens. Push, pop and
 * setViewControllers change m_stack and then, unless it is left empty, call show, which records
 * m_transition, begins the appearance calls and starts the slide. finishTransition ends those
 * calls, settles the frames and releases what was removed. An edge drag moves the views by hand
 * and joins that path on release. A running transition is finished before the stack changes again,
 * and its serial number tells a late animation callback from the current one.
 */
#include "platform/views/NavigationController.h"

#include "platform/views/Animation.h"
#include "platform/views/PanGesture.h"
#include "platform/views/Screen.h"
#include "platform/views/TabBarController.h"
#include "platform/views/View.h"

#include <QtMath>
#include <functional>

namespace {

constexpr double kSlideSeconds = 0.35;
constexpr double kSettleSeconds = 0.2;
constexpr qreal kEdgeWidth = 20;
// A released edge drag pops when it is this fast to the right (points per second)...
constexpr qreal kFlingSpeed = 300;
// ...or has crossed half the width without moving back.
constexpr qreal kPopFraction = 0.5;

// The controller's view: it and its screens take no touch while a push or
// pop animates.
class NavigationContainer : public View {
public:
    NavigationContainer(const QRectF &frame, std::function<bool()> animating)
        : View(frame), m_animating(std::move(animating))
    {
    }
    View *hitTest(const QPointF &point) override { return m_animating() ? nullptr : View::hitTest(point); }

private:
    std::function<bool()> m_animating;
};

}  // namespace

NavigationController::NavigationController(ViewController *root, QObject *parent) : ViewController(parent)
{
    if (root) {
        adopt(root);
        m_stack.append(root);
    }
}

NavigationController::~NavigationController() = default;

void NavigationController::loadView()
{
    // Asked anew at each touch. Only an animated transition blocks touches; the settling after an
    // edge drag counts as one, since edgePanChanged sets the flag.
    auto *container =
        new NavigationContainer(Screen::bounds(), [this] { return m_transition.active && m_transition.animated; });
    setView(container);
    if (ViewController *top = topViewController()) {
        View *topView = top->view();
        topView->setFrame(container->bounds());
        container->addSubview(topView);
    }
    // The controller on screen, from which the next show starts its slide.
    m_current = topViewController();
    m_edgePan = new PanGesture([this](GestureRecognizer &) { edgePanChanged(); });
    m_edgePan->setShouldBegin([this](GestureRecognizer &) {
        if (m_stack.size() < 2 || m_transition.active)
            return false;
        // Location less translation is where the finger went down. At x 30 after moving 15 to the
        // right, it started at 15, within the edge, and the drag begins if it moved less than 15
        // up or down.
        const QPointF translation = m_edgePan->translationInView(view());
        const QPointF start = m_edgePan->locationInView(view()) - translation;
        return start.x() <= kEdgeWidth && translation.x() > 0 && qAbs(translation.y()) < translation.x();
    });
    container->addGestureRecognizer(m_edgePan);
}

QList<ViewController *> NavigationController::viewControllers() const
{
    // Leaves out null entries, so callers can use what they get without testing it.
    QList<ViewController *> list;
    for (const auto &controller : m_stack)
        if (controller)
            list.append(controller);
    return list;
}

ViewController *NavigationController::topViewController() const
{
    const QList<ViewController *> list = viewControllers();
    return list.isEmpty() ? nullptr : list.last();
}

QList<ViewController *> NavigationController::visibleChildren() const
{
    ViewController *top = topViewController();
    return top ? QList<ViewController *>{top} : QList<ViewController *>{};
}

void NavigationController::pushViewController(ViewController *controller, bool animated)
{
    // A controller may be on the stack only once, as popToViewController looks it up by its first
    // index.
    if (!controller || viewControllers().contains(controller))
        return;
    // Comes before the append, so that placeTop settles the screen that was on top until now.
    finishTransition(m_transition.serial);
    adopt(controller);
    m_stack.append(controller);
    show(controller, {}, true, animated);
}

ViewController *NavigationController::popViewController(bool animated)
{
    const QList<ViewController *> list = viewControllers();
    // The root is never popped.
    if (list.size() < 2)
        return nullptr;
    ViewController *popped = list.last();
    popToViewController(list.at(list.size() - 2), animated);
    // Valid for immediate use only: finishTransition calls deleteLater on the popped controller.
    return popped;
}

QList<ViewController *> NavigationController::popToViewController(ViewController *controller, bool animated)
{
    finishTransition(m_transition.serial);
    QList<ViewController *> list = viewControllers();
    const qsizetype index = list.indexOf(controller);
    // An unknown controller, or the one already on top, pops nothing.
    if (index < 0 || index == list.size() - 1)
        return {};
    // With A, B, C, D on the stack and B as the target, the index is 1: C and D are popped and the
    // stack is cut to 2.
    const QList<ViewController *> popped = list.mid(index + 1);
    m_stack.resize(index + 1);
    show(controller, popped, false, animated);
    return popped;
}

QList<ViewController *> NavigationController::popToRootViewController(bool animated)
{
    const QList<ViewController *> list = viewControllers();
    return list.isEmpty() ? QList<ViewController *>{} : popToViewController(list.first(), animated);
}

void NavigationController::setViewControllers(const QList<ViewController *> &controllers, bool animated)
{
    finishTransition(m_transition.serial);
    const QList<ViewController *> old = viewControllers();
    // Taken from the old stack before it is cleared; controllers present in both lists are kept
    // and not released.
    QList<ViewController *> removed;
    for (ViewController *controller : old)
        if (!controllers.contains(controller))
            removed.append(controller);
    m_stack.clear();
    for (ViewController *controller : controllers) {
        // Skips nulls and repeats; a repeated controller keeps its first place.
        if (!controller || viewControllers().contains(controller))
            continue;
        adopt(controller);
        m_stack.append(controller);
    }
    ViewController *top = topViewController();
    // With no screen left to slide to, show is not called. The old top gets its disappearance
    // calls here, and the removed controllers are released at once.
    if (!top) {
        for (ViewController *controller : removed) {
            if (old.last() == controller && appearsNow()) {
                controller->beginAppearanceTransition(false, false);
                controller->endAppearanceTransition();
            }
            controller->leaveParent();
            controller->deleteLater();
        }
        return;
    }
    // A top that was not on the stack comes in like a push; one that was there already comes in
    // like a pop.
    show(top, removed, !old.contains(top), animated);
}

void NavigationController::show(ViewController *to, QList<ViewController *> removed, bool forward, bool animated)
{
    ViewController *from = m_current;
    m_transition.active = true;
    m_transition.serial++;
    m_transition.from = from;
    m_transition.to = to;
    m_transition.removed.clear();
    for (ViewController *controller : removed)
        m_transition.removed.append(controller);
    m_transition.animated = animated;

    // Asked for first, so the view exists by the time the delegate and the appearance calls run.
    if (isViewLoaded())
        to->view();
    if (m_delegate)
        m_delegate->willShowViewController(*this, to, animated);
    // When the same controller stays on top, it neither disappears nor appears.
    if (appearsNow() && from != to) {
        if (from)
            from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }
    updateBottomBar();
    // Without a container there is nothing to slide, so the transition ends at once; loadView puts
    // up the top controller later.
    if (!isViewLoaded()) {
        finishTransition(m_transition.serial);
        return;
    }
    View *container = view();
    const QRectF bounds = container->bounds();
    const qreal width = bounds.width();
    View *toView = to->view();
    if (toView->parentWidget() != container)
        container->addSubview(toView);
    toView->setHidden(false);
    // Null when there is no other loaded screen to leave. The new view then takes the whole bounds
    // and the animation lasts 0 seconds.
    View *fromView = from && from != to && from->isViewLoaded() ? from->view() : nullptr;
    if (fromView) {
        // At a width of 300, a pushed view slides from 300 to 0 on top while the old one drifts to
        // -100. A pop is the reverse: the view below comes from -100 to 0 while the top one leaves
        // to 300.
        if (forward) {
            toView->setFrame(bounds.translated(width, 0));
            toView->raise();
        } else {
            toView->setFrame(bounds.translated(-width / 3, 0));
            toView->stackUnder(fromView);
        }
    } else {
        toView->setFrame(bounds);
    }
    // Copied for the callback, because m_transition may describe a later transition by the time it
    // runs.
    const int serial = m_transition.serial;
    Animation::animate(
        this, animated && fromView ? kSlideSeconds : 0,
        [=] {
            toView->setFrame(bounds);
            if (fromView)
                fromView->setFrame(bounds.translated(forward ? -width / 3 : width, 0));
        },
        [this, serial](bool) { finishTransition(serial); });
}

void NavigationController::finishTransition(int serial)
{
    // Makes a second finish do nothing: a push can end the slide early, and the animation's own
    // callback then finds it inactive or under another serial.
    if (!m_transition.active || serial != m_transition.serial)
        return;
    // Copied and cleared before the calls below, since a controller or the delegate may start
    // another transition from them, which must not be overwritten.
    Transition done = m_transition;
    m_current = done.to;
    m_transition.active = false;
    m_transition.from = nullptr;
    m_transition.to = nullptr;
    m_transition.removed.clear();
    placeTop();
    if (done.from && done.from != done.to)
        done.from->endAppearanceTransition();
    if (done.to)
        done.to->endAppearanceTransition();
    for (const auto &controller : done.removed) {
        // Passes over a controller that is gone or is on the stack again.
        if (controller && !viewControllers().contains(controller)) {
            controller->leaveParent();
            controller->deleteLater();
        }
    }
    if (m_delegate && done.to)
        m_delegate->didShowViewController(*this, done.to, done.animated);
}

void NavigationController::placeTop()
{
    if (!isViewLoaded())
        return;
    ViewController *top = topViewController();
    const QRectF bounds = view()->bounds();
    // Goes through the children and not the stack, so popped controllers, which leave their parent
    // only after this, are hidden as well.
    for (const auto &controller : m_children) {
        if (!controller || !controller->isViewLoaded())
            continue;
        View *childView = controller->view();
        if (childView->parentWidget() != view())
            continue;
        childView->setFrame(bounds);
        childView->setHidden(controller != top);
    }
}

void NavigationController::updateBottomBar()
{
    if (TabBarController *tabs = tabBarController())
        tabs->updateTabBarVisibility();
}

bool NavigationController::hidesBottomBar() const
{
    // One controller anywhere in the stack is enough, so the bar stays hidden when further screens
    // are pushed over it.
    for (ViewController *controller : viewControllers())
        if (controller->hidesBottomBarWhenPushed())
            return true;
    return false;
}

void NavigationController::edgePanChanged()
{
    const QList<ViewController *> list = viewControllers();
    if (list.size() < 2)
        return;
    ViewController *top = list.last();
    ViewController *below = list.at(list.size() - 2);
    View *container = view();
    const QRectF bounds = container->bounds();
    const qreal width = bounds.width();
    View *topView = top->view();
    View *belowView = below->view();
    // Held within 0 and the width, so the top view cannot be dragged past its resting place or
    // beyond the far edge.
    const qreal dx = qBound<qreal>(0, m_edgePan->translationInView(container).x(), width);

    switch (m_edgePan->state()) {
    case GestureRecognizer::State::Began:
        // Begun with the drag, not on release. If the drag does not pop, the pair is reversed
        // below; finishTransition ends it either way.
        if (appearsNow()) {
            top->beginAppearanceTransition(false, true);
            below->beginAppearanceTransition(true, true);
        }
        if (belowView->parentWidget() != container)
            container->addSubview(belowView);
        belowView->stackUnder(topView);
        // placeTop hid this view when the screen above it settled.
        belowView->setHidden(false);
        [[fallthrough]];
    case GestureRecognizer::State::Changed:
        topView->setFrame(bounds.translated(dx, 0));
        // Moves at a third of the finger's speed: at a width of 300 and a drag of 150, the top
        // view is at 150 and this one at -100 + 50 = -50. Both arrive together at 300.
        belowView->setFrame(bounds.translated(-width / 3 + dx / 3, 0));
        break;
    case GestureRecognizer::State::Ended:
    case GestureRecognizer::State::Cancelled: {
        const qreal speed = m_edgePan->velocityInView(container).x();
        // At a width of 300, a drag of 160 released at rest pops, but not if it is moving back to
        // the left. A drag of 30 pops at a speed of 400. A cancelled drag never pops.
        const bool pops = m_edgePan->state() == GestureRecognizer::State::Ended
            && (speed > kFlingSpeed || (dx > width * kPopFraction && speed >= 0));
        if (pops) {
            m_stack.removeLast();
            // Filled in here and not by show, which would begin the appearance calls a second time
            // and reset the frames. The popped controller is listed as removed, so it lives until
            // the slide ends.
            m_transition = {true, m_transition.serial + 1, top, below, {top}, true};
            if (m_delegate)
                m_delegate->willShowViewController(*this, below, true);
            updateBottomBar();
        } else {
            if (appearsNow()) {
                below->beginAppearanceTransition(false, true);
                top->beginAppearanceTransition(true, true);
            }
            // From and to are swapped and nothing is removed, so finishing leaves the top
            // controller current and the stack as it was.
            m_transition = {true, m_transition.serial + 1, below, top, {}, true};
        }
        const int serial = m_transition.serial;
        Animation::animate(
            this, kSettleSeconds,
            [=] {
                // Starts from where the finger left the views, so the slide carries on without a
                // jump.
                topView->setFrame(pops ? bounds.translated(width, 0) : bounds);
                belowView->setFrame(pops ? bounds : bounds.translated(-width / 3, 0));
            },
            [this, serial](bool) { finishTransition(serial); });
        break;
    }
    default:
        break;
    }
}
