#pragma once
#include "Common/AppHooks.h"
#include "Common/AppState.h"
#include "Common/UserManager.h"
#include "platform/views/Animation.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/fixtures/WalletReplies.h"
#include "tests/lobby/RoomsTesting.h"
#include "tests/ui/AlertTesting.h"
#include "tests/support/TestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/EnvelopePopUps.h"
#include "wallet/ChatRechargeVC.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

namespace wallet_testing {

// Values that change a query's meaning when put into it unencoded.
inline const QString awkwardMemberID = QStringLiteral("10 01&guid=x");
inline const QString awkwardGuid = QStringLiteral("g+1=&2");

// A refusal of the server's and the sign-out codes, whose pop-ups the client
// shows itself, each with the one pop-up it leaves on screen.
struct RefusalCase {
    QJsonObject answer;
    QString shown;
};
inline QList<RefusalCase> refusalCases()
{
    return {{wallet_replies::outcome(0, QStringLiteral("提现密码错误")), QStringLiteral("提现密码错误")},
            {wallet_replies::outcome(-3, QStringLiteral("封禁")), QStringLiteral("您的账号已被封禁")},
            {wallet_replies::outcome(-4, QStringLiteral("请重新登录")), QStringLiteral("请重新登录")}};
}

// A signed-in member on a navigation controller at the window's root, the
// wallet's replies scripted, the envelope's pop-ups on; the gate's phone and
// password screens recorded in `opened` instead of shown.
class WalletTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        ASSERT_TRUE(server.listen());
        server.useAsServer();
        installEnvelopePopUps();
        AppHooks &hooks = AppHooks::installed();
        hooks.openPhoneBinding = [this] { opened << QStringLiteral("phone"); };
        hooks.openWithdrawalPassword = [this] { opened << QStringLiteral("password"); };
        UserManager *user = UserManager::sharedUser();
        user->setMemberid(awkwardMemberID);
        user->setGuid(awkwardGuid);
        user->setSessionToken(QStringLiteral("st"));
        user->setAccessToken(QStringLiteral("at"));
        wallet_replies::script(server);
        navigation = new NavigationController(new ViewController);
        Window::key()->setRootViewController(navigation);
        Window::key()->show();
    }
    void TearDown() override
    {
        alert_testing::closeAlerts();
        CustomAlertView *alert = CustomAlertView::sharedAlert();
        if (alert->dro())
            alert->iknow();
        Window::key()->setRootViewController(nullptr);
        AppHooks::installed() = AppHooks{};
        UserManager::resetForTesting();
        AppState::shared()->resetForTesting();
        Animation::setInstant(false);
    }

    // Pushes `screen` and waits until it has asked `path` `count` times and
    // every reply has been applied.
    template <typename Screen>
    Screen *open(Screen *screen, const QString &path, int count = 1)
    {
        navigation->pushViewController(screen, false);
        EXPECT_TRUE(server.waitForRequests(path, count));
        settle();
        return screen;
    }
    // Waits until every request under way is answered and its reply applied.
    static void settle() { EXPECT_TRUE(testing_support::waitUntilAnswered()); }

    template <typename Screen>
    Screen *top() const
    {
        return qobject_cast<Screen *>(navigation->topViewController());
    }

    // The decoded value of `key` in the last request to `path`.
    QString sent(const QString &path, const QString &key) const
    {
        const QList<RecordedRequest> requests = server.requests(path);
        return requests.isEmpty() ? QString() : requests.last().query.queryItemValue(key, QUrl::FullyDecoded);
    }
    // The raw value, as it stood in the query.
    QString sentRaw(const QString &path, const QString &key) const
    {
        const QList<RecordedRequest> requests = server.requests(path);
        return requests.isEmpty() ? QString() : requests.last().query.queryItemValue(key, QUrl::FullyEncoded);
    }

    // The text of the alert on screen (without its title), or empty, once
    // every request under way is answered.
    static QString alertText()
    {
        settle();
        return shownAlertText();
    }
    // The text of the alert on screen now.
    static QString shownAlertText()
    {
        CustomAlertView *alert = CustomAlertView::sharedAlert();
        if (!alert->tishiImag())
            return {};
        QStringList texts;
        for (View *view : view_testing::findViews([alert](View *v) {
                 return qobject_cast<Label *>(v) && v->isDescendantOf(alert->tishiImag());
             }))
            if (const QString text = static_cast<Label *>(view)->text(); text != QStringLiteral("提示") && !text.isEmpty())
                texts << text;
        return texts.join(u'|');
    }
    // Presses the OK of the alert on screen and lets it close.
    static void pressOk() { EXPECT_TRUE(alert_testing::pressOk()); }

    FakeOperator server;
    NavigationController *navigation = nullptr;
    QStringList opened;
};

// A recharge entry for bank cards of one kind, 100 to 5000, whose order goes to the provider's page.
inline ChatRechargeVC *bankCardRecharge()
{
    auto *entry = new ChatRechargeVC;
    entry->type = 20;
    entry->typeArr = {20};
    entry->maxArr = {5000};
    entry->minArr = {100};
    entry->resolveType = {1};
    entry->payType = 3;
    return entry;
}

}  // namespace wallet_testing
