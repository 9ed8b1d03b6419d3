#pragma once
#include "platform/views/View.h"
#include "platform/views/ViewController.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <utility>

// The app's one window, screen-sized, holding the root view controller's
// view and, above it, the screens presented modally. Views added with
// addSubview (alerts, cards, toasts, loading overlays, pop-ups) lie above
// all of them; one takes the touches that land on it unless its user
// interaction is off (a toast lets them through).
class Window : public View {
    Q_OBJECT
public:
    Window();
    ~Window() override;

    // The key window; one is made (and shown) when there is none.
    static Window *key();
    void makeKeyAndVisible();

    // The window owns its root; a new root replaces (and destroys) the old one.
    ViewController *rootViewController() const { return m_root; }
    void setRootViewController(ViewController *controller);

    // Places a presented screen's view above the root and the screens
    // presented before it, below the window's other subviews.
    void addPresentedView(View *view);

    // Runs `work` on the main loop once the window has painted its first
    // frame (at the next turn when it already has); dropped when `context`
    // goes first.
    void afterFirstFrame(QObject *context, std::function<void()> work);
    // A view of the window painted: the first such paint is the window's
    // first frame (the window itself paints nothing where opaque views cover it).
    void viewPainted();

    // Receives the touches that end on the window without a view having
    // taken them (the application delegate's touchesEnded).
    void setUnhandledTouchEnded(std::function<void(const Touch &)> handler) { m_unhandledTouchEnded = std::move(handler); }

protected:
    void touchEnded(const Touch &touch) override;

private:
    void placeAboveContent(View *view);

    bool m_framePainted = false;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_afterFirstFrame;

    QPointer<ViewController> m_root;
    QList<QPointer<View>> m_content;
    std::function<void(const Touch &)> m_unhandledTouchEnded;
};
