/*
 * Fills a record from JSON through the header's field list, which also generates the members and
 * accessors, so a new key goes there alone.
 */
#include "wallet/Accountmodel.h"

#include <QJsonObject>

Accountmodel Accountmodel::withDictionary(const QJsonValue &dictionary)
{
    const QJsonObject object = dictionary.toObject();
    Accountmodel record;
    record.m_ID = ServerRecord::fieldText(object.value(QStringLiteral("id")));
    ACCOUNT_MODEL_FIELDS(SERVER_RECORD_FILL)
    return record;
}

// "a||b|" gives "a" and "b".
QStringList Accountmodel::qrcodePaths() const { return m_qrcode.split(QLatin1Char('|'), Qt::SkipEmptyParts); }
