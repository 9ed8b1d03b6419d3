#pragma once
#include <QRectF>

// The main screen, in points: 375 x 667, or 375 x 812 for the tall profile
// (environment TAVORAN_SCREEN=tall, or setTall for tests).
namespace Screen {

QRectF bounds();
qreal width();
qreal height();
// True when the screen is exactly 812 points high.
bool isTallScreen();
// Overrides the profile chosen by the environment; windows made afterwards use it.
void setTall(bool tall);

}  // namespace Screen
