/*
 * Fills one income period from a reply object through the shared field list.
 */
#include "agency/IncomeModel.h"

#include <QJsonObject>

IncomeModel IncomeModel::withDictionary(const QJsonValue &dictionary)
{
    const QJsonObject object = dictionary.toObject();
    IncomeModel record;
    INCOME_MODEL_FIELDS(SERVER_RECORD_FILL)
    return record;
}
