/*
 * Keeps one window as the key window and stacks its subviews in two layers: the root's view and
 * the presented screens, tracked in a content list, lie below the other subviews. Replacing the
 * root hides the old controller's view before the new one comes in. Work meant for after the first
 * frame waits in a list until a view reports its paint; once that has happened, it is posted
 * directly.
 */
#include "platform/views/Window.h"

#include "platform/views/Application.h"
#include "platform/views/Screen.h"
#include "platform/views/ViewController.h"

#include <QTimer>

namespace {

QPointer<Window> &keyWindow()
{
    // Turns null when the window is destroyed, so the next key() makes a new one.
    static QPointer<Window> window;
    return window;
}

}  // namespace

Window::Window() : View(Screen::bounds())
{
    setWindowTitle(Application::windowTitle());
    setFixedSize(Screen::bounds().size().toSize());
    setBackgroundColor(Qt::black);
    if (!keyWindow())
        keyWindow() = this;
}

Window::~Window()
{
    delete m_root;
}

Window *Window::key()
{
    if (!keyWindow())
        (new Window)->makeKeyAndVisible();
    return keyWindow();
}

void Window::makeKeyAndVisible()
{
    keyWindow() = this;
    show();
}

void Window::afterFirstFrame(QObject *context, std::function<void()> work)
{
    if (!context)
        return;
    if (m_framePainted)
        QTimer::singleShot(0, context, std::move(work));
    else
        m_afterFirstFrame.append({context, std::move(work)});
}

void Window::viewPainted()
{
    if (m_framePainted)
        return;
    m_framePainted = true;
    // Two turns on: the frame is on the screen, and what the views painted
    // in it posted for the next turn runs first.
    QTimer::singleShot(0, this, [this] {
        // The list is emptied before the loop, and posting with the context as receiver drops work
        // whose context goes before its turn.
        for (auto &[context, work] : std::exchange(m_afterFirstFrame, {}))
            if (context)
                QTimer::singleShot(0, context.data(), std::move(work));
    });
}

void Window::setRootViewController(ViewController *controller)
{
    if (controller == m_root)
        return;
    ViewController *old = m_root;
    m_root = controller;
    if (old) {
        old->beginAppearanceTransition(false, false);
        if (old->isViewLoaded())
            old->view()->setHidden(true);
        old->endAppearanceTransition();
        // Deferred to the event loop, so code of the old controller that asked for the change can
        // still return.
        old->deleteLater();
    }
    if (!controller)
        return;
    controller->setParent(this);
    View *view = controller->view();
    view->setFrame(bounds());
    m_content.removeAll(nullptr);
    m_content.prepend(view);
    addSubview(view);
    view->setHidden(false);
    view->lower();
    controller->beginAppearanceTransition(true, false);
    controller->endAppearanceTransition();
}

void Window::addPresentedView(View *view)
{
    m_content.removeAll(nullptr);
    m_content.removeAll(view);
    addSubview(view);
    placeAboveContent(view);
    m_content.append(view);
}

void Window::placeAboveContent(View *view)
{
    // The first subview that is not content is the lowest overlay.
    for (View *subview : subviews()) {
        // With the root, screen A and a toast in place, a new screen B skips the root, A and
        // itself, and goes under the toast.
        if (subview != view && !m_content.contains(subview)) {
            view->stackUnder(subview);
            return;
        }
    }
}

void Window::touchEnded(const Touch &touch)
{
    if (m_unhandledTouchEnded)
        m_unhandledTouchEnded(touch);
}
