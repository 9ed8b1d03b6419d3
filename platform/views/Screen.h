#pragma once
#include <QRectF>
#include <QSizeF>

// The main screen, in points: 375 x 667 by default, or one of the other
// sizes the app is laid out for: 320 x 480, 320 x 568, 414 x 736 and the
// tall 375 x 812. The environment setting TAVORAN_SCREEN picks one by its
// size ("320x568") or, for the tall one, "tall"; tests set it with setSize.
// Windows made afterwards take the size.
namespace Screen {

QRectF bounds();
qreal width();
qreal height();
// True when the screen is exactly 812 points high.
bool isTallScreen();
// Overrides the size chosen by the environment. A size the app is not laid
// out for changes nothing and returns false.
bool setSize(const QSizeF &size);
// The tall size, or the default one.
void setTall(bool tall);
// Back to the size the environment chooses.
void resetSize();

}  // namespace Screen
