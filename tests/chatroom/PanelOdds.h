#pragma once
#include "betting/DanShuangImageView.h"
#include "betting/ShuZiImageView.h"
#include "betting/TeShuImageView.h"
#include "chatroom/views/BettingPanel.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace panel_odds {

// One picker page's odds reply: a rule for each name, with its odds (2 when not given).
inline QJsonObject pageEntry(const QStringList &names, const QList<QJsonValue> &odds, int playId)
{
    QJsonArray rules;
    for (int i = 0; i < names.size(); ++i)
        rules.append(QJsonObject{{"Id", QString::number(playId * 100 + i)},
                                 {"Name", names.at(i)},
                                 {"Odds", odds.value(i, 2)},
                                 {"WinNumber", QStringLiteral("14,15,16")},
                                 {"PlayId", playId}});
    return QJsonObject{{"OddsList", rules}};
}

inline QStringList sums()
{
    QStringList names;
    for (int i = 0; i < 28; ++i)
        names << QString::number(i);
    return names;
}

// Fills the panel's three pickers: sizes and pairs, the 28 sums, the colours and the triple;
// true once the pages show them.
[[nodiscard]] inline bool fill(BettingPanel *panel)
{
    panel->danShuangImgView()->sendPlayOdds(pageEntry({"大", "小", "单", "双", "极大", "极小", "小单", "大单", "小双", "大双"},
                                                      {1.98, 1.98, 2, 2, 15, 4.2, 4.6, 4.6, 4.2, 15}, 1));
    panel->shuZiImgView()->sendShuZiPlayOdds(pageEntry(sums(), {}, 2));
    panel->teShuImgView()->sendTeShuPlayOdds(pageEntry({"红", "绿", "蓝", "豹子"}, {2, 3, 3.15, 50}, 3));
    return testing_support::waitUntil([panel] {
        return !panel->danShuangImgView()->isFilling() && !panel->shuZiImgView()->isFilling() &&
               !panel->teShuImgView()->isFilling();
    });
}

}  // namespace panel_odds
