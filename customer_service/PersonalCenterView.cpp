/*
 * Moves a side panel with the finger and reports by notification whether it closes or stays; it
 * does not hide the panel itself.
 */
#include "customer_service/PersonalCenterView.h"

#include "platform/core/NotificationCenter.h"
#include "platform/views/Color.h"
#include "platform/views/PanGesture.h"
#include "platform/views/Screen.h"

namespace {

const QString panelClosedNotification = QStringLiteral("SUSPENSIONVIEWDISAPPER_NOTIFICATIONNAME");
const QString panelKeptNotification = QStringLiteral("SUSPENSIONVIEWSHOW_NOTIFICATIONNAME");

}  // namespace

PersonalCenterView::PersonalCenterView(const QRectF &frame) : TableView(frame)
{
    setDataSource(this);
    setDelegate(this);
}

void PersonalCenterView::didSelectRow(TableView &, const IndexPath &)
{
    NotificationCenter::defaultCenter().post(panelClosedNotification);
}

PersonalCenterMainView::PersonalCenterMainView(const QRectF &frame) : View(frame)
{
    setBackgroundColor(Color::white());
    addSubview(new PersonalCenterView(bounds()));
    addGestureRecognizer(new PanGesture([this](GestureRecognizer &pan) { handlePan(static_cast<PanGesture &>(pan)); }));
}

void PersonalCenterMainView::handlePan(PanGesture &pan)
{
    const QPointF moved = pan.translationInView(nullptr);
    QRectF at = frame();
    at.moveLeft(at.x() + moved.x());
    setFrame(at);
    // Zeroing the translation makes the next call bring just the movement since this one; without
    // it, distance already applied to the frame would be added again.
    pan.setTranslation(QPointF(0, 0), nullptr);
    if (pan.state() != GestureRecognizer::State::Ended)
        return;
    // On a screen 400 wide the limit is 164: a right edge at 150 posts the closed notification,
    // one at 200 the kept one.
    NotificationCenter::defaultCenter().post(frame().right() < 0.82 * 0.5 * Screen::width() ? panelClosedNotification
                                                                                           : panelKeptNotification);
}
