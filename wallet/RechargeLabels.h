#pragma once
#include <QColor>
#include <QRectF>
#include <QString>

class FatherViewController;
class Label;
class View;

// Labels the recharge screens share.
namespace RechargeLabels {

// A label of the system font of `fontSize` points in `colour`, on `parent`.
Label *add(View *parent, const QRectF &frame, qreal fontSize, const QColor &colour, const QString &text = {});
// The "%@支付" title of a channel's screens, white and centred in the navigation view.
void addChannelTitle(FatherViewController *screen, const QString &channelName);

}  // namespace RechargeLabels
