#pragma once
#include "ui/ADModel.h"

#include <QList>
#include <QRectF>
#include <optional>

class WPAdView;
class WPAdViewDelagate;

// The operator's advert banner of the lobby's screens: where it stands,
// the entries the last banner reply left on the device, and the carousel
// built from them.
namespace LobbyBanner {

// x 10, y 74 (98 on the tall screen), the screen's width less 20, 13/30 of that high.
QRectF frame();

// The entries stored under "ADModelArray_KEY", in reply order; none when
// nothing (or no array) is stored. An entry whose archive does not read is
// left out.
std::optional<QList<ADModel>> stored();
// Replaces the stored entries.
void store(const QList<ADModel> &entries);

// A started carousel at `frame()` of the entries' pictures, four empty pages
// when there are none, telling `delegate` of taps.
WPAdView *make(const QList<ADModel> &entries, WPAdViewDelagate *delegate);

}  // namespace LobbyBanner
