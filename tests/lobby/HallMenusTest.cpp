/*
 * Drives the home screen's two menus, the side menu and the corner cover, through real taps,
 * swipes and scripted server replies. A test first scripts the member's facts, then builds the
 * screen, then opens a menu; that order matters because the scripting also decides whether opening
 * waits for the facts to arrive. Screens that a refusal leads to are replaced by counters
 * installed as application hooks, which are shared state and are reset after each test. The
 * central table sends both menus through the same withdrawal cases, so their separate copies of
 * the gate have to agree.
 */
#include "Common/AppHooks.h"
#include "lobby/CoverView.h"
#include "lobby/MenueCoverView.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/ScrollView.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/fixtures/member/MemberReplies.h"
#include "tests/lobby/HallTesting.h"
#include "wallet/purseVC.h"
#include "wallet/withdrawCashVC.h"

#include <QJsonArray>

using testing_support::waitUntil;

namespace {

class HallMenusTest : public HallTest {
protected:
    void SetUp() override
    {
        HallTest::SetUp();
        signIn();
        withoutTopNotice();
        // The side menu test looks for this name as a label.
        UserManager::sharedUser()->setNick_name(QStringLiteral("试玩会员"));
        server.on("GET", "/api/user/GetMessageList",
                  FakeReply::json(QJsonObject{{"flag", 1}, {"result", QJsonArray{QJsonObject{{"Id", 1}}}}}));
        // The hooks only count, so a test can tell which screen a pop-up's OK asked for without
        // that screen being built.
        AppHooks::installed().openPhoneBinding = [this] { ++phoneBindings; };
        AppHooks::installed().openWithdrawalPassword = [this] { ++passwordScreens; };
    }
    void TearDown() override
    {
        // The installed hooks capture this fixture, so they are emptied while it still exists;
        // left in place, a later call would reach a destroyed object.
        AppHooks::installed() = {};
        HallTest::TearDown();
    }

    // The top notice would stand over the menus.
    void withoutTopNotice() { server.on("GET", hall_replies::topNoticePath, FakeReply::json(QJsonObject{{"flag", 0}})); }
    // The facts each menu asks for: all four, or none when they never come.
    void scriptFacts(const std::optional<member_replies::Facts> &facts)
    {
        // Kept for knowsTheFacts(), which must not wait for replies that are scripted never to
        // come.
        factsAnswered = facts.has_value();
        if (facts) {
            member_replies::scriptMember(server, "1288.5", *facts);
            return;
        }
        // A request left hanging is neither an answer nor a failure, so the menu stays in the
        // state it has before any reply.
        for (const QString &path : {member_replies::bankCardPath, member_replies::payPasswordPath,
                                    member_replies::telephonePath})
            server.on("GET", path, FakeReply::hang());
    }
    // Gives null when the tap finds nothing or the menu doesn't appear in time, so callers assert
    // the result.
    MenueCoverView *openSideMenu(HallViewController *hall)
    {
        // Counted before the tap, since requests from an earlier opening would otherwise satisfy
        // the wait below.
        const int asked = int(server.requests(member_replies::telephonePath).size());
        if (!view_testing::tap(hall->leftMenuImgView()))
            return nullptr;
        // First the request has to go out, then the answers have to be stored in the menu. A tap
        // on withdraw between the two would meet a gate that knows nothing yet.
        waitUntil([&] { return server.requests(member_replies::telephonePath).size() > asked; });
        waitUntil([&] { return hall->menue && knowsTheFacts(hall->menue->gateFacts()); });
        return hall->menue;
    }
    // Same steps as openSideMenu(), for the right-hand picture and the cover.
    CoverView *openCover(HallViewController *hall)
    {
        const int asked = int(server.requests(member_replies::telephonePath).size());
        if (!view_testing::tap(hall->rightMenuImgView()))
            return nullptr;
        waitUntil([&] { return server.requests(member_replies::telephonePath).size() > asked; });
        waitUntil([&] { return hall->coverV && knowsTheFacts(hall->coverV->gateFacts()); });
        return hall->coverV;
    }
    // The home screen inside a new tab root, as the app holds it, so the
    // menus lie over both and pushed screens cover them.
    HallViewController *showHall()
    {
        // The window lets go of the previous root before a new one is built, since the table test
        // calls this once per case.
        Window::key()->setRootViewController(nullptr);
        root = new SignInTabRoot;
        auto *hall = new HallViewController;
        root->addChildViewController(hall);
        root->view()->addSubview(hall->view());
        navigation = new NavigationController(root);
        Window::key()->setRootViewController(navigation);
        waitUntilLoaded(hall);
        return hall;
    }
    // With nothing pushed this is the tab root, not the home screen, which is only the root's
    // child.
    ViewController *top() const { return navigation->viewControllers().last(); }
    static bool bindCardLook()
    {
        // Recognised by the button's background picture, searched among all views, so it doesn't
        // depend on the button's title.
        return !view_testing::findViews([](View *view) {
                    auto *button = qobject_cast<Button *>(view);
                    return button && Images::nameOf(button->backgroundImage()) == QLatin1String("img_cz_bd_chang");
                }).isEmpty();
    }

    // Whether a menu holds every fact it asked for; without replies scripted, none is awaited.
    bool knowsTheFacts(const WithdrawalGate::Facts &facts) const
    {
        return !factsAnswered || (facts.setPhone && facts.passwordFlag && facts.bankFlag);
    }

    // Set by scriptFacts(); true means that opening a menu waits for the facts.
    bool factsAnswered = true;
    int phoneBindings = 0;
    int passwordScreens = 0;
};

TEST_F(HallMenusTest, TheSideMenuUnrollsWithTheBalanceAndTheUnreadDot)
{
    scriptFacts(member_replies::Facts{});
    HallViewController *hall = showHall();
    MenueCoverView *menu = openSideMenu(hall);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->superview(), root->view());
    EXPECT_EQ(menu->frame(), Screen::bounds());
    EXPECT_EQ(menu->menueScrollView->frame().height(), Screen::height());
    ASSERT_TRUE(waitUntil([&] { return menu->yuanbaoLab->text() == QLatin1String("1288.5"); }));
    EXPECT_TRUE(view_testing::isShown(menu->yuanbLab));
    // The dot comes from the one message scripted in SetUp().
    EXPECT_TRUE(waitUntil([&] { return view_testing::isShown(menu->messPoint); }));
    EXPECT_TRUE(view_testing::findLabel(QStringLiteral("试玩会员")));
    const RecordedRequest balance = server.requests(member_replies::amountPath).last();
    EXPECT_EQ(balance.headers.value("session-token"), "10001|");
    // The guid holds a slash and a plus sign, so this also checks that it comes through the query
    // unchanged.
    EXPECT_EQ(balance.query.queryItemValue("guid", QUrl::FullyDecoded), "g/1+2");
    view_testing::saveShot(QStringLiteral("hall-side-menu"));

    // The wallet opens over it; back, the menu is still there and asks again.
    const qsizetype cardAsks = server.requests(member_replies::bankCardPath).size();
    ASSERT_TRUE(view_testing::tap(view_testing::findLabel(QStringLiteral("我的钱包"))));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<purseVC *>(top()); }));
    navigation->popViewController(false);
    // Asks for two requests more than before the wallet opened: from 1 it waits for 3. A single
    // new one wouldn't show that the menu had asked again on the return.
    ASSERT_TRUE(waitUntil([&] { return server.requests(member_replies::bankCardPath).size() > cardAsks + 1; }));
    // The same object as before, not a menu built anew.
    EXPECT_EQ(hall->menue, menu);
}

TEST_F(HallMenusTest, AnUpwardSwipeClosesTheSideMenuAndADownwardOneDoesNot)
{
    scriptFacts(member_replies::Facts{});
    HallViewController *hall = showHall();
    QPointer<MenueCoverView> menu = openSideMenu(hall);
    ASSERT_TRUE(menu);
    const QPointF middle = Screen::bounds().center();
    // The downward swipe goes first, because the upward one ends the menu. Y grows downwards, so
    // adding 120 moves the finger down.
    view_testing::drag(middle, middle + QPointF(0, 120), 0.15);
    // Lets a close that was wrongly started take effect before the menu is checked.
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isShow);
    view_testing::drag(middle, middle - QPointF(0, 120), 0.15);
    // The QPointer turns null when the menu is destroyed, so this waits for its end and not just
    // for it to be hidden.
    EXPECT_TRUE(waitUntil([&] { return !menu; }));
}

TEST_F(HallMenusTest, BothMenusWithdrawBehindTheirCopyOfTheGate)
{
    // As the rows show, the first fact is 1 while a phone is still to be bound, the second 1 once
    // the password is set, the third 1 once a card is bound. They also fix the order of the
    // checks: {1, 0, 0} lacks everything and is told about the phone, {0, 0, 0} lacks password and
    // card and is told about the password. Facts not yet known refuse nothing.
    const struct {
        const char *name;
        std::optional<member_replies::Facts> facts;
        const char *refusal;  // nullptr: the withdrawal form opens
        bool bindCardButton;
        int phoneBindings, passwordScreens;  // what the pop-up's OK opened
    } cases[] = {
        {"before any reply", std::nullopt, nullptr, false, 0, 0},
        {"all set", member_replies::Facts{0, 1, 1}, nullptr, false, 0, 0},
        {"no phone", member_replies::Facts{1, 0, 0}, "为了您的资金安全，请绑定手机号", false, 1, 0},
        {"no withdrawal password", member_replies::Facts{0, 0, 0}, "请设置提现密码", false, 0, 1},
        {"no bank card", member_replies::Facts{0, 1, 0}, "请绑定银行卡", true, 0, 0},
    };
    for (const auto &c : cases) {
        for (const bool cover : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 in the %2").arg(c.name, cover ? "cover" : "side menu").toStdString());
            closePopUps();
            // Clearing comes before the scripting, which fills in the replies for this case alone.
            server.clear();
            hall_replies::script(server);
            withoutTopNotice();
            scriptFacts(c.facts);
            phoneBindings = passwordScreens = 0;
            HallViewController *hall = showHall();
            // The cast gives both branches one type. Held as a QPointer, the menu can be tested
            // afterwards even if the tap destroyed it.
            QPointer<View> menu = cover ? static_cast<View *>(openCover(hall)) : openSideMenu(hall);
            ASSERT_TRUE(menu);
            ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("提现"))));
            waitUntil([&] { return c.refusal ? view_testing::findLabel(QString::fromUtf8(c.refusal)) != nullptr
                                             : qobject_cast<withdrawCashVC *>(top()) != nullptr; });
            if (!c.refusal) {
                EXPECT_TRUE(qobject_cast<withdrawCashVC *>(top()));
                // The cover closes on a passed withdraw; the side menu stays under the form.
                EXPECT_EQ(bool(menu), !cover);
                continue;
            }
            // A refusal pushes nothing, so the tab root is still on top.
            EXPECT_EQ(top(), root);
            EXPECT_TRUE(view_testing::findLabel(QString::fromUtf8(c.refusal)));
            EXPECT_EQ(bindCardLook(), c.bindCardButton);
            EXPECT_TRUE(menu);
            if (cover && c.bindCardButton)
                view_testing::saveShot(QStringLiteral("hall-cover-refusal"));
            // The counters are read only after this, because it is closing the pop-up that calls
            // the hook. Without a bank card neither hook is called.
            closeAlert();
            EXPECT_EQ(phoneBindings, c.phoneBindings);
            EXPECT_EQ(passwordScreens, c.passwordScreens);
            EXPECT_TRUE(menu);
        }
    }
}

TEST_F(HallMenusTest, TheCoverGrowsFromTheCornerAndAnOutsideTouchClosesIt)
{
    scriptFacts(member_replies::Facts{});
    HallViewController *hall = showHall();
    QPointer<CoverView> cover = openCover(hall);
    ASSERT_TRUE(cover);
    EXPECT_EQ(Images::nameOf(hall->rightMenuImgView()->image()), "rightMenuImgan");
    // Flush with the right edge: on a screen 375 wide it starts at 249 and ends at 375, and it
    // runs from 55 down to 165.
    EXPECT_EQ(cover->contenView->frame(), QRectF(Screen::width() - 126, 55, 126, 110));
    view_testing::saveShot(QStringLiteral("hall-cover-menu"));

    // At a height of 400 this point lies well below the cover's lower edge at 165.
    view_testing::tapAt(QPointF(40, 400));
    EXPECT_TRUE(waitUntil([&] { return !cover; }));
    EXPECT_EQ(Images::nameOf(hall->rightMenuImgView()->image()), "rightMenuImg");
}

TEST_F(HallMenusTest, AGuestSignsInFirstThenTheMenuOpens)
{
    scriptFacts(member_replies::Facts{});
    // SetUp() has signed the member in, so taking the guid away is what makes a guest here.
    UserManager::sharedUser()->setGuid({});
    HallViewController *hall = showHall();
    ASSERT_TRUE(view_testing::tap(hall->leftMenuImgView()));
    EXPECT_FALSE(hall->menue);
    // The tap leaves the root a callback to run after the sign-in, in place of a menu.
    ASSERT_TRUE(root->signedIn);
    // The member has to be back before the callback runs; it then opens the menu without a second
    // tap.
    signIn();
    root->signedIn(QStringLiteral("yes"));
    EXPECT_TRUE(waitUntil([hall] { return hall->menue != nullptr; }));
}

}  // namespace
