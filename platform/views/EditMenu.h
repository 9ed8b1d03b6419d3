#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <functional>

class View;

// The shared edit menu: a small dark bar of titled items ("copy",
// "delete") over a target rectangle of a view, or under it when the bar
// would pass the top of the window. It stays on screen until an item is
// chosen (the menu closes, then runs the item's action), a touch that began
// outside the bar ends, a scroll view around the target scrolls, or the
// target view goes. With no items, or no target on screen, it shows nothing.
class EditMenu : public QObject {
    Q_OBJECT
public:
    struct Item {
        QString title;
        std::function<void()> action;
    };

    static EditMenu &shared();

    // The items of the next showing, left to right.
    QList<Item> menuItems() const { return m_items; }
    void setMenuItems(const QList<Item> &items) { m_items = items; }
    // In `view`'s coordinates; read when the menu is shown.
    void setTargetRect(const QRectF &rect, View *view);
    bool isMenuVisible() const;
    void setMenuVisible(bool visible, bool animated);
    // The bar while the menu is visible.
    View *bar() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EditMenu() = default;
    void show(bool animated);
    void hide(bool animated);
    View *buildBar() const;
    void choose(int index);

    QList<Item> m_items;
    QRectF m_targetRect;
    QPointer<View> m_targetView;
    QPointer<View> m_bar;
    // Lives while the menu shows: what closes it is connected through it.
    QPointer<QObject> m_showing;
    bool m_touchBeganOutside = false;
};
