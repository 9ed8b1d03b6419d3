#pragma once
#include "betting/ServerRecord.h"

#include <QJsonValue>
#include <QString>

// The fields of a room grade besides its id, each named as the server's key.
#define ROOM_MODEL_FIELDS(X)                                                                              \
    X(title) X(content) X(online_num) X(parent_id) X(class_list) X(class_layer) X(sort_id) X(link_url) \
    X(img_url) X(is_enable) X(add_time) X(lottery_id) X(min_money)

// One room grade of a lottery: its name, note and members online on a grade
// card; its id asks the entry check and the odds and lists its rooms.
class RoomModel {
public:
    RoomModel() = default;

    // Sets the fields from one object of the grades reply, key by key ("id" fills ID);
    // keys it has no field for are ignored, and anything but an object sets nothing.
    void setValuesForKeysWithDictionary(const QJsonValue &dictionary);

    const QString &ID() const { return m_ID; }
    ROOM_MODEL_FIELDS(SERVER_RECORD_ACCESSOR)

private:
    QString m_ID;
    ROOM_MODEL_FIELDS(SERVER_RECORD_MEMBER)
};
