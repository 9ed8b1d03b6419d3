#include "platform/outside/PushClient.h"

#include <QDebug>

PushClient &PushClient::shared()
{
    static PushClient client;
    return client;
}

void PushClient::setupWithOption(const QVariantMap &, const Setup &setup)
{
    m_setup = setup;
    qInfo("push client: started on channel %s (%s); waiting for a device token",
          qPrintable(setup.channel), setup.production ? "production" : "development");
}
