#pragma once
#include "platform/views/Button.h"
#include "platform/views/testing/ViewTesting.h"
#include <QAccessible>

// The front-most shown button of a base screen's navigation view named "back".
inline Button *backButton()
{
    const QList<View *> found = view_testing::findViews(
        [](View *view) { return qobject_cast<Button *>(view) && QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name) == QStringLiteral("返回"); });
    return found.isEmpty() ? nullptr : static_cast<Button *>(found.last());
}
