#pragma once
#include <QJsonArray>

// The recharge channels of a channel-list reply, in the hub's row order:
// online channels ("type" 2) sorted by "KfPartnerID" as a number, equal keys
// in the server's order, and offline channels in the server's order. Each
// list holds one key of every channel, as the server sent it, so index i of
// every list of a section belongs to the same channel.
struct RechargeChannels {
    // Online.
    QJsonArray type1Arr;   // "id"
    QJsonArray type1Name;  // "title"
    QJsonArray type1Pay;   // "IsSdkEffective", the payment id
    QJsonArray maxArr;     // "max_paymoney"
    QJsonArray xinArr;     // "min_paymoney"
    QJsonArray ResolveType;
    QJsonArray strArr;     // "PaymentRemark"
    QJsonArray typeNew1;   // "PayType"
    // Offline.
    QJsonArray type2Arr;
    QJsonArray type2Name;
    QJsonArray type2Pay;
    QJsonArray maxArrXia;
    QJsonArray xinArrXia;
    QJsonArray typeNew2;

    // The channels of a reply's "result"; elements that are not objects count as channels without keys.
    static RechargeChannels fromResult(const QJsonArray &result);
    int onlineCount() const { return int(type1Pay.size()); }
    int offlineCount() const { return int(type2Pay.size()); }
};
