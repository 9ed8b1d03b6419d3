/*
 * Checks that the forms which change a member's account send their request once and hold their
 * button until the outcome is known. forms() lists each form with its request, the place its
 * notice names and a function that opens and fills it, and both cases run the same steps over that
 * list. One case leaves the request hanging and taps again; the other breaks the connection, reads
 * the notice and follows the button back to life. Each round ends by popping the screen and
 * clearing the server, so that the next starts from the root.
 */
#include "account/FindPassVC.h"
#include "account/alertInfoVC.h"
#include "account/alterPassVC.h"
#include "account/safePassVC.h"
#include "account/setPhoneVC.h"
#include "Common/GetIPUtil.h"
#include "platform/core/ManualClock.h"
#include "platform/net/HttpSession.h"
#include "tests/account/AccountForms.h"

#include <functional>

namespace {

// A form filled so that its checks pass, and the button that sends it.
struct HeldForm {
    const char *name;
    QByteArray method;
    QString path;
    QString check;  // where a lost request's notice sends the member
    // Pushes the form's screen and returns a button that belongs to it, so the pointer is good
    // only until the stack is popped.
    std::function<Button *(NavigationController *)> fill;
};

}  // namespace

class HeldSubmitTest : public AccountFormTest {
protected:
    // A connection kept from an earlier request, as the app has one: a change
    // not sent once would go again over it when it breaks.
    void keepAConnection()
    {
        // Both callbacks set the flag, because a failed exchange ends the wait as well as a good
        // one. They write to a local, so the function has to wait for them.
        QObject owner;
        bool answered = false;
        HttpSession::get(
            GetIPUtil::getIP() + account_replies::aboutPath, {}, {}, &owner,
            [&answered](const QJsonValue &) { answered = true; }, [&answered](const HttpFailure &) { answered = true; });
        ASSERT_TRUE(testing_support::waitUntil([&answered] { return answered; }));
    }
    // The lambdas capture nothing and get along with the fixture's static helpers and the
    // controller they are given. The order of the list matters for the two withdrawal password
    // forms.
    QList<HeldForm> forms()
    {
        return {
            {"login password", "GET", account_replies::changePwdPath, UncertainOutcome::loginPassword,
             [](NavigationController *navigation) -> Button * {
                 auto *screen = new alterPassVC;
                 navigation->pushViewController(screen, false);
                 // The fixture signed the member in with this password, so it is the right one to
                 // give as the old one.
                 type(screen->oldPassField, loginPassword);
                 type(screen->NPassField, QStringLiteral("next1"));
                 type(screen->confirmPassField, QStringLiteral("next1"));
                 return screen->setBtn;
             }},
            {"withdrawal password", "GET", account_replies::changePayPasswordPath, UncertainOutcome::withdrawalPassword,
             [](NavigationController *navigation) -> Button * {
                 // A first withdrawal password goes to changePayPasswordPath and a later change to
                 // setPayPasswordPath, the other way round from what the names suggest.
                 auto *screen = new safePassVC;
                 navigation->pushViewController(screen, false);
                 type(screen->safePassField, QStringLiteral("Ab12c3"));
                 type(screen->nPassword, QStringLiteral("Ab12c3"));
                 return screen->setBtn;
             }},
            {"withdrawal password change", "GET", account_replies::setPayPasswordPath,
             UncertainOutcome::withdrawalPassword,
             [](NavigationController *navigation) -> Button * {
                 // The flag makes safePassVC ask for a change, with confirmPass to fill as well.
                 // It stays set for the rest of the list, which is why the first-time form has to
                 // come earlier.
                 UserManager::sharedUser()->setIsSetPass(QStringLiteral("1"));
                 auto *screen = new safePassVC;
                 navigation->pushViewController(screen, false);
                 type(screen->safePassField, QStringLiteral("Ab12c3"));
                 type(screen->nPassword, QStringLiteral("Xy98z7"));
                 type(screen->confirmPass, QStringLiteral("Xy98z7"));
                 return screen->setBtn;
             }},
            {"phone binding", "GET", account_replies::changeMobilePath, UncertainOutcome::phoneBinding,
             [](NavigationController *navigation) -> Button * {
                 // Nothing is typed here: the button's checks pass on the screen as it opens.
                 auto *screen = new setPhoneVC;
                 navigation->pushViewController(screen, false);
                 return screen->bindButton;
             }},
            {"password recovery", "GET", account_replies::findPasswordPath, UncertainOutcome::loginPassword,
             [](NavigationController *navigation) -> Button * {
                 auto *screen = new FindPassVC;
                 navigation->pushViewController(screen, false);
                 type(screen->userName, QStringLiteral("player01"));
                 paste(screen->phoneText, QStringLiteral("13812345678"));
                 paste(screen->yamText, QStringLiteral("123456"));
                 type(screen->newpassText, QStringLiteral("Secret99"));
                 type(screen->querenText, QStringLiteral("Secret99"));
                 return screen->querenBut;
             }},
            {"profile", "POST", account_replies::changeUserInfoPath, UncertainOutcome::profile,
             [](NavigationController *navigation) -> Button * {
                 auto *screen = new alertInfoVC;
                 navigation->pushViewController(screen, false);
                 type(screen->nameFeild, QStringLiteral("new-name"));
                 return screen->alterBtn;
             }},
        };
    }
};

TEST_F(HeldSubmitTest, AButtonRefusesASecondTapWhileItsRequestIsOutHoweverLongThatTakes)
{
    ManualClock clock;
    for (const HeldForm &form : forms()) {
        SCOPED_TRACE(form.name);
        server.on(form.method, form.path, FakeReply::hang());
        Button *button = form.fill(navigation);
        ASSERT_TRUE(view_testing::tap(button));
        ASSERT_TRUE(server.waitForRequests(form.path, 1));
        // Twenty seconds pass on the manual clock with the request still open; no timer may give
        // the button back meanwhile.
        clock.advance(20000);
        EXPECT_FALSE(button->isUserInteractionEnabled());
        EXPECT_TRUE(look(button).endsWith(QStringLiteral("_hui"))) << look(button).toStdString();
        // The result is left unchecked, as the button is meant to refuse; what counts is that the
        // log stays at one request.
        view_testing::tap(button);
        EXPECT_EQ(server.requests(form.path).size(), 1);
        navigation->popToRootViewController(false);
        server.clear();
    }
}

TEST_F(HeldSubmitTest, ALostRequestArrivesOnceSaysWhereToLookAndGivesTheButtonBackOnceRead)
{
    // Held, no clock brings the button back.
    ManualClock clock;
    for (const HeldForm &form : forms()) {
        SCOPED_TRACE(form.name);
        // keepAConnection() needs the about path answered, so the data set is served again after
        // the last round's clear. The drop is registered after it, or the data set's own answer
        // for this path would stand.
        account_replies::serve(server, account_replies::dataSet());
        server.on(form.method, form.path, FakeReply::drop());
        Button *button = form.fill(navigation);
        keepAConnection();
        ASSERT_TRUE(view_testing::pressByAccessibility(button));
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alertText(), UncertainOutcome::text(form.check));
        EXPECT_EQ(server.requests(form.path).size(), 1) << "the network layer sent it no second time";
        EXPECT_FALSE(button->isUserInteractionEnabled()) << "not back before the member has read the notice";
        // Pressed while the notice still stands. This must send nothing: the lost request and the
        // press after OK make the two counted below, and a third would show here.
        view_testing::pressByAccessibility(button);
        pressOk();
        EXPECT_TRUE(button->isUserInteractionEnabled());
        EXPECT_FALSE(look(button).endsWith(QStringLiteral("_hui"))) << look(button).toStdString();
        // A press now is the member's choice, and it is the second request.
        ASSERT_TRUE(view_testing::pressByAccessibility(button));
        ASSERT_TRUE(server.waitForRequests(form.path, 2));
        EXPECT_EQ(server.requests(form.path).size(), 2);
        // The second request is dropped too and brings its own notice. It is closed before the
        // next round, whose waitForAlert() would otherwise be met by the old one.
        ASSERT_TRUE(waitForAlert());
        closeAlerts();
        navigation->popToRootViewController(false);
        server.clear();
    }
}
