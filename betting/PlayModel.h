#pragma once
#include "betting/ServerRecord.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// The fields of a bet rule, each named as the server's key.
#define PLAY_MODEL_FIELDS(X) X(Id) X(Name) X(LotteryId) X(Odds) X(WinNumber) X(Bonus) X(IsLock) X(SortId) X(PlayId)

// One bet rule of a room: a named outcome of the draw with its odds.
class PlayModel {
public:
    PlayModel() = default;

    // From one rule dictionary; anything but an object gives an empty record.
    static PlayModel withDictionary(const QJsonValue &dictionary);
    // Whether a picker page can be filled from `entry`: some rule of it has odds.
    static bool entryHasOdds(const QJsonValue &entry);

    PLAY_MODEL_FIELDS(SERVER_RECORD_ACCESSOR)

    // The odds as a number; none when the server sent null or something
    // that is not a number.
    std::optional<double> odds() const;
    // The odds written with `decimals` (1 or 2) digits after the point, as
    // the pickers show them and the orders send them; none without odds.
    std::optional<QString> oddsText(int decimals) const;
    // What a picker cell shows: "1:" and the odds text, "1:--" without odds.
    QString cellOddsText(int decimals) const;

private:
    PLAY_MODEL_FIELDS(SERVER_RECORD_MEMBER)
};
