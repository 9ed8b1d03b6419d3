#pragma once
#include "betting/ServerRecord.h"

#include <QJsonValue>
#include <QString>

// The fields of a rate tier or VIP earning, each named as the server's key ("id" fills ID).
#define VIP_EMODE_FIELDS(X) X(row_number) X(nick_name) X(userstatus) X(price) X(userlevel) X(rate) X(name) \
    X(start_money) X(end_money)

// One row of a rate-tier list (its name, money bounds and rate) or of the
// VIP earnings list (a member brought in, whether they meet the condition,
// their level and the earning from them).
class VipEmode {
public:
    VipEmode() = default;

    // From one object of a list reply; anything but an object gives an empty record.
    static VipEmode withDictionary(const QJsonValue &dictionary);

    const QString &ID() const { return m_ID; }
    VIP_EMODE_FIELDS(SERVER_RECORD_ACCESSOR)

private:
    QString m_ID;
    VIP_EMODE_FIELDS(SERVER_RECORD_MEMBER)
};
