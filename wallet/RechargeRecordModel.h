#pragma once
#include "betting/ServerRecord.h"

#include <QJsonValue>
#include <QString>

// The fields of an offline transfer record named as the server's keys; "id" fills ID.
#define RECHARGE_RECORD_MODEL_FIELDS(X) \
    X(add_time) X(amount) X(bank_card) X(bank_id) X(bank_name) X(real_name) X(payment_id) X(paytype) \
    X(recharge_no) X(user_name) X(user_id) X(status) X(user_ip) X(sys_bank_name) X(sys_bank_card) \
    X(sy_real_name) X(address)

// One offline transfer the member reported: the operator's receiving account
// (sys_bank_name, sy_real_name, sys_bank_card, address), the depositor's
// name and account (real_name, bank_card), the amount, the time and the
// review status (1 approved, 2 refused, else under review). payment_id 1 is
// a bank transfer, 2 and 3 wallet transfers.
class RechargeRecordModel {
public:
    static RechargeRecordModel withDictionary(const QJsonValue &dictionary);

    const QString &ID() const { return m_ID; }
    RECHARGE_RECORD_MODEL_FIELDS(SERVER_RECORD_ACCESSOR)

    bool isBankTransfer() const;

private:
    QString m_ID;
    RECHARGE_RECORD_MODEL_FIELDS(SERVER_RECORD_MEMBER)
};
