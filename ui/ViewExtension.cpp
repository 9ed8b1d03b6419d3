/*
 * Reads and writes a view's geometry through its frame or its centre. The frame setters share
 * changeFrame, which copies the frame, edits the copy and hands it back, so that the view gets one
 * complete new frame.
 */
#include "ui/ViewExtension.h"

#include "platform/views/View.h"

namespace ViewExtension {

namespace {

template <typename Change>
void changeFrame(View &view, Change change)
{
    QRectF frame = view.frame();
    change(frame);
    view.setFrame(frame);
}

}  // namespace

qreal X(const View &view) { return view.frame().x(); }
// moveLeft shifts the whole rectangle; QRectF::setLeft would keep the right edge and change the
// width instead.
void setX(View &view, qreal x) { changeFrame(view, [x](QRectF &f) { f.moveLeft(x); }); }
qreal Y(const View &view) { return view.frame().y(); }
void setY(View &view, qreal y) { changeFrame(view, [y](QRectF &f) { f.moveTop(y); }); }
qreal Sw(const View &view) { return view.frame().width(); }
// The left edge stays, so a wider frame grows to the right.
void setSw(View &view, qreal width) { changeFrame(view, [width](QRectF &f) { f.setWidth(width); }); }
qreal Sh(const View &view) { return view.frame().height(); }
void setSh(View &view, qreal height) { changeFrame(view, [height](QRectF &f) { f.setHeight(height); }); }
qreal Cx(const View &view) { return view.center().x(); }
void setCx(View &view, qreal x) { view.setCenter(QPointF(x, view.center().y())); }
qreal Cy(const View &view) { return view.center().y(); }
void setCy(View &view, qreal y) { view.setCenter(QPointF(view.center().x(), y)); }
QSizeF size(const View &view) { return view.frame().size(); }
void setSize(View &view, const QSizeF &size) { changeFrame(view, [size](QRectF &f) { f.setSize(size); }); }
qreal cornerRad(const View &view) { return view.cornerRadius(); }

void setCornerRad(View &view, qreal radius)
{
    view.setCornerRadius(radius);
    // Clipping stays on even when the radius is set back to 0.
    view.setClipsToBounds(true);
}

}  // namespace ViewExtension
