#pragma once
#include "betting/ServerRecord.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>

// The fields of a room besides its id, each named as the server's key.
#define HOUSE_MODEL_FIELDS(X)                                                                         \
    X(title) X(online_num) X(allname) X(room_level) X(parent_id) X(class_list) X(class_layer) X(sort_id) \
    X(link_url) X(img_url) X(content) X(is_enable) X(add_time) X(lottery_id) X(min_betmoney)

// One room of a grade: its name and members online on its button; its id,
// titles and level go to the chat room.
class HouseModel {
public:
    HouseModel() = default;

    // Sets the fields from one object of the rooms reply, key by key ("id"
    // fills ID, always as text); keys it has no field for are ignored, and
    // anything but an object sets nothing.
    void setValuesForKeysWithDictionary(const QJsonValue &dictionary);

    const QString &ID() const { return m_ID; }
    HOUSE_MODEL_FIELDS(SERVER_RECORD_ACCESSOR)
    // allname split at ",".
    QStringList titleArray() const { return m_allname.split(QLatin1Char(',')); }

private:
    QString m_ID;
    HOUSE_MODEL_FIELDS(SERVER_RECORD_MEMBER)
};
