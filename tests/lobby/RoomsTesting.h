#pragma once
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/UserManager.h"
#include "Common/XMPPManager.h"
#include "platform/views/Animation.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/ui/AlertTesting.h"
#include "tests/support/TestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/EnvelopePopUps.h"
#include "ui/LoadVeil.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace rooms_testing {

inline const QString roomsPath = QStringLiteral("/Api/Room/GetRoomByParentID");
inline const QString entryPath = QStringLiteral("/api/user/GetIsEnterRoom");
inline const QString oddsPath = QStringLiteral("/api/betting/GetRoomRuleInfo");
// Ids that change meaning when put into a query unencoded.
inline const QString awkwardMemberID = QStringLiteral("10 01&roomid=9");
// The public address as the app keeps it: enciphered and already percent-escaped.
inline const QString clientIp = QStringLiteral("q8Zr%2Bx%2FA1w%3D%3D");

inline QJsonObject grade(const QJsonValue &id, const QString &title, const QString &content, const QJsonValue &online)
{
    return QJsonObject{{"id", id}, {"title", title}, {"content", content}, {"online_num", online}, {"parent_id", 1}};
}

inline QJsonObject house(const QJsonValue &id, const QString &title, const QJsonValue &online, const QString &allname,
                         const QJsonValue &level)
{
    return QJsonObject{{"id", id}, {"title", title}, {"online_num", online}, {"allname", allname}, {"room_level", level}};
}

inline QJsonObject listReply(const QJsonArray &result) { return QJsonObject{{"flag", 1}, {"msg", ""}, {"result", result}}; }

// The overlays still on the window.
inline int overlaysLeft()
{
    return int(view_testing::findViews([](View *view) { return qobject_cast<LoadVeil *>(view) != nullptr; }).size());
}

// Once every request under way is answered, the texts of the alert on
// screen, then of each alert after it as the one before is closed with OK,
// until none is left.
inline QStringList alertTextsClosingEach()
{
    EXPECT_TRUE(testing_support::waitUntilAnswered());
    CustomAlertView *alert = CustomAlertView::sharedAlert();
    QStringList texts;
    for (int i = 0; i < 20 && alert->tishiImag(); ++i) {
        QStringList labels;
        for (View *view : view_testing::findViews([alert](View *v) {
                 return qobject_cast<Label *>(v) && v->isDescendantOf(alert->tishiImag());
             }))
            if (const QString text = static_cast<Label *>(view)->text(); text != QStringLiteral("提示") && !text.isEmpty())
                labels << text;
        texts << labels.join(u'|');
        EXPECT_TRUE(alert_testing::pressOk());
        EXPECT_TRUE(testing_support::waitUntilAnswered());
    }
    return texts;
}

inline bool droppedNoticeShown()
{
    return CustomAlertView::sharedAlert()->dro() && view_testing::isShown(CustomAlertView::sharedAlert()->dro());
}

// A signed-in member with a nickname, the network up, and a navigation
// controller at the window's root; pop-ups of the reply envelope on.
class RoomsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        ASSERT_TRUE(server.listen());
        server.useAsServer();
        // The room's chat goes nowhere: nothing listens on this port.
        qputenv("TAVORAN_CHAT_PORT", "1");
        installEnvelopePopUps();
        signIn();
        AppState::shared()->networkStatus = QStringLiteral("WiFi");
        AppState::shared()->WANIPAdress = clientIp;
        navigation = new NavigationController(new ViewController);
        Window::key()->setRootViewController(navigation);
        Window::key()->show();
    }
    void TearDown() override
    {
        CustomAlertView *alert = CustomAlertView::sharedAlert();
        if (alert->nickView())
            alert->quxiaoNick();
        alert_testing::closeAlerts();
        if (alert->dro())
            alert->iknow();
        Common::unShowNoNetWork();
        Common::unShowLoginSuccView();
        Window::key()->setRootViewController(nullptr);
        XMPPManager::sharedManager()->disconnect();
        UserManager::resetForTesting();
        AppState::shared()->resetForTesting();
        Animation::setInstant(false);
    }

    static void signIn()
    {
        UserManager *user = UserManager::sharedUser();
        user->setMemberid(awkwardMemberID);
        user->setGuid(QStringLiteral("g-1"));
        user->setSessionToken(QStringLiteral("st"));
        user->setAccessToken(QStringLiteral("at"));
        user->setNick_name(QStringLiteral("小明"));
    }

    // The raw value of `key` in the query of the last request to `path`.
    QString rawQueryValue(const QString &path, const QString &key) const
    {
        const RecordedRequest request = server.requests(path).value(server.requests(path).size() - 1);
        return request.query.queryItemValue(key, QUrl::FullyEncoded);
    }

    FakeOperator server;
    NavigationController *navigation = nullptr;
};

}  // namespace rooms_testing
