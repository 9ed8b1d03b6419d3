/*
 * Builds the option sets that API requests start from: a time-out read from the settings on each
 * call and, for member requests, two headers taken from the member record at that moment. Both
 * member variants start from the plain one, so a change there reaches them too, while options
 * already returned keep the tokens they were made with.
 */
#include "Common/WPHTTPSessionManager.h"

#include "Common/AppSettings.h"
#include "Common/UserManager.h"

HttpRequestOptions WPHTTPSessionManager::plainClient()
{
    HttpRequestOptions options;
    options.timeoutMs = AppSettings::value(QStringLiteral("requestTimeoutMs")).toInt();
    return options;
}

HttpRequestOptions WPHTTPSessionManager::sharedClient()
{
    HttpRequestOptions options = plainClient();
    const UserManager *user = UserManager::sharedUser();
    const QString sessionToken = user->SessionToken();
    if (!sessionToken.isEmpty()) {
        // An unset field is written as text: with the token abc, a null memberid gives
        // "(null)|abc" and an empty one "|abc".
        const QString memberid = user->memberid().isNull() ? QStringLiteral("(null)") : user->memberid();
        const QString accessToken = user->accessToken().isNull() ? QStringLiteral("(null)") : user->accessToken();
        options.headers.append({"Session-Token", QStringLiteral("%1|%2").arg(memberid, sessionToken).toUtf8()});
        options.headers.append({"Authorization", QStringLiteral("Bearer %1").arg(accessToken).toUtf8()});
    }
    return options;
}

HttpRequestOptions WPHTTPSessionManager::memberClient()
{
    HttpRequestOptions options = plainClient();
    const UserManager *user = UserManager::sharedUser();
    options.headers.append({"Session-Token", QStringLiteral("%1|%2").arg(user->memberid(), user->SessionToken()).toUtf8()});
    options.headers.append({"Authorization", QStringLiteral("Bearer %1").arg(user->accessToken()).toUtf8()});
    return options;
}
