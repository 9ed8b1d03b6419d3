// Common's toasts and small view helpers.
#include "Common/Common.h"

#include "platform/core/Dispatch.h"
#include "platform/views/Button.h"
#include "platform/views/Font.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/Window.h"

#include <QFontMetricsF>
#include <QPointer>

namespace {

// A slot's toast, and how many toasts it has shown: a removal that falls
// due after a later toast was shown leaves that one.
struct Slot {
    QPointer<View> view;
    int shown = 0;
};
Slot longSlot;
Slot shortSlot;

const int toastDurationMs = 1500;

struct ToastShape {
    QSizeF view;
    QSizeF label;
    int lines;
    qreal raise;  // points above the window's centre
};

void removeSlot(Slot &slot)
{
    if (View *view = slot.view.data()) {
        slot.view = nullptr;
        view->removeFromSuperview();
        view->deleteLater();
    }
}

// A toast asked while the slot shows one takes its place: the member reads
// the latest text for 1.5 s.
void show(Slot &slot, const QString &text, const ToastShape &shape)
{
    Window *window = Window::key();
    removeSlot(slot);
    auto *view = new View(QRectF(QPointF(0, 0), shape.view));
    view->setBackgroundColor(Qt::black);
    view->setCornerRadius(10);
    auto *label = new Label(QRectF(QPointF(0, 0), shape.label));
    label->setBackgroundColor(Qt::transparent);
    label->setTextColor(Qt::white);
    label->setTextAlignment(Qt::AlignCenter);
    label->setFont(Font::system(14));
    label->setNumberOfLines(shape.lines);
    label->setText(text);
    label->setCenter(QPointF(shape.view.width() / 2, shape.view.height() / 2));
    view->addSubview(label);
    slot.view = view;
    const QPointF centre = window->bounds().center();
    view->setCenter(QPointF(centre.x(), centre.y() - shape.raise));
    window->addSubview(view);
    const int shown = ++slot.shown;
    dispatch::mainAfter(toastDurationMs, window, [&slot, shown] {
        if (slot.shown == shown)
            removeSlot(slot);
    });
}

}  // namespace

void Common::showNoNetWorkView(const QString &text)
{
    show(longSlot, text, {{150, 40}, {150, 40}, 1, 0});
}

void Common::showAlert(const QString &text)
{
    // Measured with a font one size larger than the label draws with.
    const qreal h = QFontMetricsF(Font::system(15))
                        .boundingRect(QRectF(0, 0, 210, 1e6), Qt::TextWordWrap, text)
                        .height();
    show(longSlot, text, {{250, h + 20}, {210, h}, 0, 0});
}

void Common::showLoginSuccView(const QString &text)
{
    show(shortSlot, text, {{150, 30}, {150, 30}, 1, 90});
}

void Common::showLoginXmppSuccView(const QString &text)
{
    show(shortSlot, text, {{90, 30}, {90, 30}, 1, 20});
}

void Common::unShowNoNetWork() { removeSlot(longSlot); }

void Common::unShowLoginSuccView() { removeSlot(shortSlot); }

void Common::activateButton(Button *button, const QString &imageName)
{
    if (!button || button->isUserInteractionEnabled())
        return;
    button->setUserInteractionEnabled(true);
    button->setBackgroundImage(Images::named(imageName), Button::State::Normal);
}

Label *Common::nagationItemTitleView(const QString &text)
{
    auto *label = new Label(QRectF(0, 0, 120, 44));
    label->setText(text);
    label->setTextAlignment(Qt::AlignCenter);
    label->setTextColor(Qt::white);
    label->setFont(Font::system(18));
    label->setBackgroundColor(Qt::transparent);
    return label;
}
