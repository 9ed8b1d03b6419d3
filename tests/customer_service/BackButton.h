#pragma once
#include "platform/views/Button.h"
#include "platform/views/testing/ViewTesting.h"

// The front-most shown button of a base screen's navigation view named "back".
inline Button *backButton()
{
    const QList<View *> found = view_testing::findViews(
        [](View *view) { return qobject_cast<Button *>(view) && view->accessibleName() == QLatin1String("back"); });
    return found.isEmpty() ? nullptr : static_cast<Button *>(found.last());
}
