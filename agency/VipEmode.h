#pragma once
#include "betting/ServerRecord.h"

#include <QJsonValue>
#include <QString>

// The fields of a tier or VIP-earnings row, each named as the server's key
// ("id" fills ID).
#define VIP_EMODE_FIELDS(X) \
    X(row_number) X(nick_name) X(userstatus) X(price) X(userlevel) X(rate) X(name) X(start_money) X(end_money)

// One row of a rate-tier list or of the VIP earnings list, its values as
// text.
class VipEmode {
public:
    VipEmode() = default;

    static VipEmode withDictionary(const QJsonValue &dictionary);

    VIP_EMODE_FIELDS(SERVER_RECORD_ACCESSOR)
    const QString &ID() const { return m_ID; }

    // "start-end", each bound read in single precision and printed as the
    // nearest whole number.
    QString moneyRange() const;
    // "未满足" when userstatus reads as an integer below 0, else "满足".
    QString conditionText() const;

private:
    VIP_EMODE_FIELDS(SERVER_RECORD_MEMBER)
    QString m_ID;
};
