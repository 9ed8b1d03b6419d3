#include "platform/views/ViewAccessibility.h"

#include "platform/views/View.h"

#include <QAccessibleWidget>

namespace {

class ViewInterface : public QAccessibleWidget {
public:
    explicit ViewInterface(View *view) : QAccessibleWidget(view, view->accessibilityRole()) {}

    View *view() const { return static_cast<View *>(widget()); }

    QAccessible::Role role() const override { return view()->accessibilityRole(); }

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
