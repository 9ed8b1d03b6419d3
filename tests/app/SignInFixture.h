#pragma once
#include "Common/AppState.h"
#include "Common/UserManager.h"
#include "account/loginView.h"
#include "account/registerView.h"
#include "app/AppDelegate.h"
#include "app/CustomTabBarViewController.h"
#include "platform/outside/PushClient.h"
#include "platform/outside/SharingClient.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/TextField.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/app/AppTestServer.h"
#include "tests/support/TestSupport.h"
#include "ui/CustomAlertView.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QUrlQuery>

// The app signed out, its home screen answered, the operator handing out
// the client token "tok-1".
class SignInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_testing::launchApp();
        app_testing::forgetNewerVersion();
        UserManager::sharedUser()->setGuid({});
        UserManager::sharedUser()->setMemberid({});
        server.clear();
        server.on("POST", QStringLiteral("/Token"), FakeReply::json(QJsonObject{{"access_token", "tok-1"}}));
        // Waits out the home screen's loading overlay, which takes the touches while it stands.
        app_testing::rebuildRoot();
        tabBar = AppDelegate::shared()->customTabBar();
    }
    void TearDown() override
    {
        app_testing::settle();
        SharingClient::shared().setAuthorization(nullptr);
        UserManager::sharedUser()->setGuid({});
        UserManager::sharedUser()->setMemberid({});
        app_testing::rebuildRoot();
    }

    // Taps a tab that needs a member; the log-in panel comes up.
    void openSignInFromTab(int index)
    {
        ASSERT_TRUE(view_testing::tap(tabBar->tabView->viewWithTag(100 + index)));
        ASSERT_TRUE(testing_support::waitUntil([this] { return view_testing::isShown(tabBar->logView); }));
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
            if (run.attributes.foregroundColor == QColor(59, 133, 255))
                ranges << run.range;
        return ranges;
    }
    static bool alertSays(const QString &text)
    {
        return testing_support::waitUntil([&] { return view_testing::findLabel(text) != nullptr; });
    }

    FakeOperator &server = app_testing::server();
    CustomTabBarViewController *tabBar = nullptr;
    AppState *appState = AppState::shared();
};
