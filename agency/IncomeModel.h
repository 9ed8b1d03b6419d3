#pragma once
#include "betting/ServerRecord.h"

#include <QJsonValue>
#include <QString>

// The fields of one income period, each named as the server's key.
#define INCOME_MODEL_FIELDS(X) X(month) X(start_date) X(end_date) X(profits) X(price) X(scale)

// One period of an agent's income.
class IncomeModel {
public:
    IncomeModel() = default;

    // From one object of the income reply; anything but an object gives an empty record.
    static IncomeModel withDictionary(const QJsonValue &dictionary);

    INCOME_MODEL_FIELDS(SERVER_RECORD_ACCESSOR)

private:
    INCOME_MODEL_FIELDS(SERVER_RECORD_MEMBER)
};
