#pragma once
#include "betting/ResultModel.h"
#include "platform/views/AttributedString.h"

#include <QString>

#include <optional>

// The colours of a bet-record row: the layout's own text colour, red
// (217, 32, 48), green (0, 128, 0) and grey (137, 137, 137).
enum class RecordTone { Normal, Red, Green, Grey };

struct RecordText {
    QString text;
    RecordTone tone = RecordTone::Normal;
    std::optional<TextRange> highlight;  // drawn in red
    bool operator==(const RecordText &) const = default;
};

// What one bet-record row shows, drawn from its record alone; each field is
// named after the row's label that shows it.
struct RecordRowContent {
    QString touzhuLX;    // the bet name
    int leixingInt = 0;  // play kind: 1 size and parity, 2 guess the number, 3 special, 0 none
    QString qishuLab;    // lottery and issue
    QString orderTime;   // the amount bet
    QString tureTime;    // the time of the bet
    QString winnerPaid;  // the payout
    RecordText leixingLab;             // the kind with the bet
    std::optional<QString> touzhuLAB;  // the bet's caption; none keeps the layout's own
    RecordText resultLab;              // numbers and sum, or waiting
    RecordText tureLleiText;           // the draw's classes, or waiting
    RecordText profitLoss;             // win or loss, or cancelled
    bool profitLossShown = false;

    static RecordRowContent withModel(const ResultModel &model);
};
