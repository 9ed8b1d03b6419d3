/*
 * Matches a bet card against the room's picker pages and gives back either the room's own rule or
 * a refusal text; the card's odds are compared but not passed on.
 */
#include "chatroom/FollowRule.h"

#include "chatroom/BetOrder.h"

namespace {

constexpr int kTwoDecimalPage = 2;

FollowRule followRefused(const QString &why)
{
    FollowRule rule;
    rule.refusal = why;
    return rule;
}

}  // namespace

FollowRule FollowRule::lookUp(const BetCard &card, const QList<QList<PlayModel>> &pages)
{
    for (int page = 0; page < pages.size(); ++page) {
        for (const PlayModel &offered : pages.at(page)) {
            if (offered.Id() != card.ruleId || offered.Name() != card.betName)
                continue;
            const std::optional<QString> odds = offered.oddsText(page == kTwoDecimalPage ? 2 : 1);
            // Odds are compared as numbers, so "1.980" matches "1.98". The first rule with the
            // card's id and name decides, and later pages are not tried.
            if (!odds || odds->toDouble() != card.oddsText.toDouble())
                return followRefused(QStringLiteral("该注赔率与本房间不符,无法跟投"));
            return FollowRule{offered.Name(), offered.Id(), offered.PlayId(), *odds, {}};
        }
    }
    return followRefused(QStringLiteral("本房间没有该玩法,无法跟投"));
}
