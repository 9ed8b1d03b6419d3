// Pictures of the gift draw for a person to look at: the wheel at rest and
// stopped, the packet before, during and after a failed claim, the open
// envelope, the revealed sheet and the record.
#include "tests/prizes/PrizesTesting.h"

#include "prizes/ChoujiangViewController.h"

#include <QJsonArray>

namespace {

using namespace prize_replies;

class Shots : public PrizesTest {};

}  // namespace

TEST_F(Shots, TheGiftDrawStepByStep)
{
    ManualClock clock;
    server.on("GET", winnersPath,
              FakeReply::json(resultsReply(QJsonArray{win("lucky88", "66.6", "2026-12-15 09:12:30"),
                                                      win("qingfeng", "8.8", "2026-12-15 08:55:02")})));
    QJsonArray records;
    for (int level = 1; level <= 5; ++level)
        records.append(win("m", QString::number(level * 3.5), QStringLiteral("2026-12-1%1 10:2%1:00").arg(level), level));
    server.on("GET", recordsPath, FakeReply::json(resultsReply(records)));
    answerClaims([](const QString &) { return FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "稍后再试"}}); });

    LotteryViewController *wheel = openWheel(gifts({gift("g1", 5, "8.5"), gift("g2", 2)}));
    clock.advance(400);
    view_testing::saveShot(QStringLiteral("prizes-wheel-rest"));
    ASSERT_TRUE(view_testing::tap(wheel->eview->btn));
    clock.advance(2500);
    view_testing::saveShot(QStringLiteral("prizes-wheel-turning"));
    clock.advance(3100);
    view_testing::saveShot(QStringLiteral("prizes-packet-before"));

    ASSERT_TRUE(view_testing::tap(wheel->bao->btnImg));
    clock.advance(300);
    view_testing::saveShot(QStringLiteral("prizes-packet-claiming"));
    ASSERT_TRUE(server.waitForRequests(claimPath, 1));
    testing_support::spin(50);
    clock.advance(200);
    view_testing::saveShot(QStringLiteral("prizes-packet-failed"));

    acceptClaims();
    ASSERT_TRUE(view_testing::tap(wheel->bao->btnImg));
    clock.advance(100);
    ASSERT_TRUE(server.waitForRequests(claimPath, 2));
    testing_support::spin(50);
    clock.advance(330 + 700 + 250);
    view_testing::saveShot(QStringLiteral("prizes-envelope-open"));
    clock.advance(600);
    ASSERT_TRUE(testing_support::waitUntil([this] { return shownSheet() && !shownSheet()->dataArr.isEmpty(); }));
    testing_support::spin(50);
    view_testing::saveShot(QStringLiteral("prizes-sheet"));
    closeSheet();

    wheel->choujiangjilu();
    clock.advance(600);
    ASSERT_TRUE(server.waitForRequests(recordsPath, 1));
    testing_support::spin(100);
    clock.advance(100);
    view_testing::saveShot(QStringLiteral("prizes-record"));
}
