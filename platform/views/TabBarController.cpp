/*
 * Keeps a list of child controllers and shows the view of the selected one. Views are added to the
 * container when first selected and afterwards hidden or shown, so a tab keeps its view while
 * another is in front. Changing the selection also sends the appearance calls and updates whether
 * the bar is hidden.
 */
#include "platform/views/TabBarController.h"

#include "platform/views/NavigationController.h"
#include "platform/views/View.h"

TabBarController::TabBarController(QObject *parent) : ViewController(parent) {}

void TabBarController::setViewControllers(const QList<ViewController *> &controllers)
{
    ViewController *old = selectedViewController();
    // The old selection is told it disappears while it is still a child, before it may be removed.
    if (old && isVisible()) {
        old->beginAppearanceTransition(false, false);
        old->endAppearanceTransition();
    }
    for (ViewController *child : childViewControllers()) {
        // Controllers missing from the new list are deleted, so callers must not use them
        // afterwards.
        if (!controllers.contains(child)) {
            child->leaveParent();
            child->deleteLater();
        }
    }
    for (ViewController *child : controllers)
        if (child)
            adopt(child);
    // Without this, setSelectedIndex(0) would return early when the first tab was selected before.
    // With an empty list the index stays -1 and nothing is selected.
    m_selectedIndex = -1;
    setSelectedIndex(0);
}

ViewController *TabBarController::selectedViewController() const
{
    const QList<ViewController *> children = childViewControllers();
    return m_selectedIndex >= 0 && m_selectedIndex < children.size() ? children.at(m_selectedIndex) : nullptr;
}

QList<ViewController *> TabBarController::visibleChildren() const
{
    ViewController *selected = selectedViewController();
    return selected ? QList<ViewController *>{selected} : QList<ViewController *>{};
}

void TabBarController::setSelectedIndex(int index)
{
    const QList<ViewController *> children = childViewControllers();
    if (index < 0 || index >= children.size() || index == m_selectedIndex)
        return;
    ViewController *from = selectedViewController();
    ViewController *to = children.at(index);
    const bool appearing = m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared;
    if (appearing && from)
        from->beginAppearanceTransition(false, false);
    m_selectedIndex = index;
    View *container = view();
    View *toView = to->view();
    if (toView->parentWidget() != container) {
        container->addSubview(toView);
        // Keeps the tab's view beneath the container's other subviews.
        toView->lower();
    }
    toView->setFrame(container->bounds());
    toView->setHidden(false);
    // Asking for view() on a controller that has none loaded would create it just to hide it.
    if (from && from->isViewLoaded())
        from->view()->setHidden(true);
    if (appearing) {
        // The calls nest: the old one begins to leave before the views change, and ends only after
        // the new one has begun to appear.
        to->beginAppearanceTransition(true, false);
        if (from)
            from->endAppearanceTransition();
        to->endAppearanceTransition();
    }
    updateTabBarVisibility();
}

// Only a selected navigation controller can hide the bar; any other selection shows it. The hook
// runs on a change only.
void TabBarController::updateTabBarVisibility()
{
    auto *navigation = qobject_cast<NavigationController *>(selectedViewController());
    const bool hidden = navigation && navigation->hidesBottomBar();
    if (hidden == m_tabBarHidden)
        return;
    m_tabBarHidden = hidden;
    tabBarHiddenChanged(hidden);
}
