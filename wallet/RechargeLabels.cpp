/*
 * Builds a configured label and hands it to a parent view in one call, so callers get back a
 * pointer for later changes; the channel title is made this way on a screen's navigation view.
 */
#include "wallet/RechargeLabels.h"

#include "Common/FatherViewController.h"
#include "platform/views/Color.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"

namespace RechargeLabels {

Label *add(View *parent, const QRectF &frame, qreal fontSize, const QColor &colour, const QString &text)
{
    auto *label = new Label(frame);
    label->setFont(Font::system(fontSize));
    label->setTextColor(colour);
    label->setText(text);
    parent->addSubview(label);
    return label;
}

void addChannelTitle(FatherViewController *screen, const QString &channelName)
{
    // 80 points stay free on both sides: a screen 375 wide gives a title 215 wide.
    Label *title = add(screen->navigationView(), QRectF(80, Screen::isTallScreen() ? 50 : 30, Screen::width() - 160, 24),
                       15, Color::white(), QStringLiteral("%1支付").arg(channelName));
    title->setTextAlignment(Qt::AlignHCenter);
}

}  // namespace RechargeLabels
