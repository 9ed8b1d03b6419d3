/*
 * Blocks requests by scheme alone. Pages sharing a profile share one blocker, found again as the
 * profile's direct child.
 */
#include "platform/web/engine/LocalSchemeBlocker.h"

#include <QStringList>
#include <QWebEngineProfile>

void LocalSchemeBlocker::installOn(QWebEngineProfile &profile)
{
    if (profile.findChild<LocalSchemeBlocker *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    profile.setUrlRequestInterceptor(new LocalSchemeBlocker(&profile));
}

void LocalSchemeBlocker::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    static const QStringList appsOwn{QStringLiteral("qrc"), QStringLiteral("file")};
    // Other requests are left untouched, not explicitly allowed.
    if (appsOwn.contains(info.requestUrl().scheme()))
        info.block(true);
}
