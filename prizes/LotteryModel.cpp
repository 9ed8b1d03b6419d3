/*
 * Fills a record by expanding the header's field list, one key per field, and converts the stored
 * level and type to numbers on each call.
 */
#include "prizes/LotteryModel.h"

#include "platform/core/Strings.h"

#include <QJsonObject>

LotteryModel LotteryModel::withDictionary(const QJsonValue &dictionary)
{
    const QJsonObject object = dictionary.toObject();
    LotteryModel record;
    LOTTERY_MODEL_FIELDS(SERVER_RECORD_FILL)
    return record;
}

int LotteryModel::levelNumber() const { return int(Strings::integerValue(QJsonValue(m_level))); }

int LotteryModel::typeNumber() const { return int(Strings::integerValue(QJsonValue(m_type))); }
