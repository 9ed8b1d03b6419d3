#pragma once
#include <QColor>
#include <QRectF>
#include <QString>

class Label;
class View;

// The labels of the recharge screens.
namespace RechargeLabels {

// A label of the system font of `fontSize` points in `colour`, on `parent`.
Label *add(View *parent, const QRectF &frame, qreal fontSize, const QColor &colour, const QString &text = {});

}  // namespace RechargeLabels
