#pragma once
#include <QPointF>

#include "ui/ViewExtension.h"

class View;

// The second set of frame shorthands: origin, edges and centre by name.
// `size` and `setSize` are the same as ViewExtension's.
namespace ViewFLExtension {

qreal originX(const View &view);
void setOriginX(View &view, qreal x);
qreal originY(const View &view);
void setOriginY(View &view, qreal y);
QPointF origin(const View &view);
void setOrigin(View &view, const QPointF &origin);
qreal width(const View &view);
void setWidth(View &view, qreal width);
qreal height(const View &view);
void setHeight(View &view, qreal height);
using ViewExtension::setSize;
using ViewExtension::size;
qreal left(const View &view);
void setLeft(View &view, qreal x);
qreal top(const View &view);
void setTop(View &view, qreal y);
// Origin x + width; the setter moves the view so its right edge is there.
qreal right(const View &view);
void setRight(View &view, qreal right);
// Origin y + height; the setter moves the view so its bottom edge is there.
qreal bottom(const View &view);
void setBottom(View &view, qreal bottom);
qreal centerX(const View &view);
void setCenterX(View &view, qreal x);
qreal centerY(const View &view);
void setCenterY(View &view, qreal y);

}  // namespace ViewFLExtension
