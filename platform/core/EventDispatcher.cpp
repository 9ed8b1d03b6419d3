/*
 * Sets a process-wide variable that Qt reads when it creates an event dispatcher.
 */
#include "platform/core/EventDispatcher.h"

#include <QByteArray>
#include <QtGlobal>

namespace EventDispatcher {

void chooseQtsOwn()
{
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", QByteArray("1"));
}

}  // namespace EventDispatcher
