// The gift draw step by step as the member sees it, with a picture of each
// step: the wheel at rest and turning, the packet before, during and after a
// failed claim, the open envelope, the revealed sheet and the record.
#include "tests/prizes/PrizesTesting.h"

#include "platform/views/AttributedString.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "prizes/ChoujiangViewController.h"
#include "prizes/LotteryTableViewCell.h"
#include "ui/AccountTableViewCell.h"

#include <QJsonArray>

namespace {

using namespace prize_replies;

class Shots : public PrizesTest {};

// Where `part` stands on the packet's card, up and down.
qreal cardY(const hongbao &packet, const View &part) { return part.center().y() - packet.cardOrigin().y(); }

}  // namespace

TEST_F(Shots, TheGiftDrawStepByStep)
{
    // Animations move only when this clock is advanced, while replies from the server arrive in
    // real time. So the steps below use advance for motion and waitUntil for replies.
    ManualClock clock;
    server.on("GET", winnersPath,
              FakeReply::json(resultsReply(QJsonArray{win("lucky88", "66.6", "2026-12-15 09:12:30"),
                                                      win("qingfeng", "8.8", "2026-12-15 08:55:02")})));
    QJsonArray records;
    // The level fills both places in the time: level 3 gives 10.5 on 2026-12-13 at 10:23:00.
    for (int level = 1; level <= 5; ++level)
        records.append(win("m", QString::number(level * 3.5), QStringLiteral("2026-12-1%1 10:2%1:00").arg(level), level));
    server.on("GET", recordsPath, FakeReply::json(resultsReply(records)));
    // Refuses the first claim; acceptClaims replaces this before the second.
    answerClaims([](const QString &) { return FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "稍后再试"}}); });
    // Asked again after the refusal: nothing was credited.
    server.on("GET", giftPath, FakeReply::json(giftReply({gift("g1", 5, "8.5"), gift("g2", 2)})));

    LotteryViewController *wheel = openWheel(gifts({gift("g1", 5, "8.5"), gift("g2", 2)}));
    EView *disc = wheel->eview;
    hongbao *packet = wheel->bao;
    clock.advance(400);
    EXPECT_FALSE(disc->isSpinning());
    EXPECT_TRUE(view_testing::isShown(disc->btn));
    EXPECT_FALSE(packetShown(wheel));
    view_testing::saveShot(QStringLiteral("prizes-wheel-rest"));

    ASSERT_TRUE(view_testing::tap(disc->btn));
    // Part way through the spin, which is over by 2500 + 3100 = 5600 ms.
    clock.advance(2500);
    EXPECT_TRUE(disc->isSpinning());
    EXPECT_GT(disc->bgView->rotation(), 0) << "the disc turns";
    // Off while the disc turns, so a second tap can't start another spin.
    EXPECT_FALSE(disc->btn->isUserInteractionEnabled());
    EXPECT_FALSE(packetShown(wheel));
    view_testing::saveShot(QStringLiteral("prizes-wheel-turning"));
    clock.advance(3100);
    EXPECT_FALSE(disc->isSpinning());
    ASSERT_TRUE(packetShown(wheel));
    EXPECT_EQ(packet->nameLab->text(), QStringLiteral("幸运星"));
    // The level comes from g1, the first gift in the list.
    EXPECT_EQ(packet->levelLab->text(), QStringLiteral("五星红包,金额随机"));
    EXPECT_TRUE(packet->failLab->isHidden());
    view_testing::saveShot(QStringLiteral("prizes-packet-before"));

    ASSERT_TRUE(view_testing::tap(packet->btnImg));
    clock.advance(300);
    EXPECT_NE(packet->btnImg->rotationY(), 0) << "the coin turns";
    EXPECT_FALSE(packet->btnImg->isUserInteractionEnabled());
    view_testing::saveShot(QStringLiteral("prizes-packet-claiming"));
    ASSERT_TRUE(server.waitForRequests(claimPath, 1));
    // The coin turns on until the refusal is applied and its half-turn ends.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        clock.advance(20);
        return view_testing::isShown(packet->failLab);
    }));
    EXPECT_EQ(packet->btnImg->rotationY(), 0) << "the coin stopped";
    EXPECT_TRUE(view_testing::isShown(packet->closeBtn));
    // Touchable again, since the same packet is claimed a second time below.
    EXPECT_TRUE(packet->btnImg->isUserInteractionEnabled());
    view_testing::saveShot(QStringLiteral("prizes-packet-failed"));

    acceptClaims();
    ASSERT_TRUE(view_testing::tap(packet->btnImg));
    clock.advance(100);
    // A running total: the refused claim is the first request.
    ASSERT_TRUE(server.waitForRequests(claimPath, 2));
    // getResouce turns true once the accepted claim is in. The clock stands still during this
    // wait, so the reply's delay takes nothing from the advance that follows.
    ASSERT_TRUE(testing_support::waitUntil([packet] { return packet->getResouce; }));
    // These 1280 ms end with both parts flung out; 600 ms more and the packet is gone. As y grows
    // downwards, a value below upy means higher up.
    clock.advance(330 + 700 + 250);
    EXPECT_LT(cardY(*packet, *packet->topImg), packet->upy) << "the flap flies up";
    EXPECT_GT(cardY(*packet, *packet->botImg), packet->dowy) << "the lower part flies down";
    EXPECT_FALSE(view_testing::isShown(packet->failLab));
    view_testing::saveShot(QStringLiteral("prizes-envelope-open"));
    clock.advance(600);
    EXPECT_FALSE(packetShown(wheel));
    ASSERT_TRUE(testing_support::waitUntil([this] { return shownSheet() && shownSheet()->dataArr.size() == 2; }));
    GViewController *sheet = shownSheet();
    // The amount comes from the claimed gift, 8.5, unlike a sheet opened without a claim.
    EXPECT_EQ(sheet->moneyLab->attributedText().string(), QStringLiteral("8.50 元宝"));
    // Lays the rows out so that cellForRow has cells to give.
    sheet->table->layoutIfNeeded();
    QStringList winners;
    for (int row = 0; row < 2; ++row)
        if (auto *cell = static_cast<LotteryTableViewCell *>(sheet->table->cellForRow({0, row})))
            winners << cell->timeLab->text();
    EXPECT_EQ(winners.join(' ').toStdString(), "lucky88 qingfeng");
    view_testing::saveShot(QStringLiteral("prizes-sheet"));
    closeSheet();

    // Called directly in place of a tap on the record button; the 600 ms give the push time to
    // finish.
    wheel->choujiangjilu();
    clock.advance(600);
    auto *record = qobject_cast<ChoujiangViewController *>(navigation->topViewController());
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(testing_support::waitUntil([record] { return record->dataArr().size() == 5; }));
    clock.advance(100);
    record->tableV->layoutIfNeeded();
    EXPECT_TRUE(record->tishiLab->isHidden());
    QStringList days;
    for (TableViewCell *shown : record->tableV->visibleCells())
        days << static_cast<AccountTableViewCell *>(shown)->nianyueLab->text();
    // The order of visibleCells is not relied on, and dates in this form sort by day as plain
    // text.
    days.sort();
    EXPECT_EQ(days.join(' ').toStdString(), "2026-12-11 2026-12-12 2026-12-13 2026-12-14 2026-12-15");
    view_testing::saveShot(QStringLiteral("prizes-record"));
}
