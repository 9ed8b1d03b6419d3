#pragma once
#include <QAccessible>
#include <QList>
#include <QString>

class QAccessibleInterface;

// The app read as a screen reader reads it: only through the accessibility
// tree of the key window, its elements' press action and their texts.
namespace screen_reading {

// The elements presented as showing, in the tree's order (an element after
// another is drawn above it); an element that does not show hides its own.
QList<QAccessibleInterface *> showing();
// The first showing element of `role` named `name`, or nullptr.
QAccessibleInterface *named(const QString &name, QAccessible::Role role);
// The first showing element of any role named `name`, or nullptr.
QAccessibleInterface *named(const QString &name);
// The first element of `role` named `name` anywhere in the tree, showing or not.
QAccessibleInterface *inTree(const QString &name, QAccessible::Role role);
// Whether `element` is presented as showing: it and the elements it is in.
bool isShowing(QAccessibleInterface *element);
// The showing elements that offer a press.
QList<QAccessibleInterface *> pressable();
bool offersPress(QAccessibleInterface *element);
// Presses `element` through its action; false when it offers none.
bool press(QAccessibleInterface *element);
// What a screen reader finds under a finger at the window's middle: the
// element above the others there that offers a press.
QAccessibleInterface *pressableInTheMiddle();
// The showing field named `name`: one node, which takes the text.
QAccessibleInterface *field(const QString &name);
// Types `text` into the field named `name` as a screen reader sets it; false without one.
bool fill(const QString &name, const QString &text);
// Each showing element as "role name", one a line, for messages.
QString describeShowing();

}  // namespace screen_reading
