#pragma once
#include "platform/views/Screen.h"

// Where the home screen's parts stand.
namespace HallGeometry {

// `normal` on screens of every height but 812 points, `tall` on those.
inline qreal byHeight(qreal normal, qreal tall) { return Screen::isTallScreen() ? tall : normal; }

// How far the marquee pushes the parts below the banner down.
constexpr qreal marqueeShift = 15;
constexpr qreal infoViewHeight = 75;
constexpr qreal infoViewInset = 9.5;
constexpr qreal caiTypeInset = 4;

}  // namespace HallGeometry
