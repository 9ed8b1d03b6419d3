#pragma once
#include <QAccessible>

class View;

// Makes Qt's accessibility describe our views by their own role and label
// (View::accessibilityRole / accessibilityLabel; a control without one by
// what is on or under it), and press controls, views made tappable by a tap
// recogniser and the rows of lists, where a touch would reach them. A text
// input is one field node, its editor none of its own.
namespace ViewAccessibility {

// Installs the interface factory once; every View constructor calls it.
void install();

// Tells a screen reader that the `changed` parts of `view`'s state changed.
void tellStateChanged(View *view, QAccessible::State changed);

}  // namespace ViewAccessibility
