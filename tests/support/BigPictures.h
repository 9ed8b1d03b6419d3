#pragma once
#include <QByteArray>
#include <QSize>

// Pictures the size of a camera's photos or a server's posters, to show that
// they are read small and off the main thread: red on the left half, blue on
// the right, encoded in the format given ("JPEG", "PNG").
namespace big_pictures {

// 5600 x 5600: read whole it stays under Qt's allocation limit, not under the
// picture cache's memory budget.
constexpr QSize poster{5600, 5600};
// A 48-megapixel photo (8064 x 6048), over Qt's allocation limit whole.
constexpr QSize photo{8064, 6048};

// Made once for each size and format in a run.
QByteArray encoded(const QSize &size, const char *format);

}  // namespace big_pictures
