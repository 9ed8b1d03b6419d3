#include "platform/core/EventDispatcher.h"

#include <QtGlobal>

namespace EventDispatcher {

void chooseQtsOwn()
{
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
}

}  // namespace EventDispatcher
