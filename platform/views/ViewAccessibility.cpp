#include "platform/views/ViewAccessibility.h"

#include "platform/views/AccessibleNames.h"
#include "platform/views/CollectionView.h"
#include "platform/views/ReusableCell.h"
#include "platform/views/TableView.h"
#include "platform/views/TapGesture.h"
#include "platform/views/TextInput.h"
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

// What the views around `view` let show of it, in its window's coordinates:
// each clips what lies inside it, the window included.
QRectF shownRect(const View *view)
{
    QRectF shown = view->convertRect(view->bounds(), nullptr);
    for (const QWidget *outer = view->parentWidget(); outer && !shown.isEmpty(); outer = outer->parentWidget())
        if (const auto *around = qobject_cast<const View *>(outer))
            shown &= around->convertRect(around->bounds(), nullptr);
    return shown;
}

// Of a grid over `area` (window coordinates), its centre first, the first
// point whose hit-test `takes`.
std::optional<QPointF> firstPointTaken(View *window, const QRectF &area, const std::function<bool(View *hit)> &takes)
{
    constexpr int kSteps = 5;
    for (int row = 0; row < kSteps; ++row) {
        for (int column = 0; column < kSteps; ++column) {
            const int y = (row + kSteps / 2) % kSteps;
            const int x = (column + kSteps / 2) % kSteps;
            const QPointF at(area.left() + (x + 0.5) * area.width() / kSteps, area.top() + (y + 0.5) * area.height() / kSteps);
            if (takes(window->hitTest(at)))
                return at;
        }
    }
    return std::nullopt;
}

// A point of `view`, in its window's coordinates, where a touch would land
// on a view that `takes` now. A view that is hidden, clipped out, takes no
// touches, sits in one that does not, or is covered everywhere, has none.
std::optional<QPointF> touchPoint(View *view, const std::function<bool(View &hit)> &takes)
{
    auto *window = qobject_cast<View *>(view->window());
    const QRectF area = shownRect(view);
    if (!window || area.isEmpty())
        return std::nullopt;
    return firstPointTaken(window, area, [&takes](View *hit) { return hit && takes(*hit); });
}

// Whether `over` is drawn above `under`, neither lying in the other: at the
// view both lie in, the branch of `over` comes later.
bool drawnAbove(const QWidget *over, const QWidget *under)
{
    for (const QWidget *overBranch = over; overBranch->parentWidget(); overBranch = overBranch->parentWidget()) {
        const QWidget *common = overBranch->parentWidget();
        for (const QWidget *underBranch = under; underBranch->parentWidget(); underBranch = underBranch->parentWidget())
            if (underBranch->parentWidget() == common)
                return common->children().indexOf(overBranch) > common->children().indexOf(underBranch);
    }
    return false;
}

// Whether some of what shows of `view` is in front: a touch there would land
// on it, inside it, on a view it lies in, or on one drawn below it; not on a
// view drawn over it (a pop-up, its backdrop, the loading overlay, a panel
// laid on top).
bool inFront(View *view)
{
    auto *window = qobject_cast<View *>(view->window());
    const QRectF area = shownRect(view);
    if (!window || area.isEmpty())
        return false;
    if (window == view)
        return true;
    return firstPointTaken(window, area, [view](View *hit) {
        return !hit || hit->isDescendantOf(view) || view->isDescendantOf(hit) || !drawnAbove(hit, view);
    }).has_value();
}

// The view's own tap recogniser, if enabled.
TapGesture *ownTap(const View *view)
{
    for (GestureRecognizer *recognizer : view->gestureRecognizers())
        if (auto *tap = qobject_cast<TapGesture *>(recognizer); tap && tap->isEnabled())
            return tap;
    return nullptr;
}

// A table's or collection's own tap picks the row under the finger: each row
// is pressed apart, not the list as a whole.
bool picksRows(const View *view) { return qobject_cast<const TableView *>(view) || qobject_cast<const CollectionView *>(view); }

// The name the view was given, else what it shows.
QString ownName(const View *view)
{
    const QString given = view->accessibleName();
    return given.isEmpty() ? view->accessibilityLabel() : given;
}

// The tap recogniser that makes a view tappable, if any: its own, or for a
// row that has a name of its own, the tap of the list that picks it.
TapGesture *tapOf(const View *view)
{
    if (qobject_cast<const ReusableCell *>(view)) {
        if (ownName(view).isEmpty())
            return nullptr;
        for (const View *list = view->superview(); list; list = list->superview())
            if (picksRows(list))
                return ownTap(list);
        return nullptr;
    }
    return picksRows(view) ? nullptr : ownTap(view);
}

bool pressable(const View *view) { return view->accessibilityActivatable() || tapOf(view); }

// What the view is called: the name it was given, else what it shows, else
// for a control, what is on or under it.
QString nameOf(const View *view)
{
    if (const QString own = ownName(view); !own.isEmpty())
        return own;
    return pressable(view) ? AccessibleNames::composed(*view) : QString();
}

// A press as a touch makes it: a control's own action when a touch could
// reach the control, a tap where a touch on the view would reach the tap
// recogniser it goes to. A disabled view takes neither.
void press(View *view)
{
    if (!view->isEnabled())
        return;
    if (view->accessibilityActivatable()) {
        if (touchPoint(view, [view](View &hit) { return hit.isDescendantOf(view); }))
            view->accessibilityActivate();
    } else if (TapGesture *tap = tapOf(view)) {
        const auto at = touchPoint(view, [tap, view](View &hit) {
            return hit.isDescendantOf(view) && TouchTracker::instance().wouldReach(*tap, hit);
        });
        if (at)
            TouchTracker::instance().tap(qobject_cast<View *>(view->window()), *at);
    }
}

class ViewInterface : public QAccessibleWidget {
public:
    explicit ViewInterface(View *view) : QAccessibleWidget(view, view->accessibilityRole()) {}

    View *view() const { return static_cast<View *>(widget()); }

    QAccessible::Role role() const override { return view()->accessibilityRole(); }

    // What a screen reader may present as showing is on the window's screen,
    // not clipped out, not behind a view in front of it, nor read in the name
    // of a button over it; the view adds its own state (selected, checked, busy).
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (hiddenOnScreen(view())) {
            state.invisible = true;
            state.offscreen = true;
        } else if (!inFront(view()) || AccessibleNames::readByAButtonOver(*view())) {
            state.offscreen = true;
        }
        view()->addAccessibilityState(state);
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? nameOf(view()) : QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (pressable(view()))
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

// A text input is one field: its node reads and edits the text through its
// editor's, which is no node of its own.
class FieldInterface : public ViewInterface {
public:
    explicit FieldInterface(TextInput *input) : ViewInterface(input) {}

    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QAccessible::State state() const override
    {
        QAccessible::State state = ViewInterface::state();
        if (QAccessibleInterface *edit = editor()) {
            const QAccessible::State editing = edit->state();
            state.focusable = editing.focusable;
            state.focused = editing.focused;
            state.editable = editing.editable;
            state.readOnly = editing.readOnly;
            state.multiLine = editing.multiLine;
            state.passwordEdit = editing.passwordEdit;
        }
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        QAccessibleInterface *edit = editor();
        return kind == QAccessible::Value && edit ? edit->text(kind) : ViewInterface::text(kind);
    }

    void setText(QAccessible::Text kind, const QString &text) override
    {
        if (QAccessibleInterface *edit = editor(); kind == QAccessible::Value && edit)
            edit->setText(kind, text);
        else
            ViewInterface::setText(kind, text);
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface || type == QAccessible::EditableTextInterface) {
            QAccessibleInterface *edit = editor();
            return edit ? edit->interface_cast(type) : nullptr;
        }
        return ViewInterface::interface_cast(type);
    }

private:
    QAccessibleInterface *editor() const
    {
        QWidget *editor = static_cast<TextInput *>(view())->editor();
        return editor ? QAccessible::queryAccessibleInterface(editor) : nullptr;
    }
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    if (auto *input = qobject_cast<TextInput *>(object))
        return new FieldInterface(input);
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

void tellStateChanged(View *view, QAccessible::State changed)
{
    QAccessibleStateChangeEvent event(view, changed);
    QAccessible::updateAccessibility(&event);
}

}  // namespace ViewAccessibility
