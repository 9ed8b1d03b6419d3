#pragma once
#include "platform/views/ViewController.h"

// A row of child screens of which one, the selected, fills the view. The
// bar itself is the app's to draw: a subclass adds it to view() and
// overrides tabBarHiddenChanged, which is called when the selected screen's
// navigation stack starts or stops asking to hide the bottom bar.
class TabBarController : public ViewController {
    Q_OBJECT
public:
    explicit TabBarController(QObject *parent = nullptr);

    // The controller owns them; replacing them destroys the old ones.
    void setViewControllers(const QList<ViewController *> &controllers);
    QList<ViewController *> viewControllers() const { return childViewControllers(); }
    int selectedIndex() const { return m_selectedIndex; }
    // Shows the child at `index` (the one going away gets the disappearance
    // calls, the new one the appearance calls); an index out of range is ignored.
    void setSelectedIndex(int index);
    ViewController *selectedViewController() const;

    bool isTabBarHidden() const { return m_tabBarHidden; }
    // Re-reads whether the selected screen's stack hides the bottom bar.
    void updateTabBarVisibility();

protected:
    virtual void tabBarHiddenChanged(bool hidden) { Q_UNUSED(hidden); }
    QList<ViewController *> visibleChildren() const override;

private:
    int m_selectedIndex = -1;
    bool m_tabBarHidden = false;
};
