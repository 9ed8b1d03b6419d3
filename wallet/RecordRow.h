#pragma once
#include <QList>
#include <QString>

class Label;
class View;

// The look of the online-recharge and withdrawal rows: the date over the
// time at the left, then the amount, then the outcome, in equal columns.
namespace RecordRow {

// A label of the row's look, added to `cell`.
Label *addLabel(View *cell, qreal pointSize);
// Places the date and time in the first column and `columns` in the others.
void layout(View *cell, Label *dateM, Label *dateH, const QList<View *> &columns);
// The day (before the first blank) and the time (after it) of an "add_time";
// the time is empty when there is no blank.
QString dayOf(const QString &addTime);
QString timeOf(const QString &addTime);

}  // namespace RecordRow
