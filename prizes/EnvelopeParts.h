#pragma once
#include <QColor>
#include <QImage>

// The red envelope's two parts, drawn once and kept: the upper flap, whose
// lower edge curves down, and the lower part, whose upper edge curves down
// under it.
namespace EnvelopeParts {

QImage upperFlap();
QImage lowerPart();
// The envelope's gold (the coin, the packet's lines).
QColor gold();

}  // namespace EnvelopeParts
