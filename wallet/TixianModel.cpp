/*
 * Fills a withdrawal record from a JSON object; a value that is not an object is read as an empty
 * one.
 */
#include "wallet/TixianModel.h"

#include <QJsonObject>

TixianModel TixianModel::withDictionary(const QJsonValue &dictionary)
{
    const QJsonObject object = dictionary.toObject();
    TixianModel record;
    record.m_ID = ServerRecord::fieldText(object.value(QStringLiteral("id")));
    TIXIAN_MODEL_FIELDS(SERVER_RECORD_FILL)
    return record;
}
