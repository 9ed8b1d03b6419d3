/*
 * Finds, presses and fills elements of the key window through Qt's accessibility tree. One
 * recursive walk, collect(), feeds the lookups: showing() runs it with a visibility filter and
 * inTree() without one, while named(), pressable() and describeShowing() work on what showing()
 * returns. Each call walks the tree afresh and keeps nothing, so a result describes the window as
 * it was at that moment.
 */
#include "tests/app/ScreenReading.h"

#include "platform/views/Window.h"

#include <QAccessibleInterface>

namespace screen_reading {

namespace {

// Judges the element by its own state flags and says nothing of its parents: collect() covers
// those from above, isShowing() by climbing.
bool showsItself(QAccessibleInterface *element)
{
    return element && !element->state().invisible && !element->state().offscreen;
}

// The elements under `element`, itself first, that `enter` lets in: what it
// refuses is skipped with all it holds.
void collect(QAccessibleInterface *element, bool (*enter)(QAccessibleInterface *), QList<QAccessibleInterface *> &found)
{
    // A null element ends the walk here, so neither the window lookup nor child() needs a check of
    // its own.
    if (!element || !enter(element))
        return;
    found.append(element);
    for (int i = 0; i < element->childCount(); ++i)
        collect(element->child(i), enter, found);
}

QAccessibleInterface *windowElement() { return QAccessible::queryAccessibleInterface(Window::key()); }

}  // namespace

QList<QAccessibleInterface *> showing()
{
    QList<QAccessibleInterface *> found;
    collect(windowElement(), showsItself, found);
    return found;
}

QAccessibleInterface *inTree(const QString &name, QAccessible::Role role)
{
    QList<QAccessibleInterface *> all;
    collect(windowElement(), [](QAccessibleInterface *) { return true; }, all);
    for (QAccessibleInterface *element : all)
        if (element->role() == role && element->text(QAccessible::Name) == name)
            return element;
    return nullptr;
}

bool isShowing(QAccessibleInterface *element)
{
    for (; element; element = element->parent())
        if (!showsItself(element))
            return false;
    return true;
}

QAccessibleInterface *named(const QString &name, QAccessible::Role role)
{
    for (QAccessibleInterface *element : showing())
        if (element->role() == role && element->text(QAccessible::Name) == name)
            return element;
    return nullptr;
}

QAccessibleInterface *named(const QString &name)
{
    for (QAccessibleInterface *element : showing())
        if (element->text(QAccessible::Name) == name)
            return element;
    return nullptr;
}

bool offersPress(QAccessibleInterface *element)
{
    QAccessibleActionInterface *actions = element->actionInterface();
    return actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
}

QList<QAccessibleInterface *> pressable()
{
    QList<QAccessibleInterface *> found;
    for (QAccessibleInterface *element : showing())
        if (offersPress(element))
            found.append(element);
    return found;
}

bool press(QAccessibleInterface *element)
{
    // offersPress() reads its argument without a null check, so the null test has to come first.
    if (!element || !offersPress(element))
        return false;
    element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

QAccessibleInterface *pressableInTheMiddle()
{
    // Element rectangles are in screen coordinates, so the window's centre is mapped to them
    // before the comparison.
    const QPoint middle = Window::key()->mapToGlobal(Window::key()->rect().center());
    QAccessibleInterface *top = nullptr;
    // Runs to the end instead of stopping at the first hit: if a button and then an overlay both
    // cover the middle, the overlay comes later in the list and replaces the button.
    for (QAccessibleInterface *element : pressable())
        if (element->rect().contains(middle))
            top = element;
    return top;
}

QAccessibleInterface *field(const QString &name) { return named(name, QAccessible::EditableText); }

bool fill(const QString &name, const QString &text)
{
    QAccessibleInterface *editable = field(name);
    if (!editable)
        return false;
    editable->setText(QAccessible::Value, text);
    return true;
}

QString describeShowing()
{
    QString lines;
    for (QAccessibleInterface *element : showing())
        lines += QStringLiteral("%1 %2%3\n")
                     .arg(QString::fromLatin1(qAccessibleRoleString(element->role())), element->text(QAccessible::Name),
                          offersPress(element) ? QStringLiteral(" [press]") : QString());
    return lines;
}

}  // namespace screen_reading
