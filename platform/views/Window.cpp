#include "platform/views/Window.h"

#include "platform/views/Screen.h"
#include "platform/views/ViewController.h"

namespace {

QPointer<Window> &keyWindow()
{
    static QPointer<Window> window;
    return window;
}

}  // namespace

Window::Window() : View(Screen::bounds())
{
    setWindowTitle(QStringLiteral("Tavoran"));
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
        if (subview != view && !m_content.contains(subview)) {
            view->stackUnder(subview);
            return;
        }
    }
}
