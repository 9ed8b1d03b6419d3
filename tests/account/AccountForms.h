#pragma once
#include "Common/AppHooks.h"
#include "Common/Common.h"
#include "Common/UserManager.h"
#include "platform/media/Pasteboard.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/ImageCache.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/TextField.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/fixtures/account/AccountReplies.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/AlertTesting.h"
#include "ui/CustomAlertView.h"
#include "ui/EnvelopePopUps.h"
#include "ui/UncertainOutcome.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QTest>
#include <QJsonObject>
#include <QPointer>
#include <QUrlQuery>

// The fake operator answering the account screens from the local data set,
// member 10001 signed in with the login password "old&pw=1", a navigation
// controller at the window's root, an album that keeps what it is given and
// the API client's pop-ups on the shared alert.
class AccountFormTest : public ::testing::Test {
protected:
    static inline const QString loginPassword = QStringLiteral("old&pw=1");
    // Every character a query or form could misread.
    static inline const QString awkward = QStringLiteral("a&b=c+d%2B e中文😀");

    void SetUp() override
    {
        Animation::setInstant(true);
        ImageCache::shared().clearMemory();
        ASSERT_TRUE(server.listen());
        server.useAsServer();
        account_replies::serve(server, account_replies::dataSet());
        UserManager *user = UserManager::sharedUser();
        user->setMemberid(QStringLiteral("10001"));
        user->setGuid(QStringLiteral("g/1+2"));
        user->setSessionToken(QStringLiteral("s1"));
        user->setAccessToken(QStringLiteral("a1"));
        user->setPassword(loginPassword);
        user->setIsSetPass({});
        user->setPhone({});
        PhotoAlbum::setWriter([this](const QImage &image) {
            album << image;
            return albumError;
        });
        installEnvelopePopUps();
        navigation = view_testing::showNavigationRoot();
    }
    void TearDown() override
    {
        closeAlerts();
        CustomAlertView *alert = CustomAlertView::sharedAlert();
        if (alert->dro())
            alert->iknow();
        testing_support::waitUntil([alert] { return !alert->dro(); });
        for (View *sheet : view_testing::findViews([](View *view) { return qobject_cast<ActionSheet *>(view); }))
            delete sheet;
        Common::unShowNoNetWork();
        Common::unShowLoginSuccView();
        PhotoAlbum::setWriter({});
        AppHooks::installed() = {};
        for (const QString &field : UserManager::fieldNames())
            UserManager::sharedUser()->setValue(field, {});
        Window::key()->setRootViewController(nullptr);
        Animation::setInstant(false);
    }

    template <typename Screen>
    Screen *open(Screen *screen)
    {
        navigation->pushViewController(screen, false);
        screen->view()->layoutIfNeeded();
        return screen;
    }
    // Replaces what the field holds with `text`: ASCII typed key by key, the
    // rest committed as an input method commits it.
    static void type(TextField *field, const QString &text)
    {
        field->setText(QString());
        if (text.isEmpty())
            return;
        ASSERT_TRUE(view_testing::typeInto(field, QString())) << qPrintable(field->placeholder());
        qsizetype start = 0;
        while (start < text.size()) {
            const bool ascii = text.at(start).unicode() < 0x80;
            qsizetype end = start;
            while (end < text.size() && (text.at(end).unicode() < 0x80) == ascii)
                ++end;
            const QString run = text.mid(start, end - start);
            if (ascii) {
                QTest::keyClicks(field->editor(), run);
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(run);
                QCoreApplication::sendEvent(field->editor(), &commit);
            }
            start = end;
        }
    }
    // Replaces what the field holds with `text` pasted from the pasteboard
    // (a pad takes pasted characters it has no key for).
    static void paste(TextField *field, const QString &text)
    {
        field->setText(QString());
        ASSERT_TRUE(view_testing::typeInto(field, QString())) << qPrintable(field->placeholder());
        Pasteboard::setString(text);
        QTest::keyClick(field->editor(), Qt::Key_V, Qt::ControlModifier);
    }
    // The last request to `path`, after waiting for `count` of them.
    RecordedRequest lastRequest(const QString &path, int count = 1)
    {
        EXPECT_TRUE(server.waitForRequests(path, count)) << path.toStdString();
        const QList<RecordedRequest> requests = server.requests(path);
        return requests.isEmpty() ? RecordedRequest() : requests.last();
    }
    static QString decoded(const RecordedRequest &request, const QString &key)
    {
        return request.query.queryItemValue(key, QUrl::FullyDecoded);
    }
    // The text of the app's alert on screen without its title "提示", or empty.
    static QString alertText()
    {
        QStringList texts = alert_testing::alertLabels();
        texts.removeAll(QStringLiteral("提示"));
        return texts.join(QLatin1Char('|'));
    }
    static bool waitForAlert() { return testing_support::waitUntil([] { return !alertText().isEmpty(); }); }
    // Presses the alert's OK and waits until it has gone.
    static void pressOk() { EXPECT_TRUE(alert_testing::pressOk()); }
    static void closeAlerts() { alert_testing::closeAlerts(); }
    static QString look(const Button *button) { return Images::nameOf(button->backgroundImage()); }
    // Still on the navigation stack.
    bool stillOpen(ViewController *screen) const { return navigation->viewControllers().contains(screen); }

    FakeOperator server;
    NavigationController *navigation = nullptr;
    QList<QImage> album;
    QString albumError;
};
