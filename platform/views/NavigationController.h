#pragma once
#include "platform/views/ViewController.h"

class PanGesture;
class NavigationController;

// Told before and after a navigation controller shows a screen.
class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController &navigation, ViewController *controller, bool animated)
    {
        Q_UNUSED(navigation); Q_UNUSED(controller); Q_UNUSED(animated);
    }
    virtual void didShowViewController(NavigationController &navigation, ViewController *controller, bool animated)
    {
        Q_UNUSED(navigation); Q_UNUSED(controller); Q_UNUSED(animated);
    }
};

// A stack of screens, each filling the controller's view. A push slides the
// new screen in from the right (0.35 s when animated) while the one below
// moves a third of the width to the left; a pop does the reverse. The stack
// (viewControllers) changes at once; the screens popped are destroyed
// (deleteLater) when their pop has ended. No bar is drawn: screens draw
// their own. A drag from the left edge pops (interactivePopGestureRecognizer;
// disable it to switch that off). Pushing a screen that hides the bottom
// bar tells the tab bar controller above.
class NavigationController : public ViewController {
    Q_OBJECT
public:
    explicit NavigationController(ViewController *root = nullptr, QObject *parent = nullptr);
    ~NavigationController() override;

    virtual void pushViewController(ViewController *controller, bool animated);
    // The popped screen (destroyed once the pop has ended), or nullptr at the root.
    virtual ViewController *popViewController(bool animated);
    virtual QList<ViewController *> popToViewController(ViewController *controller, bool animated);
    virtual QList<ViewController *> popToRootViewController(bool animated);
    void setViewControllers(const QList<ViewController *> &controllers, bool animated);

    QList<ViewController *> viewControllers() const;
    ViewController *topViewController() const;
    // True from the start of a push or pop until its animation has ended.
    bool isTransitioning() const { return m_transition.active; }

    bool isNavigationBarHidden() const { return m_navigationBarHidden; }
    void setNavigationBarHidden(bool hidden) { m_navigationBarHidden = hidden; }
    // The edge drag; made with the view.
    PanGesture *interactivePopGestureRecognizer() { view(); return m_edgePan; }
    // True while a screen of the stack asks to hide the bottom bar.
    bool hidesBottomBar() const;

    void setDelegate(NavigationControllerDelegate *delegate) { m_delegate = delegate; }
    NavigationControllerDelegate *delegate() const { return m_delegate; }

protected:
    void loadView() override;
    QList<ViewController *> visibleChildren() const override;

private:
    struct Transition {
        bool active = false;
        int serial = 0;
        QPointer<ViewController> from;
        QPointer<ViewController> to;
        QList<QPointer<ViewController>> removed;
        bool animated = false;
    };
    void show(ViewController *to, QList<ViewController *> removed, bool forward, bool animated);
    void finishTransition(int serial);
    void placeTop();
    void updateBottomBar();
    void edgePanChanged();

    QList<QPointer<ViewController>> m_stack;
    // The screen shown when no transition runs.
    QPointer<ViewController> m_current;
    Transition m_transition;
    bool m_navigationBarHidden = false;
    PanGesture *m_edgePan = nullptr;
    NavigationControllerDelegate *m_delegate = nullptr;
};
