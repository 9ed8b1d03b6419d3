/*
 * Gives frame geometry a second set of names, mostly by forwarding to ViewExtension, so a change
 * there shows here too. Origin, right and bottom are worked out here from the frame itself. The
 * edge setters move the view and do not resize it.
 */
#include "ui/ViewFLExtension.h"

#include "platform/views/View.h"

namespace ViewFLExtension {

qreal originX(const View &view) { return ViewExtension::X(view); }
void setOriginX(View &view, qreal x) { ViewExtension::setX(view, x); }
qreal originY(const View &view) { return ViewExtension::Y(view); }
void setOriginY(View &view, qreal y) { ViewExtension::setY(view, y); }
QPointF origin(const View &view) { return view.frame().topLeft(); }

void setOrigin(View &view, const QPointF &origin)
{
    // Sets x and y in one frame change, where setOriginX and setOriginY would need two.
    view.setFrame(QRectF(origin, view.frame().size()));
}

qreal width(const View &view) { return ViewExtension::Sw(view); }
void setWidth(View &view, qreal width) { ViewExtension::setSw(view, width); }
qreal height(const View &view) { return ViewExtension::Sh(view); }
void setHeight(View &view, qreal height) { ViewExtension::setSh(view, height); }
qreal left(const View &view) { return ViewExtension::X(view); }
void setLeft(View &view, qreal x) { ViewExtension::setX(view, x); }
qreal top(const View &view) { return ViewExtension::Y(view); }
void setTop(View &view, qreal y) { ViewExtension::setY(view, y); }
qreal right(const View &view) { return view.frame().right(); }
// Turns the edge into an origin with the present width: right 100 at width 30 gives x 70. When
// both change, set the width first.
void setRight(View &view, qreal right) { ViewExtension::setX(view, right - width(view)); }
qreal bottom(const View &view) { return view.frame().bottom(); }
// Uses the present height in the same way, so set the height before the bottom edge.
void setBottom(View &view, qreal bottom) { ViewExtension::setY(view, bottom - height(view)); }
qreal centerX(const View &view) { return ViewExtension::Cx(view); }
void setCenterX(View &view, qreal x) { ViewExtension::setCx(view, x); }
qreal centerY(const View &view) { return ViewExtension::Cy(view); }
void setCenterY(View &view, qreal y) { ViewExtension::setCy(view, y); }

}  // namespace ViewFLExtension
