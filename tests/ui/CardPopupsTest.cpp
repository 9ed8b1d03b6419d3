/*
 * Covers the notice shown when the member is signed out by force, the download prompt, and the
 * hooks through which other code raises alerts. Tests press the cards' buttons or call their
 * actions, then look at the cards on screen, the stored member and signOutRests, which the
 * sign-out hook raises. Some use a manual clock to look at the state between the press and the end
 * of the closing animation. User, app state and hooks are shared, so TearDown resets them.
 */
#include "Common/AFHttpRequestManager.h"
#include "Common/AppHooks.h"
#include "Common/AppState.h"
#include "Common/UserManager.h"
#include "platform/core/ManualClock.h"
#include "platform/views/Screen.h"
#include "tests/ui/AlertTesting.h"
#include "ui/EnvelopePopUps.h"

#include <QJsonObject>

using view_testing::findButton;
using view_testing::findViews;
using view_testing::tap;

namespace {

// inherits() goes by the runtime class name and also matches subclasses, so the card's header is
// not needed.
int cardsOnScreen(const char *className)
{
    return findViews([className](View *v) { return v->inherits(className); }).size();
}

}  // namespace

// The rest of a forced sign-out is counted, not run.
class CardPopupsTest : public AlertTest {
protected:
    void SetUp() override
    {
        AlertTest::SetUp();
        AppHooks::installed().afterForcedSignOut = [this] { ++signOutRests; };
    }
    // Cards are closed while the hooks are still installed, because closing the notice calls
    // afterForcedSignOut. The wait lets both cards go before the hooks and the shared user and app
    // state are reset.
    void TearDown() override
    {
        if (alert()->dro())
            alert()->iknow();
        if (alert()->urlDown())
            alert()->downgengxin();
        testing_support::waitUntil([] { return !alert()->dro() && !alert()->urlDown(); });
        AppHooks::installed() = {};
        UserManager::sharedUser()->setGuid({});
        UserManager::sharedUser()->setMemberid({});
        AppState::shared()->resetForTesting();
        AlertTest::TearDown();
    }

    int signOutRests = 0;
};

// Three requests in a row must give one card, and its button must clear the member and run the
// rest of the sign-out once.
TEST_F(CardPopupsTest, DroppedNoticeShowsOnceAndItsButtonSignsOut)
{
    UserManager::sharedUser()->setGuid(QStringLiteral("g-1"));
    UserManager::sharedUser()->setMemberid(QStringLiteral("42"));

    alert()->droppedNotice();
    alert()->droppedNotice();
    alert()->droppedNotice();
    ASSERT_EQ(cardsOnScreen("Dropped"), 1);
    EXPECT_EQ(alert()->dro()->frame(), QRectF((Screen::width() - 280) / 2, 170, 280, 190));
    EXPECT_NEAR(alert()->tishiBottonView()->backgroundColor().alphaF(), 0.7, 0.001);

    ASSERT_TRUE(tap(alert()->dro()->knowButton));
    EXPECT_EQ(cardsOnScreen("Dropped"), 0);
    EXPECT_EQ(alert()->tishiBottonView(), nullptr);
    EXPECT_TRUE(UserManager::sharedUser()->guid().isEmpty());
    EXPECT_TRUE(UserManager::sharedUser()->memberid().isEmpty());
    EXPECT_EQ(AppState::shared()->state, 10);
    EXPECT_EQ(signOutRests, 1);

    alert()->droppedNotice();
    EXPECT_EQ(cardsOnScreen("Dropped"), 1) << "the next dropped reply shows the notice again";
}

TEST_F(CardPopupsTest, DroppedNoticeButtonPressedTwiceWhileClosingSignsOutOnce)
{
    ManualClock clock;
    Animation::setInstant(false);
    alert()->droppedNotice();
    clock.advance(350);
    alert()->iknow();
    // The second press lands while the card is still closing, with no time passed, and must not
    // start a second sign-out.
    alert()->iknow();
    clock.advance(300);
    ASSERT_FALSE(alert()->dro());
    // Time runs on past the close, so a late second sign-out would still be counted.
    clock.advance(400);
    EXPECT_EQ(signOutRests, 1);
}

// The notice goes over the alert instead of replacing it, so the alert is still there afterwards
// and its button still runs its own block.
TEST_F(CardPopupsTest, DroppedNoticeOverAnAlertLeavesTheAlertWaitingOnScreen)
{
    alert()->alertViewWithTitle("提示", "您的账号已被封禁", recorder("banned"));
    alert()->droppedNotice();
    ASSERT_TRUE(tap(alert()->dro()->knowButton));
    ASSERT_NE(view_testing::findLabel(QStringLiteral("您的账号已被封禁")), nullptr);
    ASSERT_TRUE(tap(findButton(QStringLiteral("确定"))));
    EXPECT_EQ(ran, QStringList{"banned:一点击"});
}

TEST_F(CardPopupsTest, EnvelopePopUpsAreTheSharedAlertAndTheDroppedNotice)
{
    installEnvelopePopUps();
    // A reference to the installed hooks, so the calls below go through what
    // installEnvelopePopUps() has just put there.
    AppHooks &hooks = AppHooks::installed();
    int oks = 0;
    hooks.alert(QStringLiteral("提示"), QStringLiteral("您的账号已被封禁"), [&] { ++oks; });
    // An empty callback is allowed, and this alert queues behind the first.
    hooks.alert(QStringLiteral("提示"), QStringLiteral("余额不足"), {});
    ASSERT_NE(view_testing::findLabel(QStringLiteral("您的账号已被封禁")), nullptr);
    ASSERT_TRUE(tap(findButton(QStringLiteral("确定"))));
    EXPECT_EQ(oks, 1);
    // The second waited its turn; its OK runs nothing.
    ASSERT_NE(view_testing::findLabel(QStringLiteral("余额不足")), nullptr);
    ASSERT_TRUE(tap(findButton(QStringLiteral("确定"))));
    EXPECT_EQ(oks, 1);

    hooks.droppedNotice();
    EXPECT_EQ(cardsOnScreen("Dropped"), 1);
}

TEST_F(CardPopupsTest, UpdatePromptRunsItsBlockAfterTheCardHasGone)
{
    ManualClock clock;
    Animation::setInstant(false);
    bool cardGoneWhenRun = false;
    alert()->urlDownViewclickOkBlock(recorder("first"));
    // A second request while the prompt is up adds no card but replaces the block, so "first"
    // never runs.
    alert()->urlDownViewclickOkBlock([&](const QString &text) {
        // Sampled inside the block, since a check after the run could not tell whether the card
        // went before or after it.
        cardGoneWhenRun = cardsOnScreen("UrlDownView") == 0 && !alert()->tishiBottonView();
        ran << "second:" + text;
    });
    EXPECT_EQ(cardsOnScreen("UrlDownView"), 1);
    EXPECT_EQ(alert()->urlDown()->frame(), QRectF((Screen::width() - 280) / 2, 170, 280, 182));
    clock.advance(350);

    ASSERT_TRUE(tap(alert()->urlDown()->downAction));
    // The press only starts the close; the block is due once the 300 ms below have passed.
    EXPECT_TRUE(ran.isEmpty());
    clock.advance(300);
    EXPECT_EQ(ran, QStringList{"second:更新"});
    EXPECT_TRUE(cardGoneWhenRun);
}

TEST_F(CardPopupsTest, RepliesThatSignOutTogetherShowOneAlertAndSignOutOnce)
{
    installEnvelopePopUps();
    UserManager::sharedUser()->setGuid(QStringLiteral("g-1"));
    // Three replies arrive before anyone presses OK. The first sets the text: -3 shows the banned
    // message and not the reply's own msg, while -4, further down, shows the msg.
    for (const int flag : {-3, -3, -4})
        AFHttpRequestManager::handleSignOutCodes(QJsonObject{{"flag", flag}, {"msg", "请重新登录"}});
    EXPECT_EQ(alert_testing::alertLabels(), (QStringList{"提示", "您的账号已被封禁"}));
    ASSERT_TRUE(alert_testing::pressOk());
    EXPECT_EQ(signOutRests, 1);
    EXPECT_FALSE(alert_testing::pressOk()) << "no second alert waited";

    // Once it has gone, a later sign-out code has its alert again.
    UserManager::sharedUser()->setGuid(QStringLiteral("g-2"));
    AFHttpRequestManager::handleSignOutCodes(QJsonObject{{"flag", -4}, {"msg", "请重新登录"}});
    EXPECT_EQ(alert_testing::alertLabels(), (QStringList{"提示", "请重新登录"}));
    ASSERT_TRUE(alert_testing::pressOk());
    // The count runs on from the first sign-out, so 2 means one more.
    EXPECT_EQ(signOutRests, 2);
}
