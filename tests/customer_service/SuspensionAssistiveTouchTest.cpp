// The floating service button: drags within the band and the snap to a
// side, no second run of the entry flow while one is on, and one button's
// observers at a time.
#include "Common/AppState.h"
#include "Common/UserManager.h"
#include "customer_service/PersonalCenterView.h"
#include "customer_service/SuspensionAssistiveTouch.h"
#include "platform/core/NotificationCenter.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Images.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

using testing_support::waitUntil;

namespace {

// The entry flow sends this request, so holding back its answer keeps a run of the flow under way.
const QString desksRegistrationPath = QStringLiteral("/api/user/HuanXinRegister");

// The button under test is held in a QPointer, so a case may delete it itself and TearDown() can
// still delete without a check. Touches go through the key window, whose size has to match Screen
// for the coordinates to agree.
class FloatingButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        view_testing::showNavigationRoot();
    }
    void TearDown() override
    {
        // The button goes first, before the state it was working with is reset. Deleting null does
        // nothing, which covers cases that have already removed theirs.
        delete button.data();
        AppState::shared()->resetForTesting();
        testing_support::clearStoredState();
        UserManager::resetForTesting();
        // The window gets its usual size back and a new navigation root while Screen still accepts
        // the size; only then is the screen size itself reset.
        fitWindow(QSizeF(375, 667));
        Screen::resetSize();
        Animation::setInstant(false);
    }

    // A button where the home screen puts it.
    SuspensionAssistiveTouch *make()
    {
        // On a 320x568 screen this gives x 270, y 458; on a tall 375x812 one x 325, y 672. Only
        // the newest button is tracked, so a case deletes the old one before calling this again.
        button = new SuspensionAssistiveTouch(QRectF(Screen::width() - 50,
                                                     Screen::height() - (Screen::isTallScreen() ? 140 : 110), 50, 50));
        return button;
    }
    // The window follows the screen size a case sets, so touches reach every point.
    static void fitWindow(const QSizeF &size)
    {
        // The screen size is set first because Screen::bounds() below is read from it. A failed
        // ASSERT leaves only this helper, and the calling case goes on.
        ASSERT_TRUE(Screen::setSize(size));
        Window::key()->setFixedSize(size.toSize());
        Window::key()->setFrame(Screen::bounds());
        view_testing::showNavigationRoot();
    }
    static QWindow *window() { return Window::key()->windowHandle(); }
    static void press(const QPointF &at) { QTest::mousePress(window(), Qt::LeftButton, {}, at.toPoint()); }
    static void move(const QPointF &to) { QTest::mouseMove(window(), to.toPoint(), 5); }
    static void release(const QPointF &at) { QTest::mouseRelease(window(), Qt::LeftButton, {}, at.toPoint(), 5); }

    QPointer<SuspensionAssistiveTouch> button;
};

}  // namespace

TEST_F(FloatingButtonTest, DragsStayInTheBandAndSnapToTheNearerSide)
{
    // `by` is how far the finger moves and `endsAt` the button's top left corner afterwards. On
    // the 375x667 screen y stays between 64 and 569, on the 375x812 one between 88 and 684. A drag
    // by -200 takes x from 325 to 125, left of the middle at 162.5, so it ends at 0; one by -10
    // stops at 315 and returns to 325.
    const struct {
        const char *name;
        QSizeF screen;
        QPointF by;
        QPointF endsAt;
    } cases[] = {
        // (320 − 50) / 2 = 135: the exact middle goes left.
        {"to the exact middle", {320, 568}, {-135, 0}, {0, 458}},
        {"one past the middle", {320, 568}, {-134, 0}, {270, 458}},
        {"up on a normal screen", {375, 667}, {-200, -1000}, {0, 64}},
        {"down on a normal screen", {375, 667}, {0, 1000}, {325, 667 - 98}},
        {"up on a tall screen", {375, 812}, {-10, -1000}, {325, 88}},
        {"down on a tall screen", {375, 812}, {-300, 1000}, {0, 812 - 128}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fitWindow(c.screen);
        make();
        const QPointF from = button->frame().center();
        view_testing::drag(from, from + c.by, 0.2, 20);
        EXPECT_TRUE(waitUntil([&] { return button->frame() == QRectF(c.endsAt, QSizeF(50, 50)); }))
            << qPrintable(QStringLiteral("%1,%2").arg(button->frame().x()).arg(button->frame().y()));
        EXPECT_TRUE(button->touchButton()->isEnabled());
        // Without this, the next make() would leave the old button alive and listening beside the
        // new one.
        delete button.data();
    }
}

TEST_F(FloatingButtonTest, AMovePastASideSlidesBackInTheSameEvent)
{
    make();
    const QPointF from = button->frame().center();
    press(from);
    move(from + QPointF(12, 0));  // the drag begins here, where the button may stick out
    move(from + QPointF(30, -20));
    // Following the finger would put x 30 points past the side; the expected value is the resting
    // place at the right edge. Nothing is waited for, so the correction must happen while the move
    // itself is handled. The vertical part of the move, 20 up, is kept.
    EXPECT_EQ(button->frame().x(), Screen::width() - 50) << "slid back while the touch is still down";
    EXPECT_EQ(button->frame().y(), Screen::height() - 110 - 20);
    EXPECT_TRUE(button->touchButton()->isEnabled());
    release(from + QPointF(30, -20));
}

// While the flow waits for the operator's server, the button takes no taps
// and the notification of an earlier button's observer is gone with it.
TEST_F(FloatingButtonTest, OneRunAtATimeAndOneButtonsObservers)
{
    FakeOperator server;
    ASSERT_TRUE(server.listen());
    server.useAsServer();
    // This request never gets its answer, so the run started below stays open until the case ends.
    server.on("POST", desksRegistrationPath, FakeReply::hang());
    AppState::shared()->hxisenable = QStringLiteral("1");
    UserManager::sharedUser()->setGuid(QStringLiteral("g1"));
    UserManager::sharedUser()->setUser_name(QStringLiteral("bob"));

    // If the deleted button still listened, the single notification below would start two runs and
    // the request counts at the end would be 2.
    delete make();  // an earlier home screen's button
    make();
    NotificationCenter::defaultCenter().post(QStringLiteral("SUSPENSIONVIEWSHOW_NOTIFICATIONNAME"));
    ASSERT_TRUE(server.waitForRequests(desksRegistrationPath, 1));
    EXPECT_FALSE(button->touchButton()->isUserInteractionEnabled());
    EXPECT_TRUE(button->hud()->isShowing());
    view_testing::tapAt(button->frame().center());
    // A second run would have asked by the time work queued after the tap has run.
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    // The first count covers requests still open on the client side, the second those that reached
    // the server, so a second run shows up in either place.
    EXPECT_EQ(testing_support::requestsUnderWay(), 1);
    EXPECT_EQ(server.requests(desksRegistrationPath).size(), 1);
}

TEST_F(FloatingButtonTest, TheRedButtonAtBothEdges)
{
    // Set before make(), because the image is checked straight after the button is built.
    AppState::shared()->isHaveKeFuMessage = true;
    for (const bool tall : {false, true}) {
        fitWindow(QSizeF(375, tall ? 812 : 667));
        make();
        EXPECT_EQ(button->superview(), Window::key());
        EXPECT_EQ(Images::nameOf(button->touchButton()->backgroundImage()).toStdString(),
                  "img_touzhu_gn_button_kefuxf_hongdian");
        // QRectF::right() is x plus width, so a button at 325 with width 50 gives 375 exactly,
        // flush with the screen.
        EXPECT_EQ(button->frame().right(), Screen::width());
        view_testing::saveShot(QStringLiteral("floating-right%1").arg(tall ? "-tall" : ""));
        const QPointF from = button->frame().center();
        // Moving 250 to the left takes x from 325 to 75, past the middle, so the button goes on to
        // the left edge.
        view_testing::drag(from, from + QPointF(-250, -100), 0.2, 20);
        EXPECT_TRUE(testing_support::waitUntil([this] { return button->frame().x() == 0; })) << "at the left edge";
        view_testing::saveShot(QStringLiteral("floating-left%1").arg(tall ? "-tall" : ""));
        delete button.data();
    }
}

TEST_F(FloatingButtonTest, ThePanelsClosingStepShowsTheButtonAndPutsThePanelAway)
{
    make();
    // The button starts out invisible, so an alpha of 1 afterwards can only come from handling the
    // notification.
    button->setAlpha(0);
    NotificationCenter::defaultCenter().post(QStringLiteral("SUSPENSIONVIEWDISAPPER_NOTIFICATIONNAME"));
    EXPECT_EQ(button->alpha(), 1);
    // The panel is 82% of the screen wide and parked just outside the left edge: at a width of 375
    // it is 307.5 wide at x -307.5. It is also taken out of its superview, yet topView() still
    // returns it.
    EXPECT_EQ(button->topView()->frame(), QRectF(-0.82 * Screen::width(), 0, 0.82 * Screen::width(), Screen::height()));
    EXPECT_FALSE(button->topView()->superview());
    EXPECT_EQ(button->backView()->alpha(), 0);
    EXPECT_FALSE(button->backView()->superview());
}
