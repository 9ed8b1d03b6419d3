#pragma once
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/UserManager.h"
#include "account/SignInPopUp.h"
#include "account/loginView.h"
#include "account/registerView.h"
#include "platform/outside/PushClient.h"
#include "platform/outside/SharingClient.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/TextField.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/Common/PanBackWindow.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/ui/AlertTesting.h"
#include "tests/support/TestSupport.h"
#include "ui/CustomAlertView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonObject>
#include <QUrlQuery>
#include <QWidget>
#include <utility>

// WeChat as the member authorising the app at once.
class AuthorisingWeChat : public SharingClient::Authorization {
public:
    void authorize(int platform, const SharingClient::UserSync &onUserSync,
                   const SharingClient::LoginResult &onLoginResult) override
    {
        platforms << platform;
        SharingClient::User user{QStringLiteral("uid-1"),
                                 {{"openid", "o&1=x"}, {"nickname", "微信 用户+1%"}, {"headimgurl", "http://img/h.png?a=1&b=2"}}};
        onUserSync(user, [this](const QString &uid, const SharingClient::User &, const SharingClient::User &) { associated << uid; });
        onLoginResult(SharingClient::ResponseState::Success, user, {});
    }
    QList<int> platforms;
    QStringList associated;
};

// The screen the pop-up stands on, as the four-tab root is: it records the
// tabs the pop-up asks to show once signed in.
class SignInHostScreen : public ViewController, public SignInPopUp::Host {
public:
    ViewController *signInScreen() override { return this; }
    void showSignedInTab(int index, bool byLogIn) override { shownTabs << std::pair(index, byLogIn); }

    QList<std::pair<int, bool>> shownTabs;
};

// The pop-up on a screen at the root of the window, signed out, the
// operator handing out the client token "tok-1".
class SignInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(false);
        ASSERT_TRUE(server.listen());
        server.useAsServer();
        AppState::shared()->resetForTesting();
        appState->UUID = QStringLiteral("Desktop+0a1b-2c3d");
        // Held enciphered and escaped, as the app holds it.
        appState->WANIPAdress = QStringLiteral("q8%2Bz%3D%3D");
        UserManager::sharedUser()->setGuid({});
        UserManager::sharedUser()->setMemberid({});
        server.on("POST", QStringLiteral("/Token"), FakeReply::json(QJsonObject{{"access_token", "tok-1"}}));
        host = new SignInHostScreen;
        common_testing::installPanBackRoot(host);
        popUp = new SignInPopUp(*host, host);
        // A tap that no view takes ends on the window: on the host's view or beside the account-setting panel.
        Window::key()->setUnhandledTouchEnded([this](const Touch &) {
            popUp->touchesEnded();
            popUp->accountSettingTouchesEnded();
        });
    }
    void TearDown() override
    {
        // A reply still under way would put its alert over the next case.
        EXPECT_TRUE(testing_support::waitUntilAnswered());
        Animation::setInstant(true);
        alert_testing::closeAlerts();
        Common::unShowLoginSuccView();
        Common::unShowNoNetWork();
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        Window::key()->setUnhandledTouchEnded({});
        SharingClient::shared().setAuthorization(nullptr);
        UserManager::sharedUser()->setGuid({});
        UserManager::sharedUser()->setMemberid({});
        common_testing::installPanBackRoot();
        testing_support::waitForQueuedWork();
    }

    // Opens the pop-up as a tab that needs a member does; the log-in panel comes up.
    void openSignInFromTab(int index)
    {
        popUp->setLoginIndex(index);
        popUp->tanchulogin();
        ASSERT_TRUE(testing_support::waitUntil([this] { return view_testing::isShown(popUp->logView); }));
    }
    // The tabs the pop-up asked for, in order.
    QList<int> shownTabs() const
    {
        QList<int> tabs;
        for (const auto &[index, byLogIn] : host->shownTabs)
            tabs << index;
        return tabs;
    }
    bool signedInTo(int index) const
    {
        return testing_support::waitUntil([&] { return shownTabs() == QList<int>{index}; });
    }
    // Replaces what the field holds with `text`, typed key by key.
    static void type(TextField *field, const QString &text)
    {
        field->setText(QString());
        ASSERT_TRUE(view_testing::typeInto(field, text)) << qPrintable(field->placeholder());
    }
    // Form fields of a body or query, decoded.
    static QString field(const QByteArray &form, const QString &name)
    {
        return QUrlQuery(QString::fromLatin1(form)).queryItemValue(name, QUrl::FullyDecoded);
    }
    static QString field(const RecordedRequest &request, const QString &name)
    {
        return request.query.queryItemValue(name, QUrl::FullyDecoded);
    }
    // The raw text of one field of a form as it went out.
    static QByteArray rawField(const QByteArray &form, const QByteArray &name)
    {
        for (const QByteArray &pair : form.split('&'))
            if (pair.startsWith(name + '='))
                return pair.mid(name.size() + 1);
        return {};
    }
    // Where a label's text is blue (59, 133, 255).
    static QList<TextRange> blueRanges(const Label *label)
    {
        QList<TextRange> ranges;
        for (const AttributedString::Run &run : label->attributedText().runs())
            if (run.attributes->foregroundColor == QColor(59, 133, 255))
                ranges << run.range;
        return ranges;
    }
    static bool alertSays(const QString &text)
    {
        return testing_support::waitUntil([&] { return view_testing::findLabel(text) != nullptr; });
    }
    QPointF centre() const { return host->view()->bounds().center(); }

    FakeOperator server;
    SignInHostScreen *host = nullptr;
    SignInPopUp *popUp = nullptr;
    AppState *appState = AppState::shared();
};
