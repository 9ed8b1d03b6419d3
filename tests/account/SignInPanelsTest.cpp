/*
 * Drives the sign-in pop-up through taps, key presses and direct calls, then checks where its
 * panels sit, which field has the focus and what is sent. The pop-up, its host screen and the fake
 * server come from the SignInTest fixture, and openSignInFromTab puts the log-in panel up first.
 * Positions are compared with centre(): the log-in panel rests exactly there, the registration
 * panel 4 points to the right of it. Moves that may finish later are awaited before anything is
 * checked.
 */
#include "Common/LCPanNavigationController.h"
#include "account/FindPassVC.h"
#include "tests/account/SignInFixture.h"

#include <QLineEdit>
#include <QTest>

namespace {

// Presses the return key in the field being edited.
void pressReturn(TextField *field) { QTest::keyClick(field->lineEdit(), Qt::Key_Return); }

}  // namespace

TEST_F(SignInTest, EditingLiftsThePanelAndReturnGoesToTheNextField)
{
    openSignInFromTab(1);
    loginView *login = popUp->logView;
    // The desktop shows no keyboard: the panel stays where it is.
    ASSERT_TRUE(view_testing::tap(login->acountField));
    ASSERT_TRUE(login->acountField->isFirstResponder());
    EXPECT_EQ(login->center(), centre());
    view_testing::tapAt(QPointF(10, 10));
    ASSERT_FALSE(login->acountField->isFirstResponder());

    // The keyboard exists from here to the end of the test, so every lift below is measured with
    // it present. The same tap a few lines above moved nothing.
    const view_testing::OnScreenKeyboard keyboard;
    ASSERT_TRUE(view_testing::tap(login->acountField));
    // y grows downwards, so subtracting 100 means the panel moved up.
    EXPECT_EQ(login->center(), centre() - QPointF(0, 100));
    pressReturn(login->acountField);
    EXPECT_TRUE(login->passWordField->isFirstResponder());
    // The last field has no next one.
    pressReturn(login->passWordField);
    EXPECT_TRUE(login->passWordField->isFirstResponder());
    // A tap beside the panel puts the keyboard away and the panel back.
    view_testing::tapAt(QPointF(10, 10));
    EXPECT_FALSE(login->passWordField->isFirstResponder());
    EXPECT_EQ(login->center(), centre());

    popUp->zhuceFromLogin();
    registerView *panel = popUp->regView;
    // Lifts are measured from the registration panel's resting place, centre() + (4, 0), and not
    // from the previous field. With nickname edited the panel is therefore at centre() + (4,
    // -200), 40 higher than for recPeople.
    const struct {
        TextField *field;
        qreal lift;
        TextField *next;  // after the return key; none stays
    } fields[] = {
        {panel->acountField, 60, panel->passField},
        {panel->passField, 80, panel->pass2Field},
        {panel->pass2Field, 120, panel->recPeople},
        {panel->recPeople, 160, panel->nickname},
        {panel->nickname, 200, nullptr},
    };
    // Just the first field gets the focus by hand. The others receive it from the return key of
    // the row before, so the rows must stay in the order of the focus chain.
    ASSERT_TRUE(panel->acountField->becomeFirstResponder());
    for (const auto &f : fields) {
        SCOPED_TRACE(f.field->tag());
        EXPECT_TRUE(f.field->isFirstResponder());
        EXPECT_EQ(panel->center(), centre() + QPointF(4, -f.lift));
        pressReturn(f.field);
        if (f.next)
            EXPECT_TRUE(f.next->isFirstResponder());
        else
            EXPECT_TRUE(f.field->isFirstResponder());
    }
    view_testing::tapAt(QPointF(10, 10));
    EXPECT_FALSE(panel->nickname->isFirstResponder());
    EXPECT_EQ(panel->center(), centre() + QPointF(4, 0));
}

TEST_F(SignInTest, PasswordRecoveryRefillsTheAccountField)
{
    openSignInFromTab(2);
    popUp->logView->acountField->setText(QStringLiteral("forgot01"));
    ASSERT_TRUE(view_testing::tap(popUp->logView->findPass));
    testing_support::waitUntil([] { return qobject_cast<FindPassVC *>(common_testing::rootNavigation()->topViewController()); });
    auto *recovery = qobject_cast<FindPassVC *>(common_testing::rootNavigation()->topViewController());
    ASSERT_TRUE(recovery);
    ASSERT_TRUE(recovery->user1());
    // The recovery page hands its result over through the user1 callback. Calling it directly
    // shows that the pop-up has connected it: "forgot01" in the account field gives way to
    // "reset001".
    recovery->user1()(QStringLiteral("reset001"));
    EXPECT_EQ(popUp->logView->acountField->text(), QStringLiteral("reset001"));
    // The navigation controller is shared, so the page is taken off again, without animation,
    // before the next test.
    common_testing::rootNavigation()->popViewController(false);
}

TEST_F(SignInTest, ClosingThePopUpAndGoingBackFromRegistration)
{
    openSignInFromTab(3);
    ASSERT_TRUE(view_testing::tap(popUp->logView->zhuceButton));
    registerView *panel = popUp->regView;
    // The panel may still be moving after the tap. Comparing with the exact resting place makes
    // sure it has arrived before its fields are tapped.
    ASSERT_TRUE(testing_support::waitUntil([&] { return panel->center() == centre() + QPointF(4, 0); }));
    EXPECT_EQ(popUp->weixinsq->alpha(), 0);
    EXPECT_FALSE(popUp->weixinsq->isUserInteractionEnabled());
    ASSERT_TRUE(view_testing::tap(panel->acountField));

    // Back: the keyboard goes, the registration panel parks and the log-in panel returns with its sign-in buttons.
    ASSERT_TRUE(view_testing::tap(panel->deleteBtn));
    EXPECT_FALSE(panel->acountField->isFirstResponder());
    // A centre below the host view's bottom edge means the panel is parked off screen, though it
    // may still be in the view tree.
    EXPECT_GT(panel->center().y(), host->view()->bounds().bottom());
    EXPECT_EQ(popUp->logView->center(), centre());
    for (View *button : QList<View *>{popUp->weixinsq, popUp->qqsq, popUp->sqImag})
        EXPECT_EQ(button->alpha(), 1);
    EXPECT_TRUE(popUp->weixinsq->isUserInteractionEnabled());
    EXPECT_TRUE(popUp->qqsq->isUserInteractionEnabled());

    // Closing: everything leaves the screen and no tab is asked for.
    ASSERT_TRUE(view_testing::tap(popUp->logView->deleteBtn));
    for (View *view : QList<View *>{popUp->boomView, popUp->boom, popUp->logView, popUp->regView})
        EXPECT_FALSE(view->superview());
    EXPECT_EQ(popUp->boomView->alpha(), 0);
    EXPECT_GT(popUp->logView->center().y(), host->view()->bounds().bottom());
    // Signing in would have the host show a tab; closing must leave that list empty.
    EXPECT_TRUE(host->shownTabs.isEmpty());

    // It opens again as it first did.
    openSignInFromTab(3);
    EXPECT_EQ(popUp->regView->center().y(), panel->center().y());
    EXPECT_EQ(popUp->boomView->alpha(), 1);
}

TEST_F(SignInTest, AccountSettingSendsItsValuesAsTyped)
{
    const QString path = QStringLiteral("/api/Oauth/ChangeUserInfo");
    // Flag 0 makes the setting fail on purpose: the request is what matters here, and the alert
    // "no" marks its end.
    server.on("GET", path, FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "no"}}));
    UserManager::sharedUser()->setGuid(QStringLiteral("g+1&x=2 %"));
    popUp->tanchuNewUserReg();
    registerView *panel = popUp->weiXinregView;
    panel->acountField->setText(QStringLiteral("grace01"));
    panel->passField->setText(QStringLiteral("grace02"));
    panel->pass2Field->setText(QStringLiteral("grace02"));
    panel->recPeople->setText(QStringLiteral("12&pid=99 +%"));
    popUp->newUserReg();
    ASSERT_TRUE(server.waitForRequests(path, 1));
    const RecordedRequest setting = server.requests(path).first();
    // The four items are user_name, password, pid and guid. An unescaped "&" in "12&pid=99 +%" or
    // in the guid would split the value and raise the count, to six if both went out raw.
    EXPECT_EQ(setting.query.queryItems().size(), 4);
    EXPECT_EQ(field(setting, QStringLiteral("user_name")), QStringLiteral("grace01"));
    EXPECT_EQ(field(setting, QStringLiteral("password")), QStringLiteral("grace02"));
    EXPECT_EQ(field(setting, QStringLiteral("pid")), QStringLiteral("12&pid=99 +%"));
    EXPECT_EQ(field(setting, QStringLiteral("guid")), QStringLiteral("g+1&x=2 %"));
    // Waiting for the alert lets the reply be handled before the fixture is torn down.
    ASSERT_TRUE(alertSays(QStringLiteral("no")));
}
