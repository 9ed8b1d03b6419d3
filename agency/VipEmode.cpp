#include "agency/VipEmode.h"

#include <QJsonObject>

VipEmode VipEmode::withDictionary(const QJsonValue &dictionary)
{
    const QJsonObject object = dictionary.toObject();
    VipEmode record;
    record.m_ID = ServerRecord::fieldText(object.value(QStringLiteral("id")));
    VIP_EMODE_FIELDS(SERVER_RECORD_FILL)
    return record;
}
