/*
 * Keeps the setup and the alias as fields of one shared object, and answers an alias request with
 * the timeout code.
 */
#include "platform/outside/PushClient.h"

#include "platform/core/Dispatch.h"
#include "platform/views/Application.h"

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

void PushClient::resetBadge() { Application::setApplicationIconBadgeNumber(0); }

void PushClient::setAlias(const QString &alias, int sequence, AliasCompletion completion)
{
    // Copies of both go to the completion, so a later setAlias cannot change what an earlier one
    // is told.
    m_alias = alias;
    m_aliasSequence = sequence;
    if (completion)
        dispatch::mainAsync([completion, alias, sequence] { completion(timeoutResultCode, alias, sequence); });
}
