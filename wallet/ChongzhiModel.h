#pragma once
#include "betting/ServerRecord.h"

#include <QJsonValue>
#include <QString>

// The fields of an online recharge record named as the server's keys; "id" fills ID.
#define CHONGZHI_MODEL_FIELDS(X) \
    X(row_number) X(user_id) X(recharge_no) X(payment_id) X(amount) X(status) X(add_time) X(complete_time) \
    X(pay_sn) X(cityid) X(proviceid) X(countryid) X(address) X(user_name) X(real_name) X(is_default)

// One online recharge: its amount, time and status ("1" succeeded, "-1"
// failed, anything else in progress).
class ChongzhiModel {
public:
    static ChongzhiModel withDictionary(const QJsonValue &dictionary);

    const QString &ID() const { return m_ID; }
    CHONGZHI_MODEL_FIELDS(SERVER_RECORD_ACCESSOR)

private:
    QString m_ID;
    CHONGZHI_MODEL_FIELDS(SERVER_RECORD_MEMBER)
};
