#include "lobby/HouseModel.h"

#include <QJsonObject>

HouseModel HouseModel::withDictionary(const QJsonValue &dictionary)
{
    const QJsonObject object = dictionary.toObject();
    HouseModel record;
    record.m_ID = ServerRecord::fieldText(object.value(QStringLiteral("id")));
    HOUSE_MODEL_FIELDS(SERVER_RECORD_FILL)
    return record;
}
