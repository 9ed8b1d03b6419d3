/*
 * Fills a transfer record from one JSON object through the header's field list, so a new field is
 * added to that list alone.
 */
#include "wallet/RechargeRecordModel.h"

#include <QJsonObject>

RechargeRecordModel RechargeRecordModel::withDictionary(const QJsonValue &dictionary)
{
    const QJsonObject object = dictionary.toObject();
    RechargeRecordModel record;
    record.m_ID = ServerRecord::fieldText(object.value(QStringLiteral("id")));
    RECHARGE_RECORD_MODEL_FIELDS(SERVER_RECORD_FILL)
    return record;
}

bool RechargeRecordModel::isBankTransfer() const { return m_payment_id.toInt() == 1; }
