/*
 * Builds a bar of buttons, places it in the target's window and takes it away again. show first
 * closes a bar still up, then creates m_showing, an object that stands for this one showing: the
 * signals that close the menu are connected through it, and deleting it in hide cuts them
 * together. While the menu is up, an event filter on the application watches presses and releases
 * without consuming them. Buttons go through choose, which hides the bar before it runs the
 * action.
 */
#include "platform/views/EditMenu.h"

#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/ScrollView.h"
#include "platform/views/Window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

namespace {

constexpr qreal kMenuHeight = 36;
constexpr qreal kMenuItemPadding = 12;
// Between the bar and its target, and between the bar and the window's sides.
constexpr qreal kMenuGap = 6;
constexpr double kMenuFadeSeconds = 0.15;

}  // namespace

EditMenu &EditMenu::shared()
{
    // Created on first use and not deleted, so no destructor runs at exit.
    static EditMenu *menu = new EditMenu;
    return *menu;
}

void EditMenu::setTargetRect(const QRectF &rect, View *view)
{
    m_targetRect = rect;
    m_targetView = view;
}

bool EditMenu::isMenuVisible() const { return m_showing; }

View *EditMenu::bar() const { return m_showing ? m_bar.data() : nullptr; }

void EditMenu::setMenuVisible(bool visible, bool animated)
{
    if (visible)
        show(animated);
    else
        hide(animated);
}

void EditMenu::show(bool animated)
{
    // Ends the former showing, with its connections and filter, before a new one starts; this
    // happens even when nothing is shown afterwards.
    hide(false);
    auto *window = m_targetView ? qobject_cast<Window *>(m_targetView->window()) : nullptr;
    if (m_items.isEmpty() || !window)
        return;
    View *bar = buildBar();
    const QRectF target = m_targetView->convertRect(m_targetRect, nullptr);
    const QSizeF size = bar->frame().size();
    // Centred on the target but kept off the sides: in a window 320 wide, a bar of 100 over a
    // centre at 30 would start at -20 and is moved to 6.
    const qreal x = qBound(kMenuGap, target.center().x() - size.width() / 2,
                           window->bounds().width() - kMenuGap - size.width());
    // A target top at 50 leaves 50 - 6 - 36 = 8, so the bar goes above; a top at 30 gives -12, so
    // it goes below, no lower than the window's bottom edge.
    const qreal above = target.top() - kMenuGap - size.height();
    const qreal y = above >= 0 ? above : qMin(target.bottom() + kMenuGap, window->bounds().height() - size.height());
    bar->setFrame(QRectF(QPointF(x, y), size));
    window->addSubview(bar);
    m_bar = bar;

    auto *showing = new QObject(this);
    m_showing = showing;
    // The touch that opened the menu may still be down. Its press came before the filter, so its
    // release finds false here and leaves the menu up.
    m_touchBeganOutside = false;
    qApp->installEventFilter(this);
    connect(m_targetView, &QObject::destroyed, showing, [this] { hide(false); });
    for (View *v = m_targetView->superview(); v; v = v->superview())
        if (auto *scroll = qobject_cast<ScrollView *>(v))
            connect(scroll, &ScrollView::didScroll, showing, [this] { hide(true); });
    if (animated) {
        bar->setAlpha(0);
        Animation::animate(bar, kMenuFadeSeconds, [bar] { bar->setAlpha(1); });
    }
}

void EditMenu::hide(bool animated)
{
    if (!m_showing)
        return;
    // Also clears the guarded pointer, so the menu counts as hidden from here on, though the bar
    // may still be fading.
    delete m_showing;
    qApp->removeEventFilter(this);
    View *bar = m_bar;
    m_bar = nullptr;
    if (!bar)
        return;
    // A fading bar must not have an item chosen from it.
    bar->setUserInteractionEnabled(false);
    Animation::animate(bar, animated ? kMenuFadeSeconds : 0, [bar] { bar->setAlpha(0); },
                       [bar](bool) { bar->deleteLater(); });
}

View *EditMenu::buildBar() const
{
    auto *bar = new View;
    bar->setBackgroundColor(Color::rgb(30, 30, 30, 0.92));
    bar->setCornerRadius(8);
    bar->setClipsToBounds(true);
    qreal x = 0;
    for (int index = 0; index < m_items.size(); ++index) {
        if (index > 0) {
            auto *line = new View(QRectF(x, 0, 0.5, kMenuHeight));
            line->setBackgroundColor(Color::rgb(255, 255, 255, 0.3));
            bar->addSubview(line);
            x += 0.5;
        }
        auto *button = new Button;
        button->setFont(Font::system(14));
        button->setTitle(m_items.at(index).title);
        button->setTitleColor(Color::white());
        button->setTitleColor(Color::rgb(255, 255, 255, 0.4), Button::State::Highlighted);
        // A title 28 wide gives a button of 28 + 2 * 12 = 52.
        const qreal width = button->sizeThatFits({}).width() + 2 * kMenuItemPadding;
        button->setFrame(QRectF(x, 0, width, kMenuHeight));
        // Holds the index, not the item: choose looks it up in the items of that moment and checks
        // the range, as they can be replaced while the bar is up.
        button->setAction([index] { shared().choose(index); });
        bar->addSubview(button);
        x += width;
    }
    bar->setFrame(QRectF(0, 0, x, kMenuHeight));
    return bar;
}

void EditMenu::choose(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    // Copied, so the action may set new items while it runs. Hiding first lets it show the menu
    // again.
    const std::function<void()> action = m_items.at(index).action;
    hide(true);
    if (action)
        action();
}

// Returns false throughout, so touches still reach the views under them.
bool EditMenu::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton || !m_bar)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        // Compared in screen coordinates, as the event may be meant for any widget.
        const QRectF onScreen(m_bar->mapToGlobal(QPointF(0, 0)), m_bar->size());
        m_touchBeganOutside = !onScreen.contains(mouse->globalPosition());
    } else if (m_touchBeganOutside) {
        // After the touch has reached what it ended on: that may still see the menu up.
        QTimer::singleShot(0, m_showing, [this] { hide(true); });
    }
    return false;
}
