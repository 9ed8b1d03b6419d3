#include "platform/views/ViewAccessibility.h"

#include "platform/views/TapGesture.h"
#include "platform/views/TouchTracker.h"
#include "platform/views/View.h"

#include <QAccessibleWidget>

#include <functional>
#include <optional>

namespace {

// Hidden or fully transparent, itself or a view it stands in.
bool hiddenOnScreen(const View *view)
{
    for (const QWidget *widget = view; widget; widget = widget->parentWidget()) {
        if (widget->isHidden())
            return true;
        if (const auto *inside = qobject_cast<const View *>(widget); inside && inside->alpha() <= 0)
            return true;
    }
    return false;
}

// Wholly outside its window's bounds.
bool outsideWindow(const View *view)
{
    const auto *window = qobject_cast<const View *>(view->window());
    if (!window || window == view)
        return false;
    return !view->convertRect(view->bounds(), nullptr).intersects(window->bounds());
}

// A point of `view`, in its window's coordinates, where a touch would land
// on a view that `takes` now: of a grid over the view, its centre first, the
// first point whose hit-test `takes`. A view that is hidden, takes no touches,
// sits in one that does not, or is covered everywhere, has none.
std::optional<QPointF> touchPoint(View *view, const std::function<bool(View &hit)> &takes)
{
    auto *window = qobject_cast<View *>(view->window());
    if (!window)
        return std::nullopt;
    constexpr int kSteps = 5;
    const QSizeF size = view->bounds().size();
    for (int row = 0; row < kSteps; ++row) {
        for (int column = 0; column < kSteps; ++column) {
            const int y = (row + kSteps / 2) % kSteps;
            const int x = (column + kSteps / 2) % kSteps;
            const QPointF at((x + 0.5) * size.width() / kSteps, (y + 0.5) * size.height() / kSteps);
            const QPointF inWindow = view->convertPoint(at, nullptr);
            if (View *hit = window->hitTest(inWindow); hit && takes(*hit))
                return inWindow;
        }
    }
    return std::nullopt;
}

// The tap recogniser that makes a view tappable, if any.
TapGesture *tapOf(const View *view)
{
    for (GestureRecognizer *recognizer : view->gestureRecognizers())
        if (auto *tap = qobject_cast<TapGesture *>(recognizer); tap && tap->isEnabled())
            return tap;
    return nullptr;
}

// A press as a touch makes it: a control's own action when a touch could
// reach the control, a tap where a touch would reach the view's tap
// recogniser. A disabled view takes neither.
void press(View *view)
{
    if (!view->isEnabled())
        return;
    if (view->accessibilityActivatable()) {
        if (touchPoint(view, [view](View &hit) { return hit.isDescendantOf(view); }))
            view->accessibilityActivate();
    } else if (TapGesture *tap = tapOf(view)) {
        const auto at = touchPoint(view, [tap](View &hit) { return TouchTracker::instance().wouldReach(*tap, hit); });
        if (at)
            TouchTracker::instance().tap(qobject_cast<View *>(view->window()), *at);
    }
}

class ViewInterface : public QAccessibleWidget {
public:
    explicit ViewInterface(View *view) : QAccessibleWidget(view, view->accessibilityRole()) {}

    View *view() const { return static_cast<View *>(widget()); }

    QAccessible::Role role() const override { return view()->accessibilityRole(); }

    // What a screen reader may present as showing is on the window's screen.
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (hiddenOnScreen(view())) {
            state.invisible = true;
            state.offscreen = true;
        } else if (outsideWindow(view())) {
            state.offscreen = true;
        }
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) {
            const QString name = view()->accessibleName();
            return name.isEmpty() ? view()->accessibilityLabel() : name;
        }
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (view()->accessibilityActivatable() || tapOf(view()))
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &action) override
    {
        if (action != pressAction())
            QAccessibleWidget::doAction(action);
        else
            press(view());
    }
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    if (auto *view = qobject_cast<View *>(object))
        return new ViewInterface(view);
    return nullptr;
}

}  // namespace

namespace ViewAccessibility {

void install()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace ViewAccessibility
