#pragma once

// Makes Qt's accessibility describe our views by their own role and label
// (View::accessibilityRole / accessibilityLabel), and press buttons.
namespace ViewAccessibility {

// Installs the interface factory once; every View constructor calls it.
void install();

}  // namespace ViewAccessibility
