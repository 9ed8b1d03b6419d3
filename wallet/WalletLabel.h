#pragma once
#include <QColor>
#include <QRectF>
#include <QString>

class Label;
class View;

// A label of the wallet's screens: the system font of `fontSize` points in
// `colour`, added to `parent`.
Label *addWalletLabel(View *parent, const QRectF &frame, qreal fontSize, const QColor &colour, const QString &text = {});
