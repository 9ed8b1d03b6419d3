/*
 * Exercises the recharge hub from its channel list through to the screens it opens, with a fake
 * server answering for channels, account state and notice. Channels become table sections and a
 * selection, and the account state then decides whether a tap opens a flow, asks for binding or
 * shows an alert. The notice tests follow a guide mask whose text and closing day are kept in
 * UserDefaults, so what one appearance stores steers the next. The last test signs a member out
 * while answers are still owed. Tests that need their own notice or late answers build the hub by
 * hand instead of through openHub.
 */
#include "customer_service/KeFuViewController.h"
#include "platform/core/Clock.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/TableView.h"
#include "tests/wallet/RechargeTesting.h"
#include "ui/Mytable.h"
#include "wallet/ChatRechargeVC.h"
#include "wallet/RechargeCell.h"
#include "wallet/RechargeNotice.h"
#include "wallet/RechargeRecordVC.h"
#include "wallet/RechargeVC.h"
#include "wallet/XianTableView.h"

#include <QAccessible>
#include <QTimeZone>

using namespace recharge_testing;
using testing_support::waitUntil;

namespace {

// The list is deliberately out of order and mixes numbers with numeric text. The fourth argument
// sets the row order by value: 9, "9" and "10" put channels 12, 16 and 20 in that order, whereas
// comparing text would place "10" first. Kind 2 forms the online section, and kinds 1 and 3 share
// the offline one.
QJsonArray mixedChannels()
{
    return {channel(2, 20, "微信扫码", "10", 10, 5000, 1, 3), channel(1, 101, "银行转账", 1, 100, 50000.5, 0, 1),
            channel(2, 12, "支付宝扫码", 9, 20, 3000, 2, 2), channel(2, 16, "QQ钱包", "9", 30, 2000, 3, 4),
            channel(3, 102, "微信转账", 2, 10, 20000, 0, 3)};
}

class RechargeHubTest : public RechargeTest {
protected:
    // `state` -1: the account state is never answered.
    RechargeVC *openHub(const QJsonArray &channels, int state = 0)
    {
        // The three answers are registered before the hub is pushed, because its appearance is
        // what sends the requests. The notice is answered with flag 0, so no new guide text comes
        // from the server.
        server.on("GET", payStatePath, FakeReply::json(channelList(channels)));
        server.on("GET", accountStatePath,
                  state < 0 ? FakeReply::hang() : FakeReply::json(QJsonObject{{"flag", 1}, {"state", state}}));
        server.on("GET", noticePath, FakeReply::json(QJsonObject{{"flag", 0}}));
        auto *hub = new RechargeVC;
        hub->enterType = 2;
        navigation->pushViewController(hub, false);
        // These are EXPECT checks because ASSERT cannot be used in a function that returns a
        // value. A failure is recorded and the hub is still handed to the test.
        EXPECT_TRUE(server.waitForRequests(payStatePath, 1) && server.waitForRequests(accountStatePath, 1));
        EXPECT_TRUE(waitUntil([hub] { return !hub->tabelView->isHidden(); }));
        // An account state that is never answered stays under way.
        EXPECT_TRUE(waitUntil([state] { return testing_support::requestsUnderWay() == (state < 0 ? 1 : 0); }));
        return hub;
    }
    // Rows are scrolled into view one by one before their cell is asked for. A row whose cell is
    // not a RechargeCell is written as "<go>", which is how the go-pay row appears in the expected
    // lists.
    static QStringList rowNames(RechargeVC *hub, int section)
    {
        QStringList names;
        for (int row = 0; row < hub->tabelView->numberOfRows(section); ++row) {
            hub->tabelView->scrollToRow({section, row}, TableView::ScrollPosition::None, false);
            auto *cell = qobject_cast<RechargeCell *>(hub->tabelView->cellForRow({section, row}));
            names << (cell ? cell->zhifuLab->text() : QStringLiteral("<go>"));
        }
        return names;
    }
    // A failed ASSERT here leaves just this helper, so the calling test carries on with its own
    // checks.
    static void tapRow(RechargeVC *hub, int section, int row)
    {
        hub->tabelView->scrollToRow({section, row}, TableView::ScrollPosition::None, false);
        ASSERT_TRUE(view_testing::tap(hub->tabelView->cellForRow({section, row})));
    }
};

}  // namespace

TEST_F(RechargeHubTest, SectionsFollowTheChannelsOfEachKindAndOnlyTheOnlineOneEndsInTheGoPayRow)
{
    // The cases cover no channels, offline only, online only and both. The online section comes
    // first when there is one, so looking for "<go>" in section 0 is enough to tell whether online
    // payment is offered.
    struct Case {
        QJsonArray channels;
        QList<QStringList> sections;
    } cases[] = {
        {{}, {}},
        {{channel(1, 101, "银行转账", 1, 100, 50000, 0, 1)}, {{"银行转账"}}},
        {{channel(2, 20, "微信扫码", 1, 10, 5000, 1, 3)}, {{"微信扫码", "<go>"}}},
        {mixedChannels(), {{"支付宝扫码", "QQ钱包", "微信扫码", "<go>"}, {"银行转账", "微信转账"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.channels.size());
        // The former hub is popped before the server is cleared, so the wait for a first request
        // inside openHub counts what the new hub sends.
        navigation->popToRootViewController(false);
        server.clear();
        RechargeVC *hub = openHub(c.channels);
        ASSERT_EQ(hub->tabelView->numberOfSections(), c.sections.size());
        for (int section = 0; section < c.sections.size(); ++section)
            EXPECT_EQ(rowNames(hub, section), c.sections[section]);
        EXPECT_TRUE(hub->tishiLab->isHidden());
        const bool online = !c.sections.isEmpty() && c.sections[0].contains("<go>");
        EXPECT_EQ(view_testing::findLabel(QStringLiteral("线上充值")) != nullptr, online);
        // Taking away the online section leaves 1 if offline channels exist: 2 - 1 for the mixed
        // list, 1 - 0 for offline only, but 1 - 1 = 0 for online only.
        EXPECT_EQ(view_testing::findLabel(QStringLiteral("线下充值")) != nullptr, c.sections.size() - (online ? 1 : 0) == 1);
        // The size is tested first so that section 0 is not read from an empty list.
        EXPECT_EQ(view_testing::isShown(hub->zhifuBut), c.sections.size() && c.sections[0].contains("<go>"));
    }
}

TEST_F(RechargeHubTest, ANewChannelListSelectsTheFirstOnlineChannelAgainAndTheGoPayButtonCarriesItsLists)
{
    RechargeVC *hub = openHub(mixedChannels());
    EXPECT_EQ(hub->PayType, 12);
    // Row 2 of the online section is channel 20. The selection keeps the row index in seleType,
    // the channel's id in PayType and its last number, 3, in zhifuname.
    tapRow(hub, 0, 2);
    EXPECT_EQ(hub->seleType, 2);
    EXPECT_EQ(hub->PayType, 20);
    EXPECT_EQ(hub->zhifuname, 3);
    auto *third = qobject_cast<RechargeCell *>(hub->tabelView->cellForRow({0, 2}));
    EXPECT_TRUE(third->imgB->isSelected());
    view_testing::saveShot(QStringLiteral("recharge_hub"));

    ASSERT_TRUE(view_testing::tap(hub->zhifuBut));
    ASSERT_TRUE(waitUntil([this] { return qobject_cast<ChatRechargeVC *>(navigation->topViewController()); }));
    auto *amount = qobject_cast<ChatRechargeVC *>(navigation->topViewController());
    EXPECT_EQ(amount->type, 20);
    // The four lists run parallel in row order, not in the order the server sent. Index 2
    // describes channel 20 throughout: maximum 5000, minimum 10, resolve type 1.
    EXPECT_EQ(amount->typeArr, (QJsonArray{12, 16, 20}));
    EXPECT_EQ(amount->maxArr, (QJsonArray{3000, 2000, 5000}));
    EXPECT_EQ(amount->minArr, (QJsonArray{20, 30, 10}));
    EXPECT_EQ(amount->resolveType, (QJsonArray{2, 3, 1}));
    EXPECT_EQ(amount->payType, 3);
    EXPECT_EQ(amount->remarkStr, QStringLiteral("充值说明"));

    navigation->popViewController(false);
    // Row 2 is still selected at this point, so seleType falling back to 0 proves that the second
    // channel list was taken in and the selection started over.
    hub->getPayNumbType();
    ASSERT_TRUE(server.waitForRequests(payStatePath, 2));
    ASSERT_TRUE(waitUntil([hub] { return hub->seleType == 0; }));
    EXPECT_EQ(hub->PayType, 12);
    EXPECT_EQ(server.requests(payStatePath).first().query.queryItemValue("memberid"), QStringLiteral("10001"));
}

TEST_F(RechargeHubTest, OpeningAFlowWaitsForTheAccountState)
{
    // State 1 asks for binding on both taps, hence 2 panels and no flow. A state still unanswered
    // gives an alert on each tap, while 0 and 7 both let the flows open.
    struct Case {
        int state;
        int bindingPanels;
        bool refused;
        bool opens;
    } cases[] = {{1, 2, false, false}, {-1, 0, true, false}, {0, 0, false, true}, {7, 0, false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        navigation->popToRootViewController(false);
        server.clear();
        // The root outlives the loop, so its panel counter would otherwise carry over from the
        // case before.
        root->bindingPanels = 0;
        RechargeVC *hub = openHub(mixedChannels(), c.state);
        // An offline row, then the go-pay button.
        tapRow(hub, 1, 0);
        auto *accounts = qobject_cast<XianTableView *>(navigation->topViewController());
        EXPECT_EQ(accounts != nullptr, c.opens);
        // The limits are those of channel 101, the first offline row, with the half in 50000.5
        // kept. The list is popped so that the hub is on top again for the go-pay button.
        if (accounts) {
            EXPECT_EQ(accounts->payType, 1);
            EXPECT_EQ(accounts->max, 50000.5);
            EXPECT_EQ(accounts->min, 100);
            navigation->popViewController(false);
        }
        EXPECT_EQ(shownAlertTexts().contains(QStringLiteral("网络不畅,请稍后再试")), c.refused);
        // The first alert has to be gone before the button is tapped, or the second check could be
        // met by the old one.
        if (c.refused)
            pressAlertOk();
        ASSERT_TRUE(view_testing::tap(hub->zhifuBut));
        EXPECT_EQ(root->bindingPanels, c.bindingPanels);
        EXPECT_EQ(shownAlertTexts().contains(QStringLiteral("网络不畅,请稍后再试")), c.refused);
        if (c.refused)
            pressAlertOk();
        EXPECT_EQ(qobject_cast<ChatRechargeVC *>(navigation->topViewController()) != nullptr, c.opens);
    }
}

TEST_F(RechargeHubTest, TheRecordButtonOpensTheOfflineRecords)
{
    openHub(mixedChannels());
    // The cast comes first in the condition, so the accessible name is read from buttons and not
    // from other views.
    const QList<View *> records = view_testing::findViews(
        [](View *v) { return qobject_cast<Button *>(v) && QAccessible::queryAccessibleInterface(v)->text(QAccessible::Name) == QStringLiteral("查看记录"); });
    ASSERT_EQ(records.size(), 1);
    ASSERT_TRUE(view_testing::tap(records.first()));
    EXPECT_TRUE(waitUntil([this] { return qobject_cast<RechargeRecordVC *>(navigation->topViewController()); }));
}

// The notice is asked at each appearance until the member closes its guide
// or the server has none; the day turns at 00:00 in GMT+8.
TEST_F(RechargeHubTest, TheNoticeGuideShowsOnceAndIsAskedAgainOnlyOnAnotherGmt8Day)
{
    // The process-wide zone is changed for this test, so the former value is kept to be put back
    // at the end. Los Angeles is 16 hours behind GMT+8 in December, which makes a day change in
    // one zone fall in the middle of the day in the other.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "America/Los_Angeles");
    tzset();
    // 23:59:30 in GMT+8 on 15 December, 07:59:30 the same day where the device is.
    qint64 now = QDateTime(QDate(2026, 12, 15), QTime(23, 59, 30), QTimeZone(8 * 3600)).toMSecsSinceEpoch();
    // The source captures the variable by reference, so adding to it later moves the clock for the
    // code under test.
    Clock::setSource([&now] { return now; });
    root->selected = 1;
    server.on("GET", noticePath, FakeReply::json(QJsonObject{{"flag", 1}, {"title", "充值优惠"}, {"msg", "银行转账赠送1.5%"}}));
    server.on("GET", payStatePath, FakeReply::json(channelList(mixedChannels())));
    server.on("GET", accountStatePath, FakeReply::json(QJsonObject{{"flag", 1}, {"state", 0}}));
    auto *hub = new RechargeVC;
    hub->enterType = 1;
    navigation->pushViewController(hub, false);
    ASSERT_TRUE(server.waitForRequests(noticePath, 1));
    ASSERT_TRUE(waitUntil([this] { return root->czmask != nullptr; }));
    settle();
    EXPECT_EQ(root->cztitle->text(), QStringLiteral("充值优惠"));
    EXPECT_EQ(root->czlab1->text(), QStringLiteral("银行转账赠送1.5%"));
    // The coloured range is the percentage. Six characters stand before it, and "1.5%" is four
    // long, which gives {6, 4}.
    EXPECT_EQ(root->czlab1->attributedText().rangesOf(TextAttribute::ForegroundColor), (QList<TextRange>{{6, 4}}));
    EXPECT_EQ(UserDefaults::standard().stringForKey("czTitle"), QStringLiteral("充值优惠"));
    EXPECT_EQ(UserManager::sharedUser()->rechargeMask(), QStringLiteral("1"));
    // Showing the guide does not yet mark the day as done. That mark appears once the member
    // closes it.
    EXPECT_FALSE(UserDefaults::standard().contains("today2"));
    EXPECT_FALSE(root->yanchiC);
    EXPECT_EQ(view_testing::findViews([this](View *v) { return v == root->czmask.data(); }).size(), 1);
    EXPECT_TRUE(view_testing::isShown(root->czdiImag)) << "the strip covers the tab bar of the recharge tab";
    // On the recharge tab the mask stops 48 short of the screen's height, and the separate strip
    // covers the tab bar.
    EXPECT_DOUBLE_EQ(root->czmask->frame().height(), Screen::height() - 48);
    view_testing::saveShot(QStringLiteral("recharge_hub_guide"));

    // Shown again, the hub asks again and shows the stored guide only once.
    navigation->pushViewController(new ViewController, false);
    navigation->popViewController(false);
    ASSERT_TRUE(server.waitForRequests(noticePath, 2));
    settle();
    // Masks are counted by their colour and not by the root's pointer, so a second mask stacked
    // over the first would be found too.
    EXPECT_EQ(view_testing::findViews([](View *v) { return v->backgroundColor() == Color::rgb(0, 0, 0, 0.7); }).size(), 1)
        << "one mask";

    ASSERT_TRUE(view_testing::tap(root->czmask));
    ASSERT_TRUE(waitUntil([this] { return !root->czmask; }));
    EXPECT_TRUE(root->yanchiC);
    // The closing day is stored as text holding the seconds of its midnight in GMT+8, not the
    // moment of the tap nor midnight on the device.
    EXPECT_EQ(UserDefaults::standard().stringForKey("today2").toLongLong(),
              QDateTime(QDate(2026, 12, 15), QTime(0, 0), QTimeZone(8 * 3600)).toSecsSinceEpoch());

    navigation->pushViewController(new ViewController, false);
    navigation->popViewController(false);
    // No request is expected, so there is nothing to wait for by name. Settling gives an unwanted
    // one time to show up in the count.
    settle();
    EXPECT_EQ(server.requests(noticePath).size(), 2) << "closed today: not asked again today";

    now += 60 * 1000;  // 00:00:30 on 16 December in GMT+8, still the 15th where the device is
    navigation->pushViewController(new ViewController, false);
    navigation->popViewController(false);
    // EXPECT lets the test run on after a failure, so the clock and the zone below are still
    // restored.
    EXPECT_TRUE(server.waitForRequests(noticePath, 3));
    // The source refers to a local variable and has to be removed before that variable goes out of
    // scope.
    Clock::setSource({});
    // A null value means TZ was not set at all, which differs from being set to an empty text, so
    // it is unset again instead of being written back.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
}

TEST_F(RechargeHubTest, ADayWithoutANoticeSwitchesTheGuideOffAndStopsAsking)
{
    // Old text is stored first so that a guide could be shown if the server's refusal were
    // ignored.
    UserDefaults::standard().setString("czTitle", "旧公告");
    UserDefaults::standard().setString("czMsg", "旧内容");
    RechargeVC *hub = openHub(mixedChannels());
    ASSERT_TRUE(server.waitForRequests(noticePath, 1));
    ASSERT_TRUE(waitUntil([] { return UserDefaults::standard().contains("today2"); }));
    EXPECT_EQ(UserManager::sharedUser()->rechargeMask(), QStringLiteral("0"));
    // Called directly, the method still puts up no mask, although a stored title and text exist:
    // the "0" in rechargeMask holds it back.
    hub->xianshimengban();
    EXPECT_FALSE(root->czmask);
    navigation->pushViewController(new ViewController, false);
    navigation->popViewController(false);
    settle();
    EXPECT_EQ(server.requests(noticePath).size(), 1);
}

TEST_F(RechargeHubTest, TheStoredNoticeShowsOverAnotherTabOverTheWholeWindow)
{
    root->selected = 0;
    // The text on the mask must come from these stored strings, since the notice answer in openHub
    // carries none.
    UserDefaults::standard().setString("czTitle", "公告");
    UserDefaults::standard().setString("czMsg", "首充3%,再充1.2%");
    openHub(mixedChannels());
    ASSERT_TRUE(waitUntil([this] { return root->czmask != nullptr; }));
    EXPECT_EQ(root->czmask->frame(), Screen::bounds());
    EXPECT_FALSE(view_testing::isShown(root->czdiImag));
    // Both percentages are coloured: "3%" starts at index 2 with length 2, and "1.2%" at index 7
    // with length 4.
    EXPECT_EQ(root->czlab1->attributedText().rangesOf(TextAttribute::ForegroundColor), (QList<TextRange>{{2, 2}, {7, 4}}));
}

TEST_F(RechargeHubTest, TheServiceButtonOpensTheServiceChatThroughTheSharedEntry)
{
    RechargeVC *hub = openHub(mixedChannels());
    ASSERT_TRUE(hub->hud);
    ASSERT_TRUE(view_testing::tap(hub->lianxikefu));
    EXPECT_TRUE(waitUntil([this] { return qobject_cast<KeFuViewController *>(navigation->topViewController()); }));
    // The button has to accept touches again after the chat has opened, so a member who comes back
    // can use it once more.
    EXPECT_TRUE(waitUntil([hub] { return hub->lianxikefu->isUserInteractionEnabled(); }));
}

// The hub outlives a sign-out: the account state and channels asked for one member never reach the next.
TEST_F(RechargeHubTest, AnswersOwedToAMemberWhoSignedOutReachNothingOfTheNext)
{
    // Held until the next member has surely signed in.
    server.on("GET", payStatePath, FakeReply::json(channelList(mixedChannels())).delayed(400));
    // State 1 is a value that would show in AppState if this late answer were still applied.
    server.on("GET", accountStatePath, FakeReply::json(QJsonObject{{"flag", 1}, {"state", 1}}).delayed(400));
    server.on("GET", noticePath, FakeReply::json(QJsonObject{{"flag", 0}}));
    auto *hub = new RechargeVC;
    hub->enterType = 2;
    navigation->pushViewController(hub, false);
    // Both requests must have left under the first member before the sign-out, otherwise no answer
    // would be owed to that member.
    ASSERT_TRUE(server.waitForRequests(payStatePath, 1) && server.waitForRequests(accountStatePath, 1));
    Common::loginQuit();
    // The state is read after the sign-out and serves as the baseline, so the check does not
    // depend on which value signing out leaves behind.
    const int signedOutState = AppState::shared()->state;
    UserManager::sharedUser()->setMemberid(QStringLiteral("20002"));
    UserManager::sharedUser()->setGuid(QStringLiteral("g-B"));
    // The late answers have to arrive and the work they queued has to run before the checks.
    // Without both waits, the hidden table would prove nothing.
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    ASSERT_TRUE(testing_support::waitForQueuedWork());

    EXPECT_EQ(AppState::shared()->state, signedOutState);
    EXPECT_TRUE(hub->tabelView->isHidden()) << "no channels of the member before";
}
