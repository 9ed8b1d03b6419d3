#pragma once
#include "betting/ServerRecord.h"

#include <QJsonValue>
#include <QString>

// The fields of a draw, in declared order, each named as the server's key.
#define LOTTERY10_MODEL_FIELDS(X)                                                              \
    X(Id) X(Issue) X(Start_Time) X(End_Time) X(Open_Time) X(Result_Time) X(Add_Time) X(Result) \
    X(RealResult) X(Status) X(Bonus_Money) X(LotteryId) X(SumValue) X(RealWin)

// One draw (one issue) of a lottery, as the operator describes it. Filled
// once from a reply and not changed after; a newer draw is a new record.
class Lottery10Model {
public:
    Lottery10Model() = default;

    // From one object of a draw reply; anything but an object gives an empty record.
    static Lottery10Model withDictionary(const QJsonValue &dictionary);

    LOTTERY10_MODEL_FIELDS(SERVER_RECORD_ACCESSOR)

    // The draw has its numbers.
    bool isDrawn() const;
    // The result is final (a previous issue whose Status is 4 or more).
    bool isFinal() const;
    // The sale of this (current) issue was stopped.
    bool isSaleStopped() const;
    // "HH:mm" of Result_Time; empty when the time is too short to hold it.
    QString resultClock() const;
    // The three numbers joined by `separator` in place of the commas.
    QString numbersJoinedBy(const QString &separator) const;

private:
    LOTTERY10_MODEL_FIELDS(SERVER_RECORD_MEMBER)
};
