/*
 * Splits a channel list into online and offline columns. Offline channels are written to their
 * lists as they are met, while online ones are collected, sorted and only then written, so that
 * all their lists take on the same order.
 */
#include "wallet/RechargeChannels.h"

#include "platform/core/Strings.h"

#include <QJsonObject>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// Appends each key of `channel` to its list.
void appendKeys(const QJsonObject &channel, std::initializer_list<std::pair<const char *, QJsonArray *>> lists)
{
    // A key the channel lacks still adds an entry, a JSON null; skipping it would shift every
    // later channel in that list alone.
    for (const auto &[key, list] : lists)
        list->append(channel.value(QLatin1String(key)));
}

}  // namespace

RechargeChannels RechargeChannels::fromResult(const QJsonArray &result)
{
    std::vector<QJsonObject> online;
    RechargeChannels c;
    for (const QJsonValue &element : result) {
        const QJsonObject channel = element.toObject();
        // Whatever is not type 2 counts as offline, including elements without keys.
        if (Strings::integerValue(channel.value(QLatin1String("type"))) == 2)
            online.push_back(channel);
        else
            appendKeys(channel, {{"id", &c.type2Arr}, {"title", &c.type2Name}, {"IsSdkEffective", &c.type2Pay},
                                 {"max_paymoney", &c.maxArrXia}, {"min_paymoney", &c.xinArrXia}, {"PayType", &c.typeNew2}});
    }
    // The stable sort keeps equal keys in arrival order: 3, 1, 3 becomes 1, first 3, second 3.
    std::stable_sort(online.begin(), online.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return Strings::integerValue(a.value(QLatin1String("KfPartnerID")))
               < Strings::integerValue(b.value(QLatin1String("KfPartnerID")));
    });
    for (const QJsonObject &channel : online)
        appendKeys(channel, {{"id", &c.type1Arr}, {"title", &c.type1Name}, {"IsSdkEffective", &c.type1Pay},
                             {"max_paymoney", &c.maxArr}, {"min_paymoney", &c.xinArr}, {"ResolveType", &c.ResolveType},
                             {"PaymentRemark", &c.strArr}, {"PayType", &c.typeNew1}});
    return c;
}
