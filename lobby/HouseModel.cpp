/*
 * Copies one room's JSON object into the model, the id by hand and the rest through the field
 * list.
 */
#include "lobby/HouseModel.h"

#include <QJsonObject>

void HouseModel::setValuesForKeysWithDictionary(const QJsonValue &dictionary)
{
    if (!dictionary.isObject())
        return;
    const QJsonObject object = dictionary.toObject();
    HouseModel &record = *this;
    record.m_ID = ServerRecord::fieldText(object.value(QStringLiteral("id")));
    HOUSE_MODEL_FIELDS(SERVER_RECORD_FILL)
}
