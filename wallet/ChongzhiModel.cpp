/*
 * Turns one JSON value into a recharge record; anything but an object is read as one without keys.
 */
#include "wallet/ChongzhiModel.h"

#include <QJsonObject>

ChongzhiModel ChongzhiModel::withDictionary(const QJsonValue &dictionary)
{
    const QJsonObject object = dictionary.toObject();
    ChongzhiModel record;
    record.m_ID = ServerRecord::fieldText(object.value(QStringLiteral("id")));
    CHONGZHI_MODEL_FIELDS(SERVER_RECORD_FILL)
    return record;
}
