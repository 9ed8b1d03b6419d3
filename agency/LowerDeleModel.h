#pragma once
#include "betting/ServerRecord.h"

#include <QJsonValue>
#include <QString>

// The fields of a subordinate, each named as the server's key ("id" fills ID).
#define LOWER_DELE_MODEL_FIELDS(X)                                                                         \
    X(row_number) X(user_name) X(user_logo) X(real_name) X(nick_name) X(amount) X(profit) X(point) X(status) \
    X(reg_time) X(parentId) X(open_id) X(channel_id) X(group_id) X(exp) X(depth) X(class_list) X(groupname) \
    X(lossmoney)

// One user an agent brought in. The server sends each one's password too:
// it is dropped as the record is filled, so nothing of it is kept.
class LowerDeleModel {
public:
    LowerDeleModel() = default;

    // From one object of the subordinates reply; anything but an object gives an empty record.
    static LowerDeleModel withDictionary(const QJsonValue &dictionary);

    const QString &ID() const { return m_ID; }
    LOWER_DELE_MODEL_FIELDS(SERVER_RECORD_ACCESSOR)

private:
    QString m_ID;
    LOWER_DELE_MODEL_FIELDS(SERVER_RECORD_MEMBER)
};
