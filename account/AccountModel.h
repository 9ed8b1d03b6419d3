#pragma once
#include "betting/ServerRecord.h"

#include <QJsonValue>
#include <QString>

// The fields of an account change named as the server's keys; "id" fills ID.
#define ACCOUNT_MODEL_FIELDS(X) \
    X(row_number) X(user_id) X(user_name) X(value) X(remark) X(add_time) X(type) X(pre_value) X(last_value)

// One change of the member's balance: its amount ("-" leads a negative
// one), its time ("<date> <time>") and its kind ("1" to "16").
class AccountModel {
public:
    static AccountModel withDictionary(const QJsonValue &dictionary);

    const QString &ID() const { return m_ID; }
    ACCOUNT_MODEL_FIELDS(SERVER_RECORD_ACCESSOR)

private:
    QString m_ID;
    ACCOUNT_MODEL_FIELDS(SERVER_RECORD_MEMBER)
};
