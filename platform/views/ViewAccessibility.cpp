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
        if (action == pressAction() && view()->isEnabled())
            view()->accessibilityActivate();
        else
            QAccessibleWidget::doAction(action);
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
