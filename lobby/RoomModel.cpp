#include "lobby/RoomModel.h"

#include <QJsonObject>

RoomModel RoomModel::withDictionary(const QJsonValue &dictionary)
{
    const QJsonObject object = dictionary.toObject();
    RoomModel record;
    record.m_ID = ServerRecord::fieldText(object.value(QStringLiteral("id")));
    ROOM_MODEL_FIELDS(SERVER_RECORD_FILL)
    return record;
}
