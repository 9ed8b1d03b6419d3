#pragma once
#include <QFont>

// The system font at a size in points (1 point = 1 pixel at scale 1).
namespace Font {

QFont system(qreal size);
QFont bold(qreal size);

}  // namespace Font
