#pragma once
#include <QList>
#include <QRectF>

class Label;
class View;

// The columns of the VIP tables' rows: centred 12-point labels side by
// side, each as wide as the others.
namespace VipRowLabels {

void addColumns(View *row, const QList<Label *> &columns);
void layColumns(const QRectF &bounds, const QList<Label *> &columns);

}  // namespace VipRowLabels
