#pragma once
#include "betting/ServerRecord.h"

#include <QJsonValue>
#include <QString>

// The fields of a withdrawal record named as the server's keys; "id" fills ID.
#define TIXIAN_MODEL_FIELDS(X) \
    X(row_number) X(user_id) X(bankname) X(bankcard) X(status) X(add_time) X(drawmonery) X(remark) \
    X(dismissreason) X(type) X(servicefee) X(taxesfee) X(real_monery) X(user_name) X(real_name)

// One withdrawal: its amount (drawmonery), time and status ("1" under
// review, "2" paid out, "3" refused).
class TixianModel {
public:
    static TixianModel withDictionary(const QJsonValue &dictionary);

    const QString &ID() const { return m_ID; }
    TIXIAN_MODEL_FIELDS(SERVER_RECORD_ACCESSOR)

private:
    QString m_ID;
    TIXIAN_MODEL_FIELDS(SERVER_RECORD_MEMBER)
};
