/*
 * Posts the claim of one gift with the member's id and both tokens in the headers, and boils every
 * outcome down to one bool. Without complete credentials no request is made.
 */
#include "prizes/GiftClaim.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/GetIPUtil.h"
#include "Common/MemberRequests.h"
#include "Common/UserManager.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Strings.h"
#include "platform/net/HttpSession.h"

#include <QJsonObject>
#include <QPointer>

namespace GiftClaim {

void send(const QString &giftid, QObject *context, std::function<void(bool accepted)> done)
{
    UserManager *member = UserManager::sharedUser();
    if (member->memberid().isEmpty() || member->SessionToken().isEmpty() || member->accessToken().isEmpty()) {
        // Queued rather than called directly, so the caller gets `done` after send has returned on
        // this path too.
        dispatch::mainAsync(QPointer<QObject>(context), [done] { done(false); });
        return;
    }
    HttpRequestOptions options;
    options.sendOnce = true;
    options.headers = {
        {"Session-Token", QStringLiteral("%1|%2").arg(member->memberid(), member->SessionToken()).toUtf8()},
        {"Authorization", QStringLiteral("Bearer %1").arg(member->accessToken()).toUtf8()},
    };
    HttpSession::post(
        GetIPUtil::getIP() + QStringLiteral("/api/User/PullGiftCallback"), {{QStringLiteral("giftid"), giftid}},
        options, MemberRequests::forScreen(context),
        [done](const QJsonValue &reply) {
            // Sign-out handling comes first, so it has already run when `done` hears the result.
            AFHttpRequestManager::handleSignOutCodes(reply);
            done(Strings::integerValue(reply.toObject().value(QStringLiteral("flag"))) == 1);
        },
        [done](const HttpFailure &) { done(false); });
}

}  // namespace GiftClaim
