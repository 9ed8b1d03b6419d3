#pragma once
#include <QAccessible>

class View;

// Makes Qt's accessibility describe our views by their own role and label
// (View::accessibilityRole / accessibilityLabel), and press controls and
// views made tappable by a tap recogniser, where a touch would reach them.
namespace ViewAccessibility {

// Installs the interface factory once; every View constructor calls it.
void install();

// Tells a screen reader that the `changed` parts of `view`'s state changed.
void tellStateChanged(View *view, QAccessible::State changed);

}  // namespace ViewAccessibility
