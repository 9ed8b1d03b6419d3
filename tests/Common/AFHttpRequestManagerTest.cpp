#include "Common/AFHttpRequestManager.h"
#include "Common/Common.h"
#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "app/AppDelegate.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/support/TestSupport.h"
#include "ui/CustomAlertView.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace {

struct Outcome {
    bool succeeded = false;
    bool failed = false;
    QJsonValue reply;
    QString failure;
    bool done() const { return succeeded || failed; }
};

class AFHttpRequestManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        ASSERT_TRUE(server.listen());
        server.useAsServer();
        AppDelegate::shared()->IP = QString();
        UserManager *user = UserManager::sharedUser();
        user->setGuid({});
        user->setSessionToken({});
        user->setAccessToken({});
        user->setMemberid({});
    }
    void TearDown() override
    {
        dismissPopUps();
        for (const char *setting : {"TAVORAN_requestTimeoutMs", "TAVORAN_HOST_LIST", "TAVORAN_API_PORT", "TAVORAN_IMAGE_PORT"})
            qunsetenv(setting);
        AppDelegate::shared()->IP = QString();
    }

    static void signIn()
    {
        UserManager *user = UserManager::sharedUser();
        user->setGuid(QStringLiteral("g-1"));
        user->setMemberid(QStringLiteral("1001"));
    }

    Outcome send(const QByteArray &method, const QString &path, const QVariantMap &params = {})
    {
        Outcome outcome;
        auto success = [&](const QJsonValue &reply) {
            outcome.succeeded = true;
            outcome.reply = reply;
        };
        auto failure = [&](const QString &text) {
            outcome.failed = true;
            outcome.failure = text;
        };
        const QString url = GetIPUtil::getIP() + path;
        if (method == "GET")
            client.httpGetManager(url, params, &screen, success, failure);
        else
            client.httpPostManager(url, params, &screen, success, failure);
        testing_support::waitUntil([&] { return outcome.done(); }, 8000);
        return outcome;
    }

    static QString alertText()
    {
        CustomAlertView *alert = CustomAlertView::sharedAlert();
        if (!alert->tishiImag() || !view_testing::isShown(alert->tishiImag()))
            return {};
        QStringList texts;
        for (View *view : view_testing::findViews([&](View *v) { return v->isDescendantOf(alert->tishiImag()); }))
            if (auto *label = qobject_cast<Label *>(view); label && !label->text().isEmpty())
                texts << label->text();
        return texts.join(QLatin1Char('|'));
    }

    static bool droppedNoticeShown() { return CustomAlertView::sharedAlert()->dro() != nullptr; }

    // Presses the long button of the alert on screen, as the member would.
    static void pressAlertOk()
    {
        CustomAlertView *alert = CustomAlertView::sharedAlert();
        const QList<View *> buttons = view_testing::findViews(
            [&](View *v) { return qobject_cast<Button *>(v) && v->isDescendantOf(alert->tishiImag()); });
        ASSERT_EQ(buttons.size(), 1);
        ASSERT_TRUE(view_testing::tap(buttons.first()));
        testing_support::spin(20);
    }

    static void dismissPopUps()
    {
        CustomAlertView *alert = CustomAlertView::sharedAlert();
        for (int i = 0; i < 10 && alert->tishiImag(); ++i)
            alert->DetermineTishi(), testing_support::spin(5);
        if (alert->dro())
            alert->iknow(), testing_support::spin(5);
    }

    FakeOperator server;
    QObject screen;  // the requests' context
    AFHttpRequestManager client;
};

}  // namespace

TEST_F(AFHttpRequestManagerTest, EnvelopeCodesShowTheirPopUpsAndEveryReplyReachesTheSuccessBlock)
{
    struct Case {
        const char *method;
        const char *reply;
        bool signedIn;
        const char *alert;  // "" for none
        bool dropped;
        bool okSignsOut;
    };
    const Case cases[] = {
        {"GET", R"({"flag":1,"msg":"ok","result":[1]})", true, "", false, false},
        {"GET", R"({"flag":0,"msg":"未找到"})", true, "", false, false},
        {"GET", R"({"flag":-2,"msg":"x"})", true, "", true, false},
        {"GET", R"({"flag":-2,"msg":"x"})", false, "", false, false},
        {"GET", R"({"flag":-3,"msg":"x"})", true, "提示|您的账号已被封禁", false, true},
        {"GET", R"({"flag":"-3"})", true, "提示|您的账号已被封禁", false, true},
        {"GET", R"({"flag":-4,"msg":"请重新登录"})", true, "提示|请重新登录", false, true},
        {"GET", R"({"flag":-4})", true, "提示|(null)", false, true},
        {"GET", R"({"flag":7,"msg":"x"})", true, "", false, false},
        {"POST", R"({"flag":1,"msg":"ok"})", true, "", false, false},
        {"POST", R"({"flag":0,"msg":"余额不足"})", true, "提示|余额不足", false, false},
        {"POST", R"({"flag":"0","msg":"余额不足"})", true, "提示|余额不足", false, false},
        {"POST", R"({"flag":-2})", false, "", true, false},
        {"POST", R"({"flag":-3})", true, "提示|您的账号已被封禁", false, true},
        {"POST", R"({"flag":-4,"msg":"再见"})", true, "提示|再见", false, true},
        {"POST", R"({"flag":9})", true, "", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.reply + (c.signedIn ? " signed in" : " signed out"));
        if (c.signedIn)
            signIn();
        const QJsonObject reply = QJsonDocument::fromJson(c.reply).object();
        server.on(c.method, "/api/test", FakeReply::json(reply));

        const Outcome outcome = send(c.method, QStringLiteral("/api/test"));
        ASSERT_TRUE(outcome.succeeded);
        EXPECT_EQ(outcome.reply.toObject(), reply);
        EXPECT_EQ(alertText(), QString::fromUtf8(c.alert));
        EXPECT_EQ(droppedNoticeShown(), c.dropped);

        if (*c.alert) {
            pressAlertOk();
            EXPECT_EQ(alertText(), QString());
            EXPECT_EQ(Common::userIsLogin(), c.signedIn && !c.okSignsOut);
        }
        dismissPopUps();
        UserManager::sharedUser()->setGuid({});
    }
}

TEST_F(AFHttpRequestManagerTest, HeadersCarryTheSessionOnlyWhileTheRecordHoldsASessionToken)
{
    server.on("GET", "/api/h", FakeReply::json(QJsonObject{{"flag", 1}}));
    send("GET", QStringLiteral("/api/h"));
    RecordedRequest request = server.requests("/api/h").value(0);
    EXPECT_FALSE(request.headers.contains("session-token"));
    EXPECT_FALSE(request.headers.contains("authorization"));

    UserManager::sharedUser()->setSessionToken(QStringLiteral("st"));
    UserManager::sharedUser()->setAccessToken(QStringLiteral("at"));
    send("GET", QStringLiteral("/api/h"));
    request = server.requests("/api/h").value(1);
    EXPECT_EQ(request.headers.value("session-token"), QByteArray("(null)|st"));
    EXPECT_EQ(request.headers.value("authorization"), QByteArray("Bearer at"));

    UserManager::sharedUser()->setMemberid(QStringLiteral("1001"));
    server.on("POST", "/api/h", FakeReply::json(QJsonObject{{"flag", 1}}));
    send("POST", QStringLiteral("/api/h"), {{QStringLiteral("nick"), QStringLiteral("小明 &")}});
    request = server.requests("/api/h").value(2);
    EXPECT_EQ(request.headers.value("session-token"), QByteArray("1001|st"));
    EXPECT_EQ(QUrlQuery(QString::fromUtf8(request.body)).queryItemValue(QStringLiteral("nick"), QUrl::FullyDecoded),
              QStringLiteral("小明 &"));
}

TEST_F(AFHttpRequestManagerTest, TransportFailuresGiveTheMemberTextsAndNoSuccess)
{
    const QList<std::pair<const char *, FakeReply>> failures{
        {"dropped", FakeReply::drop()},
        {"server error", FakeReply::json(QJsonObject{{"flag", 1}}, 500)},
        {"not JSON", FakeReply::raw("<html>", "text/html")},
        {"plain text", FakeReply::raw(R"({"flag":1})", "text/plain")},
    };
    for (const auto &[what, reply] : failures) {
        SCOPED_TRACE(what);
        server.on("GET", "/api/f", reply);
        server.on("POST", "/api/f", reply);
        Outcome get = send("GET", QStringLiteral("/api/f"));
        EXPECT_TRUE(get.failed && !get.succeeded);
        EXPECT_EQ(get.failure, QStringLiteral("网络不给力,请检查网络"));
        Outcome post = send("POST", QStringLiteral("/api/f"));
        EXPECT_TRUE(post.failed && !post.succeeded);
        EXPECT_EQ(post.failure, QStringLiteral("亲,网络不给力呦"));
    }
    EXPECT_EQ(alertText(), QString());
}

TEST_F(AFHttpRequestManagerTest, ARequestThatTimesOutFails)
{
    qputenv("TAVORAN_requestTimeoutMs", "300");
    server.on("GET", "/api/slow", FakeReply::hang());
    const Outcome outcome = send("GET", QStringLiteral("/api/slow"));
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.failure, QStringLiteral("网络不给力,请检查网络"));
}

TEST_F(AFHttpRequestManagerTest, NoHostFailsAtOnceWithoutARequest)
{
    qputenv("TAVORAN_HOST_LIST", ",");
    AppDelegate::shared()->IP = QString();
    const Outcome outcome = send("POST", QStringLiteral("/api/none"));
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.failure, QStringLiteral("亲,网络不给力呦"));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AFHttpRequestManagerTest, OverlappingPostsOnOneClientAnswerTheirOwnCallers)
{
    server.on("POST", "/api/first", FakeReply::json(QJsonObject{{"flag", 1}, {"n", 1}}).delayed(300));
    server.on("POST", "/api/second", FakeReply::json(QJsonObject{{"flag", 1}, {"n", 2}}));
    QList<int> first, second;
    const QString base = GetIPUtil::getIP();
    client.httpPostManager(base + "/api/first", {}, &screen, [&](const QJsonValue &r) { first << r["n"].toInt(); }, {});
    client.httpPostManager(base + "/api/second", {}, &screen, [&](const QJsonValue &r) { second << r["n"].toInt(); }, {});
    testing_support::waitUntil([&] { return first.size() + second.size() == 2; });
    EXPECT_EQ(first, QList<int>{1});
    EXPECT_EQ(second, QList<int>{2});
}

TEST_F(AFHttpRequestManagerTest, AReleasedClientCallsNoBlockButTheEnvelopeStillShows)
{
    server.on("POST", "/api/late", FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "稍后"}}).delayed(200));
    bool called = false;
    auto *shortLived = new AFHttpRequestManager;
    shortLived->httpPostManager(GetIPUtil::getIP() + "/api/late", {}, &screen, [&](const QJsonValue &) { called = true; },
                                [&](const QString &) { called = true; });
    delete shortLived;
    ASSERT_TRUE(server.waitForRequests("/api/late", 1));
    testing_support::waitUntil([] { return !alertText().isEmpty(); });
    EXPECT_EQ(alertText(), QStringLiteral("提示|稍后"));
    EXPECT_FALSE(called);
}

TEST_F(AFHttpRequestManagerTest, ARequestOfAScreenThatGoesIsCancelledWithNoBlockAndNoPopUp)
{
    signIn();
    server.on("GET", "/api/list", FakeReply::json(QJsonObject{{"flag", -3}}).delayed(300));
    server.on("POST", "/api/form", FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "稍后"}}).delayed(300));
    server.on("POST", "/api/upload", FakeReply::json(QJsonObject{{"flag", 1}}).delayed(300));
    const QString base = GetIPUtil::getIP();
    struct Case {
        const char *path;
        std::function<void(QObject *, bool &)> send;
    };
    const Case cases[] = {
        {"/api/list",
         [&](QObject *screen, bool &called) {
             client.httpGetManager(base + "/api/list", {}, screen, [&](const QJsonValue &) { called = true; },
                                   [&](const QString &) { called = true; });
         }},
        {"/api/form",
         [&](QObject *screen, bool &called) {
             client.httpPostManager(base + "/api/form", {}, screen, [&](const QJsonValue &) { called = true; },
                                    [&](const QString &) { called = true; });
         }},
        {"/api/upload",
         [&](QObject *screen, bool &called) {
             client.HttpPostImgManager(base + "/api/upload", {}, QByteArray("png"), QStringLiteral("headimg"), screen,
                                       [&](const QJsonValue &) { called = true; },
                                       [&](const QString &) { called = true; });
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        bool called = false;
        auto *leaving = new QObject;
        c.send(leaving, called);
        ASSERT_TRUE(server.waitForRequests(c.path, 1));
        delete leaving;
        testing_support::spin(500);
        EXPECT_FALSE(called);
        EXPECT_EQ(alertText(), QString());
        EXPECT_TRUE(Common::userIsLogin()) << "the ban was never read";
    }
}

TEST_F(AFHttpRequestManagerTest, AGetOfAClientMadeForOneRequestAnswersWhileItsScreenLives)
{
    server.on("GET", "/api/once", FakeReply::json(QJsonObject{{"flag", 1}, {"n", 5}}).delayed(100));
    int answered = 0;
    auto *once = new AFHttpRequestManager;
    once->httpGetManager(GetIPUtil::getIP() + "/api/once", {}, &screen,
                         [&](const QJsonValue &reply) { answered = reply["n"].toInt(); }, {});
    delete once;
    EXPECT_TRUE(testing_support::waitUntil([&] { return answered == 5; }));
}
