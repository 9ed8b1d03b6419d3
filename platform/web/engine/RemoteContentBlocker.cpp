/*
 * Works from a list of permitted schemes, so a request with an unfamiliar scheme is blocked too.
 */
#include "platform/web/engine/RemoteContentBlocker.h"

#include <QStringList>

void RemoteContentBlocker::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    static const QStringList carriedByThePage{QStringLiteral("data"), QStringLiteral("blob"), QStringLiteral("about")};
    info.block(!carriedByThePage.contains(info.requestUrl().scheme()));
}
