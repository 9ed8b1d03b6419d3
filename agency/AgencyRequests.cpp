/*
 * Sends the GET requests shared by the agency screens and turns their replies into models or text.
 * Each request goes through a temporary manager, and a reply must pass flagIsOne before its
 * content is used. A refused or lost request leaves getShareResouse and readVipCondition silent,
 * while readVipTiers still answers, with nullopt.
 */
#include "agency/AgencyRequests.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "platform/core/Strings.h"
#include "platform/net/FormEncoding.h"

#include <QJsonObject>

namespace AgencyRequests {

bool flagIsOne(const QJsonValue &reply)
{
    return Strings::integerValue(reply.toObject().value(QStringLiteral("flag"))) == 1;
}

QString topText(const QJsonValue &reply, const QString &key) { return Strings::textForm(reply.toObject().value(key)); }

QString memberQueryValue() { return FormEncoding::encodedText(UserManager::sharedUser()->memberid()); }

QString guidQueryValue() { return FormEncoding::encodedText(UserManager::sharedUser()->guid()); }

void getShareResouse(int type, QObject *context, std::function<void(const ShareResouseModel &)> filled)
{
    AFHttpRequestManager().httpGetManager(
        QStringLiteral("%1/api/user/GetShareUrl?guid=%2&type=%3").arg(GetIPUtil::getIP(), guidQueryValue(), QString::number(type)),
        {}, context,
        [filled = std::move(filled)](const QJsonValue &reply) {
            if (flagIsOne(reply))
                filled(ShareResouseModel(reply));
        },
        {});
}

void readVipTiers(QObject *context, std::function<void(const std::optional<QList<VipEmode>> &)> answered)
{
    // answered is copied into both handlers, since either one may be the one to run. The caller
    // can tell a failure, nullopt, from a list that is merely empty.
    AFHttpRequestManager().httpGetManager(
        GetIPUtil::getIP() + QStringLiteral("/api/User/GetWaterRateList?type=1"), {}, context,
        [context, answered](const QJsonValue &reply) {
            if (!flagIsOne(reply))
                return answered(std::nullopt);
            // The list is built off the main thread, so answered runs later than this reply
            // handler. The context is passed on again to cover that second wait.
            ServerRecord::listOffMain<VipEmode>(context, reply.toObject().value(QStringLiteral("result")),
                                                [answered](QList<VipEmode> tiers) { answered(std::move(tiers)); });
        },
        [answered](const QString &) { answered(std::nullopt); });
}

void readVipCondition(QObject *context, std::function<void(const QString &line)> filled)
{
    AFHttpRequestManager().httpGetManager(
        GetIPUtil::getIP() + QStringLiteral("/api/Oauth/GetOauthAndReturnRuleInfo"), {}, context,
        [filled = std::move(filled)](const QJsonValue &reply) {
            if (flagIsOne(reply))
                filled(QStringLiteral("1.条件:VIP分享所发展的用户每天投注满 %1 次;")
                           .arg(topText(reply, QStringLiteral("vip_votecount"))));
        },
        {});
}

}  // namespace AgencyRequests
