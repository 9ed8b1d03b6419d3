/*
 * Keeps a shot of each covered screen and lets a drag pull the top screen off it. A push appends a
 * record and the pops remove records, so the last one belongs to the screen just below the top. A
 * drag first passes the begin check; panBegan then puts the mirror view under the top screen,
 * panChanged moves both, and panSettle animates to one end, detaches the mirror and pops unless
 * undone. A push or single pop sets the animated flag, which bars new drags until the timer clears
 * it.
 */
#include "Common/LCPanNavigationController.h"

#include "Common/LCPanGestureRecognizer.h"
#include "platform/core/Dispatch.h"
#include "platform/views/Animation.h"
#include "platform/views/ImageView.h"
#include "platform/views/Screen.h"
#include "platform/views/ScrollView.h"
#include "platform/views/View.h"

#include <cmath>

namespace {

const double maxStartDistance = 100;   // from the left edge of the content
const double minStartTop = 10;
// Limits the drag's slope to less than 30 degrees from the horizontal.
const double tan30 = 0.5773502691896256;
const double takeOverDistance = 30;    // a drag this close to the edge takes over from other gestures
const int animatedShotDelayMs = 350;
const int shotDelayMs = 100;
const int animatedMarkMs = 800;
const int markMs = 100;
const double settleSeconds = 0.3;

QColor veilColor(double alpha) { return QColor::fromRgbF(0.5, 0.5, 0.5, alpha); }

QImage snapshot(View *view) { return view->grab().toImage(); }

}  // namespace

LCPanNavigationController::LCPanNavigationController(ViewController *root, QObject *parent)
    : NavigationController(root, parent),
      m_animationTimer(new DispatchTimer(markMs, false, [this] { finishedAnimated(); }, this))
{
    setNavigationBarHidden(true);
}

LCPanNavigationController::~LCPanNavigationController()
{
    // Outside a drag the mirror belongs to no view.
    if (m_previousMirrorView && !m_previousMirrorView->superview())
        delete m_previousMirrorView;
}

void LCPanNavigationController::viewDidLoad()
{
    NavigationController::viewDidLoad();
    // The built-in pop gesture would compete with the pan added below.
    interactivePopGestureRecognizer()->setEnabled(false);

    m_pan = new LCPanGestureRecognizer([this](GestureRecognizer &) { pan(); });
    m_pan->setShouldBegin([this](GestureRecognizer &recognizer) { return gestureRecognizerShouldBegin(recognizer); });
    m_pan->setShouldRecognizeSimultaneously([this](GestureRecognizer &recognizer, GestureRecognizer &other) {
        return shouldRecognizeSimultaneouslyWithGestureRecognizer(recognizer, other);
    });
    view()->addGestureRecognizer(m_pan);

    m_previousMirrorView = new ImageView(view()->bounds());
    m_previousMirrorView->setBackgroundColor(Qt::transparent);
    // The veil is a child of the mirror, so it moves with the shot it dims.
    m_previousOverLayView = new View(m_previousMirrorView->bounds(), m_previousMirrorView);
    m_previousOverLayView->setBackgroundColor(veilColor(0.2));
    m_showViewOffsetScale = 1.0 / 3;
    // On a view 375 points wide the shot starts 125 points to the left.
    m_showViewOffset = view()->frame().width() / 3;
}

LCPanGestureRecognizer *LCPanNavigationController::panGestureRecognizer()
{
    // Asking for the view loads it, and viewDidLoad is what creates the pan.
    view();
    return m_pan;
}

void LCPanNavigationController::pushViewController(ViewController *controller, bool animated)
{
    if (ViewController *covered = topViewController()) {
        auto record = std::make_shared<Shot>();
        m_shotStack.append(record);
        // The stack alone owns the record. If a pop drops it before the delay ends, the lock fails
        // and no shot is taken.
        std::weak_ptr<Shot> pending = record;
        QPointer<ViewController> screen = covered;
        dispatch::mainAfter(animated ? animatedShotDelayMs : shotDelayMs, this, [pending, screen] {
            const auto shot = pending.lock();
            if (!shot || !screen)
                return;
            shot->content = snapshot(screen->view());
            shot->contentFrame = screen->view()->frame();
        });
    }
    startAnimated(animated);
    NavigationController::pushViewController(controller, animated);
}

ViewController *LCPanNavigationController::popViewController(bool animated)
{
    if (!m_shotStack.isEmpty())
        m_shotStack.removeLast();
    startAnimated(animated);
    return NavigationController::popViewController(animated);
}

QList<ViewController *> LCPanNavigationController::popToViewController(ViewController *controller, bool animated)
{
    // A screen's index equals the number of screens below it, so that many records stay: going
    // back to index 1 of four screens keeps one of three. A controller not on the stack gives -1
    // and leaves the records alone.
    const qsizetype index = viewControllers().indexOf(controller);
    if (index >= 0 && index < m_shotStack.size())
        m_shotStack.resize(index);
    return NavigationController::popToViewController(controller, animated);
}

QList<ViewController *> LCPanNavigationController::popToRootViewController(bool animated)
{
    m_shotStack.clear();
    return NavigationController::popToRootViewController(animated);
}

QList<LCPanNavigationController::Shot> LCPanNavigationController::shotStack() const
{
    QList<Shot> shots;
    for (const auto &record : m_shotStack)
        shots.append(*record);
    return shots;
}

void LCPanNavigationController::startAnimated(bool animated)
{
    m_animatedFlag = true;
    // The flag stays up for 800 ms after an animated change and 100 ms after a plain one.
    m_animationTimer->setInterval(animated ? animatedMarkMs : markMs);
    m_animationTimer->start();
}

void LCPanNavigationController::finishedAnimated() { m_animatedFlag = false; }

View *LCPanNavigationController::contentWrapper() const
{
    // Checks that the view is loaded first, since asking for it would load it.
    ViewController *top = topViewController();
    return top && top->isViewLoaded() ? top->view()->superview() : nullptr;
}

PanBackScreen *LCPanNavigationController::visibleScreenHooks() const
{
    return dynamic_cast<PanBackScreen *>(topViewController());
}

bool LCPanNavigationController::gestureRecognizerShouldBegin(GestureRecognizer &)
{
    // Needs a screen to go back to and no push or pop still marked as running.
    if (viewControllers().size() < 2 || m_animatedFlag)
        return false;
    if (PanBackScreen *hooks = visibleScreenHooks(); hooks && !hooks->enablePanBack(this))
        return false;
    const QPointF location = m_pan->locationInView(contentWrapper());
    if (location.x() < 0 || location.x() > maxStartDistance || location.y() < minStartTop)
        return false;
    const QPointF translation = m_pan->translationInView(view());
    // Testing x first rules out a division by zero and drags to the left. A move of (30, 15) has
    // slope 0.5 and begins; (30, 20) has 0.67 and does not.
    return translation.x() > 0 && std::abs(translation.y() / translation.x()) < tan30;
}

bool LCPanNavigationController::shouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer &recognizer,
                                                                                   GestureRecognizer &other)
{
    // Settles conflicts only at the moment the pan has begun; at other times the two may not run
    // together.
    if (&recognizer != m_pan || m_pan->state() != GestureRecognizer::State::Began)
        return false;
    if (other.state() != GestureRecognizer::State::Began)
        return true;
    // A drag that went down near the edge takes over, except from a scroll
    // view at its left edge.
    const bool nearTheEdge = m_pan->beganLocationInView(contentWrapper()).x() < takeOverDistance;
    auto *scrollView = qobject_cast<ScrollView *>(other.view());
    if (!nearTheEdge || (scrollView && scrollView->contentOffset().x() <= 0))
        return false;
    // Cancelled before true is returned, so the other gesture does not go on handling the same
    // touch.
    other.cancel();
    return true;
}

void LCPanNavigationController::pan()
{
    switch (m_pan->state()) {
    case GestureRecognizer::State::Began:
        panBegan();
        break;
    case GestureRecognizer::State::Changed:
        panChanged();
        break;
    case GestureRecognizer::State::Ended:
    // A cancelled drag settles too; otherwise the top screen would stay where the finger left it.
    case GestureRecognizer::State::Cancelled:
        panSettle();
        break;
    default:
        break;
    }
}

void LCPanNavigationController::panBegan()
{
    View *wrapper = contentWrapper();
    if (m_shotStack.isEmpty() || !wrapper)
        return;
    const Shot &shot = *m_shotStack.last();
    m_previousMirrorView->setImage(shot.content);
    m_previousMirrorView->setFrame(shot.contentFrame);
    m_previousMirrorView->setTransform(QTransform::fromTranslate(-m_showViewOffset, 0));
    // Placed directly below the top screen's view, so sliding that view aside uncovers the shot.
    wrapper->insertSubviewBelow(m_previousMirrorView, topViewController()->view());
    m_previousOverLayView->setBackgroundColor(veilColor(0.3));
    if (PanBackScreen *hooks = visibleScreenHooks())
        hooks->startPanBack(this);
}

void LCPanNavigationController::panChanged()
{
    const double width = Screen::width();
    // Dragging back past the start counts as 0, which keeps the top screen from moving left and
    // the veil's alpha between 0 and 0.2.
    const double distance = std::clamp(m_pan->translationInView(view()).x(), 0.0, width);
    // The shot moves at a third of the finger's speed, so both arrive together. At width 375 a
    // drag of 150 puts it at 150 / 3 - 125 = -75 with veil alpha 0.12; a drag of 375 puts it at 0.
    m_previousMirrorView->setTransform(
        QTransform::fromTranslate(distance * m_showViewOffsetScale - m_showViewOffset, 0));
    m_previousOverLayView->setBackgroundColor(veilColor((1 - distance / width) * 0.2));
    topViewController()->view()->setTransform(QTransform::fromTranslate(distance, 0));
}

void LCPanNavigationController::panSettle()
{
    // Only the direction at release counts, not the distance: a finger at rest has velocity 0 and
    // completes the pop.
    const bool undo = m_pan->velocityInView(view()).x() < 0;
    QPointer<ViewController> screen = topViewController();
    if (!screen)
        return;
    View *screenView = screen->view();
    View *window = qobject_cast<View *>(view()->window());
    // Blocks touches while the views settle, so no new drag can start on a half-moved screen. The
    // completion turns them on again.
    if (window)
        window->setUserInteractionEnabled(false);
    Animation::animate(
        this, settleSeconds,
        [this, undo, screenView] {
            m_previousMirrorView->setTransform(undo ? QTransform::fromTranslate(-m_showViewOffset, 0) : QTransform());
            screenView->setTransform(undo ? QTransform() : QTransform::fromTranslate(Screen::width(), 0));
            m_previousOverLayView->setBackgroundColor(undo ? veilColor(0.2) : QColor(Qt::transparent));
        },
        [this, self = QPointer(this), undo, screen, window = QPointer<View>(window)](bool) {
            // Comes before the check on the controller, so the window accepts touches again even
            // if the controller was destroyed during the animation.
            if (window)
                window->setUserInteractionEnabled(true);
            if (!self)
                return;
            m_previousMirrorView->setTransform(QTransform());
            m_previousMirrorView->setImage(QImage());
            // Detaching hands the mirror back to this controller, whose destructor deletes it only
            // when it has no superview.
            m_previousMirrorView->removeFromSuperview();
            if (!screen)
                return;
            // Clears the slide before any pop, so the screen's view is not left shifted by a full
            // width.
            screen->view()->setTransform(QTransform());
            // The hook runs before the pop, while the screen is still on the stack.
            if (auto *hooks = dynamic_cast<PanBackScreen *>(screen.data())) {
                if (undo)
                    hooks->resetPanBack(this);
                else
                    hooks->finshPanBack(this);
            }
            if (undo)
                return;
            // Not animated, because the slide has already been shown. Both calls go through the
            // overrides above, which also drop the shot records.
            if (m_isPopRoot)
                popToRootViewController(false);
            else
                popViewController(false);
        });
}
