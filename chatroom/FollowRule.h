#pragma once
#include "betting/PlayModel.h"

#include <QList>
#include <QString>

struct BetCard;

// What a follow of another member's bet card bets: the room's own rule of
// the card's id and name, with the play id and the odds the room offers it
// at. A card carries what its sender wrote; only the room's rules are sent.
struct FollowRule {
    QString betName;
    QString ruleId;
    QString playId;
    QString oddsText;
    // Why the card cannot be followed; empty when it can.
    QString refusal;

    // The rule for `card` among the room's picker pages, in page order (the
    // third page writes its odds with two decimals, the others with one).
    // Refused when no page offers the card's rule, or offers it at other odds.
    static FollowRule lookUp(const BetCard &card, const QList<QList<PlayModel>> &pages);
};
