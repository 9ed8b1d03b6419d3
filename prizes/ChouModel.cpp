/*
 * Copies a reply's values as text; a reply that is no object is read as an empty one.
 */
#include "prizes/ChouModel.h"

#include "betting/ServerRecord.h"

#include <QJsonObject>

ChouModel ChouModel::withDictionary(const QJsonValue &dictionary)
{
    const QJsonObject object = dictionary.toObject();
    ChouModel record;
    record.m_money = ServerRecord::fieldText(object.value(QStringLiteral("money")));
    record.m_level = ServerRecord::fieldText(object.value(QStringLiteral("level")));
    const QString time = ServerRecord::fieldText(object.value(QStringLiteral("time")));
    // "2020-01-02 10:20:30" gives 2020-01-02 and 10:20:30; without a blank the hour stays empty.
    record.m_day = time.section(QLatin1Char(' '), 0, 0);
    record.m_hour = time.section(QLatin1Char(' '), 1, 1);
    return record;
}
