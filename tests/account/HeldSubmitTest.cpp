#include "account/FindPassVC.h"
#include "account/alterPassVC.h"
#include "account/safePassVC.h"
#include "account/setPhoneVC.h"
#include "platform/core/ManualClock.h"
#include "tests/account/AccountForms.h"

#include <functional>

namespace {

// A form filled so that its checks pass, and the button that sends it.
struct HeldForm {
    const char *name;
    QString path;
    std::function<Button *(NavigationController *)> fill;
};

}  // namespace

class HeldSubmitTest : public AccountFormTest {
protected:
    QList<HeldForm> forms()
    {
        return {
            {"login password", account_replies::changePwdPath,
             [](NavigationController *navigation) -> Button * {
                 auto *screen = new alterPassVC;
                 navigation->pushViewController(screen, false);
                 type(screen->oldPassField, loginPassword);
                 type(screen->NPassField, QStringLiteral("next1"));
                 type(screen->confirmPassField, QStringLiteral("next1"));
                 return screen->setBtn;
             }},
            {"withdrawal password", account_replies::changePayPasswordPath,
             [](NavigationController *navigation) -> Button * {
                 auto *screen = new safePassVC;
                 navigation->pushViewController(screen, false);
                 type(screen->safePassField, QStringLiteral("Ab12c3"));
                 type(screen->nPassword, QStringLiteral("Ab12c3"));
                 return screen->setBtn;
             }},
            {"phone binding", account_replies::changeMobilePath,
             [](NavigationController *navigation) -> Button * {
                 auto *screen = new setPhoneVC;
                 navigation->pushViewController(screen, false);
                 return screen->bindButton;
             }},
            {"password recovery", account_replies::findPasswordPath,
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
        };
    }
};

TEST_F(HeldSubmitTest, AButtonRefusesASecondTapWhileItsRequestIsOutHoweverLongThatTakes)
{
    ManualClock clock;
    for (const HeldForm &form : forms()) {
        SCOPED_TRACE(form.name);
        server.on("GET", form.path, FakeReply::hang());
        Button *button = form.fill(navigation);
        ASSERT_TRUE(view_testing::tap(button));
        ASSERT_TRUE(server.waitForRequests(form.path, 1));
        clock.advance(20000);
        EXPECT_FALSE(button->isUserInteractionEnabled());
        EXPECT_TRUE(look(button).endsWith(QStringLiteral("_hui"))) << look(button).toStdString();
        view_testing::tap(button);
        EXPECT_EQ(server.requests(form.path).size(), 1);
        navigation->popToRootViewController(false);
        server.clear();
    }
}

TEST_F(HeldSubmitTest, AButtonComesBackOnceItsRequestFails)
{
    // Held, no clock brings the button back.
    ManualClock clock;
    for (const HeldForm &form : forms()) {
        SCOPED_TRACE(form.name);
        server.on("GET", form.path, FakeReply::drop());
        Button *button = form.fill(navigation);
        ASSERT_TRUE(view_testing::tap(button));
        EXPECT_FALSE(button->isUserInteractionEnabled());
        EXPECT_TRUE(testing_support::waitUntil([button] { return button->isUserInteractionEnabled(); }));
        EXPECT_FALSE(look(button).endsWith(QStringLiteral("_hui"))) << look(button).toStdString();
        EXPECT_EQ(alertText(), QString());
        navigation->popToRootViewController(false);
    }
}
