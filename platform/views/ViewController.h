#pragma once
#include "platform/views/View.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class NavigationController;
class TabBarController;

// A screen: owns its view, made on first use of view() (loadView, then
// viewDidLoad). Containers (the window, navigation and tab bar
// controllers, presentation) send the appearance calls in this order:
// the screen going away gets viewWillDisappear, the screen coming gets
// viewWillAppear, then, when the transition has ended, viewDidDisappear
// and viewDidAppear. A controller owns its child controllers and the
// controller it presents.
class ViewController : public QObject {
    Q_OBJECT
public:
    explicit ViewController(QObject *parent = nullptr);
    ~ViewController() override;

    View *view();
    bool isViewLoaded() const { return m_view != nullptr; }

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }

    // The nearest navigation / tab bar controller above this one.
    NavigationController *navigationController() const;
    TabBarController *tabBarController() const;
    ViewController *parentViewController() const { return m_parentController; }

    // Child controllers (a container's screens, or embedded screens).
    QList<ViewController *> childViewControllers() const;
    void addChildViewController(ViewController *child);
    // Leaves the parent; the caller owns this controller afterwards.
    void removeFromParentViewController();

    // Modal presentation: the screen slides up from the bottom over the
    // whole window (0.3 s when animated), and slides down on dismissal,
    // after which it is destroyed. Dismissing a presented controller, or
    // the one that presented it, ends the presentation.
    void presentViewController(ViewController *controller, bool animated, std::function<void()> completion = {});
    void dismissViewController(bool animated, std::function<void()> completion = {});
    ViewController *presentedViewController() const { return m_presented; }
    ViewController *presentingViewController() const { return m_presenting; }

    // Sent by containers around a transition; repeated calls in the same
    // direction are ignored. They forward to the visible children.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    bool isVisible() const { return m_appearance == Appearance::Appeared; }
    // True from the start of an appearance until the start of a disappearance.
    bool appearsNow() const { return m_appearance == Appearance::Appearing || m_appearance == Appearance::Appeared; }

protected:
    // Makes the view; the default is a plain view of the screen's size.
    // An override calls setView.
    virtual void loadView();
    void setView(View *view);
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }
    // The children whose views show; containers narrow it to the one on top.
    virtual QList<ViewController *> visibleChildren() const { return childViewControllers(); }

private:
    friend class NavigationController;
    friend class TabBarController;
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    void adopt(ViewController *child);
    void leaveParent();
    ViewController *presentationRoot();

    QPointer<View> m_view;
    QString m_title;
    bool m_hidesBottomBarWhenPushed = false;
    bool m_loading = false;
    Appearance m_appearance = Appearance::Disappeared;
    bool m_transitionAnimated = false;
    QPointer<ViewController> m_parentController;
    QList<QPointer<ViewController>> m_children;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
};
