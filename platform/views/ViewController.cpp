/*
 * Runs the life of a screen: loading its view on demand, its place in a tree of controllers, its
 * appearance state, and sliding modal screens in and out. Two links are kept apart, parent to
 * child and presenter to presented, and the QObject parent follows both, so ownership goes with
 * them. Presenting and dismissing both open an appearance transition on the two screens, run the
 * slide, and close the transitions when it ends; each begin needs its matching end before a screen
 * counts as settled.
 */
#include "platform/views/ViewController.h"

#include "platform/views/Animation.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/TabBarController.h"
#include "platform/views/View.h"
#include "platform/views/Window.h"

namespace {
constexpr double kPresentationSeconds = 0.3;
}

ViewController::ViewController(QObject *parent) : QObject(parent) {}

// Children are QObject children and go later, in the base destructor. The members are QPointers,
// so one already destroyed elsewhere reads as null and is not deleted twice.
ViewController::~ViewController()
{
    delete m_presented;
    delete m_view;
}

View *ViewController::view()
{
    // The flag stops a loadView that calls view() from starting a second load; such a call gets
    // whatever has been set so far, possibly null. It is cleared before viewDidLoad, which can use
    // view() freely.
    if (!m_view && !m_loading) {
        m_loading = true;
        loadView();
        if (!m_view)
            setView(new View(Screen::bounds()));
        m_loading = false;
        viewDidLoad();
    }
    return m_view;
}

void ViewController::loadView()
{
    auto *view = new View(Screen::bounds());
    view->setBackgroundColor(Qt::white);
    setView(view);
}

void ViewController::setView(View *view) { m_view = view; }

NavigationController *ViewController::navigationController() const
{
    // The search starts at the parent, so a navigation controller does not find itself.
    for (ViewController *c = m_parentController; c; c = c->m_parentController)
        if (auto *navigation = qobject_cast<NavigationController *>(c))
            return navigation;
    return nullptr;
}

TabBarController *ViewController::tabBarController() const
{
    for (ViewController *c = m_parentController; c; c = c->m_parentController)
        if (auto *tabs = qobject_cast<TabBarController *>(c))
            return tabs;
    return nullptr;
}

QList<ViewController *> ViewController::childViewControllers() const
{
    QList<ViewController *> list;
    // Entries turn null when a child is destroyed without leaving its parent first.
    for (const auto &child : m_children)
        if (child)
            list.append(child);
    return list;
}

void ViewController::adopt(ViewController *child)
{
    if (child->m_parentController == this)
        return;
    // Leaving the old parent first keeps the child out of two lists at once.
    child->leaveParent();
    child->m_parentController = this;
    child->setParent(this);
    m_children.append(child);
}

void ViewController::leaveParent()
{
    if (m_parentController) {
        m_parentController->m_children.removeAll(this);
        m_parentController = nullptr;
    }
    setParent(nullptr);
}

void ViewController::addChildViewController(ViewController *child)
{
    if (child && child != this)
        adopt(child);
}

void ViewController::removeFromParentViewController() { leaveParent(); }

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    // Returning here also skips the children. A reversal passes: Appearing may turn to
    // Disappearing, and then viewDidAppear is not sent for the cut-off appearance.
    if (appearing ? (m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared)
                  : (m_appearance == Appearance::Disappearing || m_appearance == Appearance::Disappeared))
        return;
    m_appearance = appearing ? Appearance::Appearing : Appearance::Disappearing;
    m_transitionAnimated = animated;
    if (appearing) {
        view();
        viewWillAppear(animated);
    } else {
        viewWillDisappear(animated);
    }
    for (ViewController *child : visibleChildren())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    if (m_appearance == Appearance::Appearing) {
        // The state changes before the hook runs, so isVisible() is already true inside
        // viewDidAppear.
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_transitionAnimated);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_transitionAnimated);
    } else {
        return;
    }
    for (ViewController *child : visibleChildren())
        child->endAppearanceTransition();
}

// Climbs to the outermost container, then to the last screen presented from it. If a tab's child
// presents Q while the tab controller already presents P, P becomes the presenter of Q.
ViewController *ViewController::presentationRoot()
{
    ViewController *root = this;
    while (root->m_parentController)
        root = root->m_parentController;
    while (root->m_presented)
        root = root->m_presented;
    return root;
}

void ViewController::presentViewController(ViewController *controller, bool animated,
                                           std::function<void()> completion)
{
    if (!controller || controller == this || controller->m_presenting)
        return;
    ViewController *presenter = presentationRoot();
    controller->leaveParent();
    controller->setParent(presenter);
    presenter->m_presented = controller;
    controller->m_presenting = presenter;

    Window *window = presenter->isViewLoaded() && qobject_cast<Window *>(presenter->view()->window())
        ? static_cast<Window *>(presenter->view()->window())
        : Window::key();
    View *view = controller->view();
    const QRectF bounds = window->bounds();
    // Animated, the view starts one window height down: in a window 480 high, at y = 480, ending
    // at 0.
    view->setFrame(bounds.translated(0, animated ? bounds.height() : 0));
    window->addPresentedView(view);
    view->setHidden(false);

    presenter->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    QPointer<ViewController> from = presenter, to = controller;
    Animation::animate(presenter, animated ? kPresentationSeconds : 0, [view, bounds] { view->setFrame(bounds); },
                       [from, to, completion](bool) {
                           // Either controller may be destroyed during the slide, hence the
                           // QPointers; the completion runs regardless. The presenter's view is
                           // hidden only now, as it shows behind the moving view until then.
                           if (from) {
                               if (from->isViewLoaded())
                                   from->view()->setHidden(true);
                               from->endAppearanceTransition();
                           }
                           if (to)
                               to->endAppearanceTransition();
                           if (completion)
                               completion();
                       });
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    // A controller that has presented another dismisses that one, not itself.
    ViewController *presenter = m_presented ? this : m_presenting.data();
    if (!presenter) {
        if (completion)
            completion();
        return;
    }
    // Screens presented on top of the dismissed one go with it; the top one
    // is the one on screen.
    ViewController *dismissed = presenter->m_presented;
    ViewController *top = dismissed;
    while (top->m_presented)
        top = top->m_presented;
    presenter->m_presented = nullptr;
    if (presenter->isViewLoaded())
        presenter->view()->setHidden(false);
    top->beginAppearanceTransition(false, animated);
    presenter->beginAppearanceTransition(true, animated);
    View *view = top->view();
    const QRectF away = view->frame().translated(0, view->frame().height());
    QPointer<ViewController> from = top, gone = dismissed, to = presenter;
    Animation::animate(presenter, animated ? kPresentationSeconds : 0, [view, away] { view->setFrame(away); },
                       [from, gone, to, completion](bool) {
                           if (from)
                               from->endAppearanceTransition();
                           if (gone) {
                               gone->m_presenting = nullptr;
                               // Deleting the lowest dismissed screen suffices, as its destructor
                               // deletes the one it presents. If A presents B and B presents C,
                               // dismissing from A slides C away and destroys B, which takes C
                               // along.
                               gone->deleteLater();
                           }
                           if (to)
                               to->endAppearanceTransition();
                           if (completion)
                               completion();
                       });
}
