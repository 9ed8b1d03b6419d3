/*
 * Drives the key window for tests: searches walk its tree of views, and touches go to its native
 * window as QTest mouse events, so hit testing picks the receiver. The touch helpers first get the
 * window's handle, which finishes pending layouts, shows the window and waits for it to become
 * active. Other helpers install simple root screens or save a picture of the window. Because
 * Window::key() makes a window when there is none, a test need not create one first.
 */
#include "platform/views/testing/ViewTesting.h"

#include "platform/core/ManualClock.h"

#include "platform/views/Button.h"
#include "platform/views/Keyboard.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/TextInput.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"

#include <QAccessible>
#include <QDir>
#include <QTest>

namespace view_testing {
namespace {

// Lists a parent before its children, which gives the back-to-front order that findLabel and
// findButton rely on when they take the last match. A hidden or fully transparent view ends the
// walk there, so its children are left out even if they are not hidden themselves.
void collect(View *view, const std::function<bool(View *)> &match, QList<View *> &found)
{
    if (view->isHidden() || view->alpha() <= 0)
        return;
    if (match(view))
        found.append(view);
    for (View *child : view->childViews())
        collect(child, match, found);
}

// A real touch arrives after the event loop has laid out what changed; a
// synthetic one comes at once, so pending layouts are done first.
void layOutPendingViews() { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }

QWindow *keyWindowHandle()
{
    layOutPendingViews();
    Window *window = Window::key();
    if (!window->isVisible())
        window->show();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        // Waits at most a second; the handle is returned whether or not the window became active.
        QTest::qWaitFor([window] { return window->isActiveWindow(); }, 1000);
    }
    return window->windowHandle();
}

QPoint point(const QPointF &p) { return p.toPoint(); }

}  // namespace

bool isShown(const View *view)
{
    for (const View *v = view; v; v = v->superview())
        if (v->isHidden() || v->alpha() <= 0)
            return false;
    // A null view skips the loop and gives false here, as does a view that is in no window or in
    // another one.
    return view && view->window() == Window::key();
}

QList<View *> findViews(const std::function<bool(View *)> &match)
{
    QList<View *> found;
    collect(Window::key(), match, found);
    return found;
}

Label *findLabel(const QString &text)
{
    const QList<View *> found = findViews([&](View *view) {
        auto *label = qobject_cast<Label *>(view);
        return label && label->text() == text;
    });
    // The cast needs no check, since the match accepted labels only.
    return found.isEmpty() ? nullptr : static_cast<Label *>(found.last());
}

Button *findButton(const QString &text)
{
    const QList<View *> found = findViews([&](View *view) {
        if (!qobject_cast<Button *>(view))
            return false;
        // The name comes from the accessibility interface, so a button with a picture and no title
        // can be found too.
        QAccessibleInterface *element = QAccessible::queryAccessibleInterface(view);
        return element && element->text(QAccessible::Name) == text;
    });
    return found.isEmpty() ? nullptr : static_cast<Button *>(found.last());
}

bool tap(View *view)
{
    // Done before the check and the conversion below, as a pending layout can still move the view.
    layOutPendingViews();
    if (!view || !isShown(view))
        return false;
    tapAt(view->convertPoint(view->bounds().center(), nullptr));
    return true;
}

void tapAt(const QPointF &windowPoint)
{
    QWindow *window = keyWindowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, point(windowPoint));
    QTest::mouseRelease(window, Qt::LeftButton, {}, point(windowPoint));
}

void drag(const QPointF &from, const QPointF &to, double seconds, int steps)
{
    QWindow *window = keyWindowHandle();
    steps = qMax(1, steps);
    // The defaults, 0.2 seconds in 10 steps, give 20 ms a move. Going from x 0 to x 100, the moves
    // land on 10, 20 and so on up to 100. The lower bounds keep the division from meeting zero and
    // each wait at 1 ms or more.
    const int stepMs = qMax(1, int(seconds * 1000 / steps));
    QTest::mousePress(window, Qt::LeftButton, {}, point(from));
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(window, point(from + (to - from) * (qreal(i) / steps)), stepMs);
    QTest::mouseRelease(window, Qt::LeftButton, {}, point(to), 1);
}

void press(const QPointF &windowPoint, ManualClock &clock, qint64 holdMs)
{
    QWindow *window = keyWindowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, point(windowPoint));
    // The clock moves while the button is down, so what depends on it sees a held touch. The
    // release then waits the same time for real.
    clock.advance(holdMs);
    QTest::mouseRelease(window, Qt::LeftButton, {}, point(windowPoint), int(holdMs));
}

bool pressByAccessibility(View *view)
{
    QAccessibleInterface *accessible = view ? QAccessible::queryAccessibleInterface(view) : nullptr;
    QAccessibleActionInterface *actions = accessible ? accessible->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

bool typeInto(TextInput *input, const QString &text)
{
    // An input that already has the focus is not tapped again. After a tap the focus is checked
    // once more, because the click may have landed on a view lying on top.
    if (!input || (!input->isFirstResponder() && !tap(input)))
        return false;
    if (!input->isFirstResponder())
        return false;
    // The keys go to the inner editor widget, not to the input view around it.
    QTest::keyClicks(input->editor(), text);
    return true;
}

OnScreenKeyboard::OnScreenKeyboard() { Keyboard::setOnScreen(true); }

OnScreenKeyboard::~OnScreenKeyboard() { Keyboard::setOnScreen(false); }

ViewController *showTapCountingScreen(int &taps)
{
    auto *screen = new ViewController;
    screen->view()->setBackgroundColor(Qt::white);
    auto *button = new Button(Window::key()->bounds());
    // The counter is held by reference, so it must outlive the screen's button.
    button->setAction([&taps] { ++taps; });
    screen->view()->addSubview(button);
    Window::key()->setRootViewController(screen);
    Window::key()->show();
    return screen;
}

NavigationController *showNavigationRoot()
{
    auto *navigation = new NavigationController(new ViewController);
    // The window owns the controller from here on, so the returned pointer is good only until the
    // root is replaced or the window goes.
    Window::key()->setRootViewController(navigation);
    Window::key()->makeKeyAndVisible();
    return navigation;
}

QString shotPath(const QString &name)
{
    QString folder = qEnvironmentVariable("TAVORAN_SHOTS");
    if (folder.isEmpty())
        folder = QDir::temp().filePath(QStringLiteral("tavoran-shots"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(name + QStringLiteral(".png"));
}

QString saveShot(const QString &name)
{
    const QString path = shotPath(name);
    return Window::key()->grab().save(path) ? path : QString();
}

}  // namespace view_testing
