/*
 * Fills a bet record by expanding its field list into one lookup per key.
 */
#include "betting/ResultModel.h"

#include <QJsonObject>

ResultModel ResultModel::withDictionary(const QJsonValue &dictionary)
{
    const QJsonObject object = dictionary.toObject();
    ResultModel record;
    RESULT_MODEL_FIELDS(SERVER_RECORD_FILL)
    return record;
}
