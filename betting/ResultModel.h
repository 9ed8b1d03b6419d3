#pragma once
#include "betting/ServerRecord.h"

#include <QJsonValue>
#include <QString>

// The fields of a bet record, in declared order, each named as the server's key.
#define RESULT_MODEL_FIELDS(X)                                                                          \
    X(row_number) X(Id) X(MemberId) X(RuleId) X(OrderId) X(LotteryId) X(Money) X(Issue) X(MemberName) \
    X(Bet_Time) X(Bet_str) X(Order_Status) X(IsWon) X(Bonus) X(PlayId) X(RoomId) X(Prize_Time) X(Odds) \
    X(LotteryName) X(SumValue) X(RealResult) X(RealWin) X(RuleName)

// One of the member's bet records. Bet_str is the order's bet: name, rule id,
// odds and amount joined by ",".
class ResultModel {
public:
    ResultModel() = default;

    // From one object of the records reply; anything but an object gives an empty record.
    static ResultModel withDictionary(const QJsonValue &dictionary);

    RESULT_MODEL_FIELDS(SERVER_RECORD_ACCESSOR)

private:
    RESULT_MODEL_FIELDS(SERVER_RECORD_MEMBER)
};
