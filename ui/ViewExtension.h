#pragma once
#include <QSizeF>

class View;

// Frame shorthands for any view: origin, size and centre by component, and
// the corner radius. Each setter changes one component and keeps the rest.
namespace ViewExtension {

qreal X(const View &view);
void setX(View &view, qreal x);
qreal Y(const View &view);
void setY(View &view, qreal y);
qreal Sw(const View &view);
void setSw(View &view, qreal width);
qreal Sh(const View &view);
void setSh(View &view, qreal height);
qreal Cx(const View &view);
void setCx(View &view, qreal x);
qreal Cy(const View &view);
void setCy(View &view, qreal y);
QSizeF size(const View &view);
void setSize(View &view, const QSizeF &size);
qreal cornerRad(const View &view);
// Also clips the view to its rounded corners.
void setCornerRad(View &view, qreal radius);

}  // namespace ViewExtension
