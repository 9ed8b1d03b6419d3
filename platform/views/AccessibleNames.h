#pragma once
#include <QString>

class View;

// The names a screen reader gives views that carry no text of their own,
// taken from what a sighted member reads on or beside them.
namespace AccessibleNames {

// A control of its own (it acts on a press or a gesture), which a screen
// reader names and presses apart from the view it sits on.
bool isControl(const View &view);

// A pressable view without a title: the texts of the labels and the words of
// the pictures on it, in reading order; else, for a button laid over other
// views (a transparent one over an icon or a label), those of the views it
// covers. Controls on or under it are named apart and are left out.
QString composed(const View &control);

// Whether `view`'s text is read in the name of a button laid over it
// without a name of its own, so that it need not be offered apart.
bool readByAButtonOver(const View &view);

// A field without a placeholder: its caption, the label that ends before it
// on its line, without the colon after it; empty when it has none.
QString caption(const View &field);

}  // namespace AccessibleNames
