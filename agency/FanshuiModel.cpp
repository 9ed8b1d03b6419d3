/*
 * Builds a rebate record by expanding the header's field list over one JSON object.
 */
#include "agency/FanshuiModel.h"

#include <QJsonObject>

FanshuiModel FanshuiModel::withDictionary(const QJsonValue &dictionary)
{
    const QJsonObject object = dictionary.toObject();
    FanshuiModel record;
    FANSHUI_MODEL_FIELDS(SERVER_RECORD_FILL)
    return record;
}
