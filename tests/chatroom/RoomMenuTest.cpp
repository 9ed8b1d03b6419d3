/*
 * Tests the two drop-downs of a room screen: the menu behind the right button and the panel of the
 * last ten draws. The fixture builds a plain screen with just the button and the arrow image, and
 * hands the newest draw of the panel's reply on to a ChatRoom. The menu tests vary the owner flag
 * and follow each item to its screen. The draw tests first bring the room's clock and header into
 * a waiting state, then open the panel and see whether its newest draw completes them. Views close
 * asynchronously, so weak pointers tell when they are gone.
 */
#include "Common/AppState.h"
#include "Common/FatherViewController.h"
#include "Common/TabBarRoot.h"
#include "betting/RecentlyTenQiView.h"
#include "betting/ZouShiTuVC.h"
#include "betting/recordResultVC.h"
#include "betting/web/PlayWayVC.h"
#include "chatroom/ChatRoom.h"
#include "chatroom/menu/JinYanListVC.h"
#include "ui/TextMeasurer.h"
#include "chatroom/menu/ChatCoverView.h"
#include "chatroom/menu/RoomDropDowns.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Screen.h"
#include "platform/views/ScrollView.h"
#include "tests/betting/BettingScreens.h"

namespace {

const QString tenDrawsPath = QStringLiteral("/Api/Betting/GetIssueResultList");

class MenuTestTabBar : public TabBarRoot {
public:
    int selectedIndex() const override { return 0; }
};

// A room screen of lottery 3 with the two buttons its drop-downs change, on
// a navigation stack whose root is the tab bar, and the room's logic.
class RoomMenuTest : public BettingScreenTest {
protected:
    void SetUp() override
    {
        BettingScreenTest::SetUp();
        auto *tabBar = new MenuTestTabBar;
        // The stack has to exist before push(screen), which puts the screen on it; the tests later
        // compare its top controller with that screen.
        navigation = new NavigationController(tabBar);
        Window::key()->setRootViewController(navigation);
        AppState::shared()->customTabBar = tabBar;

        screen = new FatherViewController;
        push(screen);
        rightMenuBtn = new Button(QRectF(Screen::width() - 44, 20, 44, 44));
        // This image and the arrow's xiajiantou below are the closed states. The tests expect them
        // back after each closing.
        rightMenuBtn->setBackgroundImage(Images::named(QStringLiteral("rightMenuImg")));
        screen->view()->addSubview(rightMenuBtn);
        sanJiaoImg = new ImageView(QRectF(Screen::width() - 36, 130, 16, 10));
        sanJiaoImg->setImageNamed(QStringLiteral("xiajiantou"));
        screen->view()->addSubview(sanJiaoImg);

        ChatRoom::Inputs inputs;
        inputs.roomID = QStringLiteral("5");
        inputs.lotteryID = 3;
        room = std::make_unique<ChatRoom>(inputs, std::make_shared<FontTextMeasurer>(), Screen::width());
        // The callback reads `room` when it is called, not when it is made, so a test can put a
        // new ChatRoom into the fixture and the same drop-downs will report to it.
        dropDowns = new RoomDropDowns({screen, rightMenuBtn, sanJiaoImg, 3,
                                       [this](const Lottery10Model &newest) { room->lastqi(newest); }});
    }
    void TearDown() override
    {
        room.reset();
        // The owner flag sits in the shared user object and would otherwise carry over to the next
        // test, as would the tab bar pointer below.
        UserManager::sharedUser()->setIsRoomOwner({});
        AppState::shared()->customTabBar = nullptr;
        BettingScreenTest::TearDown();
    }

    // The flag has to be set before the click, because the menu is built from it on opening. The
    // forced layout gives the buttons their frames at once, so they can be measured and tapped
    // without waiting.
    ChatCoverView *openMenu(const QString &ownerFlag)
    {
        UserManager::sharedUser()->setIsRoomOwner(ownerFlag);
        ChatCoverView *cover = dropDowns->rightMenuBtnClick();
        cover->layoutIfNeeded();
        return cover;
    }
    bool menuButtonShows(const char *image) const
    {
        return rightMenuBtn->backgroundImage() == Images::named(QString::fromLatin1(image));
    }
    bool arrowShows(const char *image) const
    {
        return sanJiaoImg->image() == Images::named(QString::fromLatin1(image));
    }
    // The header waits for issue 900100's result, as the draw clock leaves it after its first reply.
    void headerWaitsForTheDraw()
    {
        // The empty RealResult is what makes the issue pending: its number is known, but the
        // header can show only the placeholder for the result. The assertions end just this helper
        // when they fail, not the calling test.
        const QJsonObject pending{{"result", QJsonObject{{"Issue", "900100"}, {"RealResult", ""}}}, {"RealWin", ""}};
        room->clock().handlePreviousIssue(pending, DrawClock::Form::Entry);
        ASSERT_EQ(room->header().lastQi.text, QStringLiteral("第 900100 期"));
        ASSERT_EQ(room->header().lastResults.text, RoomHeader::unknownResult());
    }
    // The newest issue comes first and the numbers fall by one: 900100 gives 900100 down to
    // 900091. All ten share one result, so only the issue number tells the draws apart.
    void answerTenDraws(const QString &newestIssue, int delayMs = 0)
    {
        QJsonArray draws;
        for (int i = 0; i < 10; ++i)
            draws.append(QJsonObject{{"Issue", QString::number(newestIssue.toInt() - i)},
                                     {"RealResult", "3,8,2"},
                                     {"SumValue", 13},
                                     {"RealWin", "小,单"}});
        server.on("GET", tenDrawsPath, FakeReply::json(QJsonObject{{"flag", 1}, {"result", draws}}).delayed(delayMs));
    }

    FatherViewController *screen = nullptr;
    Button *rightMenuBtn = nullptr;
    ImageView *sanJiaoImg = nullptr;
    std::unique_ptr<ChatRoom> room;
    RoomDropDowns *dropDowns = nullptr;
};

}  // namespace

TEST_F(RoomMenuTest, OnlyAnOwnerFlagOfOneShowsTheMutedMembersItem)
{
    struct Case {
        const char *flag;
        int items;
        qreal height;
    };
    // Only the exact text "1" makes an owner; "2" and "yes" count as no. Both heights fit 44 for
    // each item plus 26: 4 * 44 + 26 = 202 and 3 * 44 + 26 = 158.
    for (const Case &c : {Case{"1", 4, 202}, Case{"0", 3, 158}, Case{"", 3, 158}, Case{"2", 3, 158},
                          Case{"yes", 3, 158}}) {
        SCOPED_TRACE(c.flag);
        ChatCoverView *cover = openMenu(QString::fromLatin1(c.flag));
        EXPECT_EQ(cover->frame(), screen->view()->bounds());
        EXPECT_EQ(cover->itemButtons().size(), c.items);
        EXPECT_EQ(cover->IsRoomOwner, c.items == 4);
        EXPECT_EQ(cover->contenView->frame(), QRectF(Screen::width() - 126, 55, 126, c.height));
        // The tags start at 100, so the last one is 103 with four items and 102 with three.
        EXPECT_EQ(cover->itemButtons().last()->tag(), 99 + c.items);
        EXPECT_EQ(cover->itemButtons().last()->image(), Images::named(cover->itemImgNormalArr.last()));
        EXPECT_TRUE(menuButtonShows("rightMenuImgan"));
        if (c.items == 4)
            EXPECT_FALSE(view_testing::saveShot(QStringLiteral("room_menu_owner")).isEmpty());
        const QPointer<ChatCoverView> closing = cover;
        // The point is below the panel, whose lowest edge is at 55 + 202 = 257.
        view_testing::tapAt(QPointF(60, 400));  // beside the panel
        // The weak pointer turns null when the cover is deleted, so this waits for the end of the
        // closing and not just for a hidden view.
        ASSERT_TRUE(testing_support::waitUntil([&] { return !closing; }));
        EXPECT_TRUE(menuButtonShows("rightMenuImg"));
        EXPECT_EQ(navigation->topViewController(), screen) << "a touch beside the panel opens nothing";
    }
}

TEST_F(RoomMenuTest, EachItemOpensItsScreenForTheRoomsLottery)
{
    struct Case {
        int item;
        std::function<bool(ViewController *)> opened;
    };
    // A check fails both when another kind of screen is on top, as the cast then gives null, and
    // when the screen was opened for a lottery other than the 3 given to the drop-downs. The last
    // item has no lottery to compare.
    const QList<Case> cases = {
        {0, [](ViewController *top) {
             auto *records = qobject_cast<recordResultVC *>(top);
             return records && records->records().lottreyID() == 3;
         }},
        {1, [](ViewController *top) {
             auto *rules = qobject_cast<PlayWayVC *>(top);
             return rules && rules->ID() == 3;
         }},
        {2, [](ViewController *top) {
             auto *chart = qobject_cast<ZouShiTuVC *>(top);
             return chart && chart->lotteryID() == 3;
         }},
        {3, [](ViewController *top) { return qobject_cast<JinYanListVC *>(top) != nullptr; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        // Without the owner flag there would be three buttons, and item 3 would be out of range.
        const QPointer<ChatCoverView> cover = openMenu(QStringLiteral("1"));
        ASSERT_TRUE(view_testing::tap(cover->itemButtons().at(c.item)));
        ASSERT_TRUE(testing_support::waitUntil([&] { return !cover; }));
        EXPECT_TRUE(menuButtonShows("rightMenuImg"));
        EXPECT_TRUE(c.opened(navigation->topViewController()));
        // Each case has to start from the room screen. The overlay is one shared object that the
        // opened screen's loading may have left up, so it is taken down before the next menu is
        // opened.
        navigation->popToViewController(screen, false);
        LoadVeil::instance()->dismiss();
        ASSERT_TRUE(testing_support::waitForQueuedWork());
    }
}

TEST_F(RoomMenuTest, TheDropDownOpensUnderTheHeaderAndATapClosesIt)
{
    answerTenDraws(QStringLiteral("900100"));
    dropDowns->recentlyTenQiBtnClick();
    const QPointer<RecentlyTenQiView> panel = dropDowns->recentlyTenQiView();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(arrowShows("shangjiantou"));
    EXPECT_TRUE(panel->isShow());
    EXPECT_EQ(panel->lotteryID(), 3);
    ASSERT_TRUE(server.waitForRequests(tenDrawsPath, 1));
    ASSERT_TRUE(testing_support::waitUntil([&] { return panel->dataArr().size() == 10; }));
    panel->layoutIfNeeded();
    EXPECT_EQ(panel->frame(), QRectF(10, 155, Screen::width() - 20, RecentlyTenQiView::openHeight));
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("room_last_ten_drop_down")).isEmpty());

    View *cover = panel->superview();
    ASSERT_TRUE(cover && cover->superview() == screen->view());
    view_testing::tapAt(QPointF(100, 600));
    // The arrow turns back during the tap itself, while the panel goes later and has to be waited
    // for.
    EXPECT_TRUE(arrowShows("xiajiantou"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !panel; }));
    EXPECT_FALSE(dropDowns->recentlyTenQiView());
}

TEST_F(RoomMenuTest, TheNewestDrawCompletesTheHeaderThatWaitsForIt)
{
    struct Case {
        const char *name;
        QString newest;
        bool opensIssue;  // an issue opened before the previous one's reply: the clock waits for its result
        bool restarts;    // a restart after that reply: the next previous result is the first again
        bool filled;
        int notices;
    };
    // The header waits for issue 900100 in each case. The first two bring that issue and complete
    // the header, but only the first also adds a row to the room's list, because there the clock
    // was waiting for the result. In the third the newest draw is 900101, so header and clock stay
    // as they were.
    const QList<Case> cases = {
        {"the clock waits for the result", "900100", true, false, true, 1},
        {"the clock's first reply had no result", "900100", false, true, true, 0},
        {"the header waits for another issue", "900101", true, false, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The old room is still alive while its inputs are read, since the assignment destroys it
        // only after the new one is built. Each case so starts with a fresh clock and header.
        room = std::make_unique<ChatRoom>(room->inputs(), std::make_shared<FontTextMeasurer>(), Screen::width());
        // This has to come before the previous issue's reply: with 900101 already open, the empty
        // result for 900100 leaves the clock waiting.
        if (c.opensIssue)
            room->clock().handleCurrentIssue(
                QJsonObject{{"flag", 1}, {"curtime", "2026-03-01 12:00:00"}, {"second", 200}, {"issale", 1},
                            {"result", QJsonObject{{"Issue", "900101"}, {"Status", "1"}}}},
                DrawClock::Form::Entry);
        headerWaitsForTheDraw();
        if (c.restarts)
            room->clock().restart();
        // These two checks confirm that the setup reached the state the case is about, since a
        // header could be completed from either state.
        ASSERT_EQ(room->clock().isFirstRequstLastQi(), c.restarts);
        ASSERT_EQ(room->clock().isGetKaiJiang(), c.opensIssue);
        // Counted after the setup, so only rows added by the panel's reply make up the difference.
        const qsizetype rowsBefore = room->list().count();
        // Requests of an earlier case would otherwise satisfy the wait for one request below.
        server.clear();
        answerTenDraws(c.newest);
        dropDowns->recentlyTenQiBtnClick();
        ASSERT_TRUE(server.waitForRequests(tenDrawsPath, 1));
        ASSERT_TRUE(testing_support::waitUntil([&] { return dropDowns->recentlyTenQiView()->dataArr().size() == 10; }));
        const RoomHeader &header = room->header();
        if (c.filled) {
            EXPECT_EQ(header.lastResults.text, QStringLiteral("3 + 8 + 2 = 13 (小,单)"));
            EXPECT_EQ(header.lastQi.text, QStringLiteral("第 900100 期"));
            // In 第 900100 期 the character and the space take positions 0 and 1, so the six digits
            // start at 2.
            EXPECT_EQ(header.lastQi.highlightFrom, 2);
            EXPECT_EQ(header.lastQi.highlightLength, 6);
            EXPECT_EQ(room->clock().lastQiStr(), QStringLiteral("900100"));
            EXPECT_EQ(room->clock().lastLottery().RealResult(), QStringLiteral("3,8,2"));
            EXPECT_FALSE(room->clock().isFirstRequstLastQi());
            EXPECT_FALSE(room->clock().isGetKaiJiang());
        } else {
            EXPECT_EQ(header.lastResults.text, RoomHeader::unknownResult());
            EXPECT_EQ(room->clock().isGetKaiJiang(), c.opensIssue);
        }
        EXPECT_EQ(room->list().count() - rowsBefore, c.notices);
        dropDowns->tenQiViewPressed();

        // A second opening finds the header completed and changes nothing.
        dropDowns->recentlyTenQiBtnClick();
        ASSERT_TRUE(testing_support::waitUntil([&] { return dropDowns->recentlyTenQiView()->dataArr().size() == 10; }));
        EXPECT_EQ(room->list().count() - rowsBefore, c.notices) << "the notice comes once";
        dropDowns->tenQiViewPressed();
        // The panel has to be gone before the next case opens one, or that case could read the old
        // panel's ten draws.
        ASSERT_TRUE(testing_support::waitUntil([&] { return !dropDowns->recentlyTenQiView(); }));
    }
}

// The room owns the drop-down's request: closed before its reply, it still completes the header.
TEST_F(RoomMenuTest, AReplyAfterTheDropDownClosedStillCompletesTheHeader)
{
    headerWaitsForTheDraw();
    // The 800 ms leave time to close the panel before the reply arrives. Waiting for the request
    // first makes sure it was sent while the panel was still open.
    answerTenDraws(QStringLiteral("900100"), 800);
    dropDowns->recentlyTenQiBtnClick();
    const QPointer<RecentlyTenQiView> panel = dropDowns->recentlyTenQiView();
    ASSERT_TRUE(server.waitForRequests(tenDrawsPath, 1));
    dropDowns->tenQiViewPressed();
    // The panel is deleted before the header is looked at, so the result cannot have come through
    // the view.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !panel; }));
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return room->header().lastResults.text == QStringLiteral("3 + 8 + 2 = 13 (小,单)"); }));
    EXPECT_EQ(room->clock().lastQiStr(), QStringLiteral("900100"));
}
