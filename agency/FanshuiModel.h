#pragma once
#include "betting/ServerRecord.h"

#include <QJsonValue>
#include <QString>

// The fields of one day's rebate record, each named as the server's key.
#define FANSHUI_MODEL_FIELDS(X) X(row_number) X(days) X(totalbonus) X(totalmoney) X(lossmoney) X(rate)

// One day of the member's rebates at one level: the day's stake and
// winnings, and the rate as a fraction (0 when the day did not qualify).
class FanshuiModel {
public:
    FanshuiModel() = default;

    // From one object of the records reply; anything but an object gives an empty record.
    static FanshuiModel withDictionary(const QJsonValue &dictionary);

    FANSHUI_MODEL_FIELDS(SERVER_RECORD_ACCESSOR)

private:
    FANSHUI_MODEL_FIELDS(SERVER_RECORD_MEMBER)
};
