#pragma once
#include "betting/ServerRecord.h"

#include <QJsonValue>
#include <QString>

// The fields of a gift or of a recent win, each named as the server's key.
#define LOTTERY_MODEL_FIELDS(X) X(level) X(money) X(end) X(giftid) X(photo) X(name) X(type) X(user_name) X(time)

// One gift of the member's draw chances (its star level 1 to 5, its amount
// in 元宝, its id; type 2 marks an unopened red packet), or one win of the
// winners list (winner, picture path on the image base, time, amount).
class LotteryModel {
public:
    LotteryModel() = default;

    // From one object of a reply; anything but an object gives an empty record.
    static LotteryModel withDictionary(const QJsonValue &dictionary);

    LOTTERY_MODEL_FIELDS(SERVER_RECORD_ACCESSOR)

    // The level and the type as numbers (0 when they do not read as one).
    int levelNumber() const;
    int typeNumber() const;

private:
    LOTTERY_MODEL_FIELDS(SERVER_RECORD_MEMBER)
};
