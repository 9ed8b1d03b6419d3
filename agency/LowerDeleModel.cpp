/*
 * Fills one subordinate from a reply object; "id" is read by hand because its member is spelt
 * m_ID.
 */
#include "agency/LowerDeleModel.h"

#include <QJsonObject>

LowerDeleModel LowerDeleModel::withDictionary(const QJsonValue &dictionary)
{
    const QJsonObject object = dictionary.toObject();
    LowerDeleModel record;
    record.m_ID = ServerRecord::fieldText(object.value(QStringLiteral("id")));
    LOWER_DELE_MODEL_FIELDS(SERVER_RECORD_FILL)
    return record;
}
