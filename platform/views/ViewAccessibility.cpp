#include "platform/views/ViewAccessibility.h"

#include "platform/views/View.h"

#include <QAccessibleWidget>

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

// Whether a touch could land on `view` now: at some point of it, the window's
// hit-test finds the view or one inside it. A view that is hidden, takes no
// touches, sits in one that does not, or is covered there, is not reached.
bool reachableByTouch(View *view)
{
    auto *window = qobject_cast<View *>(view->window());
    if (!window)
        return false;
    constexpr int kSteps = 5;
    const QSizeF size = view->bounds().size();
    for (int row = 0; row < kSteps; ++row) {
        for (int column = 0; column < kSteps; ++column) {
            // A grid over the view, its centre first.
            const int y = (row + kSteps / 2) % kSteps;
            const int x = (column + kSteps / 2) % kSteps;
            const QPointF at((x + 0.5) * size.width() / kSteps, (y + 0.5) * size.height() / kSteps);
            const View *hit = window->hitTest(view->convertPoint(at, nullptr));
            if (hit && hit->isDescendantOf(view))
                return true;
        }
    }
    return false;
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
        if (view()->accessibilityActivatable())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &action) override
    {
        if (action != pressAction())
            QAccessibleWidget::doAction(action);
        else if (view()->isEnabled() && reachableByTouch(view()))
            view()->accessibilityActivate();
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
