/*
 * Copies a server object into a room record; the id is filled by hand because its key "id" differs
 * from the member's name.
 */
#include "lobby/RoomModel.h"

#include <QJsonObject>

void RoomModel::setValuesForKeysWithDictionary(const QJsonValue &dictionary)
{
    if (!dictionary.isObject())
        return;
    const QJsonObject object = dictionary.toObject();
    RoomModel &record = *this;
    record.m_ID = ServerRecord::fieldText(object.value(QStringLiteral("id")));
    ROOM_MODEL_FIELDS(SERVER_RECORD_FILL)
}
