/*
 * Turns one JSON object into a record; a value that is not an object reads as an empty object.
 */
#include "account/AccountModel.h"

#include <QJsonObject>

AccountModel AccountModel::withDictionary(const QJsonValue &dictionary)
{
    const QJsonObject object = dictionary.toObject();
    AccountModel record;
    record.m_ID = ServerRecord::fieldText(object.value(QStringLiteral("id")));
    ACCOUNT_MODEL_FIELDS(SERVER_RECORD_FILL)
    return record;
}
