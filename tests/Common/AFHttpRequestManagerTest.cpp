/*
 * Runs AFHttpRequestManager against a fake server and checks what its callers, the pop-up hooks
 * and the server get to see. The fixture points the app at that server, clears the shared user and
 * installs hooks that record alerts, notices and sign-outs. A typical test registers replies with
 * server.on, calls send, which waits for one of the two blocks, and then compares the outcome with
 * the recorded alerts and requests. The user, hooks and settings are shared by the whole process,
 * so SetUp and TearDown clear them around each test.
 */
#include "Common/AFHttpRequestManager.h"
#include "Common/AppHooks.h"
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/GetIPUtil.h"
#include "Common/UserManager.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Two flags rather than one, so a test can tell a request that called both blocks, or neither
// before the wait ended, from a plain success or failure.
struct Outcome {
    bool succeeded = false;
    bool failed = false;
    QJsonValue reply;
    QString failure;
    bool done() const { return succeeded || failed; }
};

// The envelope's pop-ups go to hooks that record them here.
class AFHttpRequestManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        server.useAsServer();
        AppState::shared()->resetForTesting();
        // The user is one shared object; an earlier test's sign-in would otherwise add headers and
        // change which pop-ups appear.
        UserManager *user = UserManager::sharedUser();
        user->setGuid({});
        user->setSessionToken({});
        user->setAccessToken({});
        user->setMemberid({});
        AppHooks &hooks = AppHooks::installed();
        hooks.alert = [this](const QString &title, const QString &text, AppHooks::Action ok) {
            alerts << title + QLatin1Char('|') + text;
            // Kept unrun, so a test can check what has happened before the member taps OK and then
            // tap it itself.
            okActions << ok;
        };
        hooks.droppedNotice = [this] { ++droppedNotices; };
        hooks.afterForcedSignOut = [this] { ++rebuilds; };
    }
    void TearDown() override
    {
        // The hooks hold this fixture's pointer, so they are dropped before it goes.
        AppHooks::installed() = {};
        // These live in the process environment and would reach the next test: a 300 ms timeout or
        // an empty host list would break it.
        for (const char *setting : {"TAVORAN_requestTimeoutMs", "TAVORAN_HOST_LIST", "TAVORAN_API_PORT", "TAVORAN_IMAGE_PORT"})
            qunsetenv(setting);
        AppState::shared()->resetForTesting();
    }

    // Sets no tokens, so tests about headers add their own. The guid decides the login here: the
    // case table signs out by clearing it alone.
    static void signIn()
    {
        UserManager *user = UserManager::sharedUser();
        user->setGuid(QStringLiteral("g-1"));
        user->setMemberid(QStringLiteral("1001"));
    }

    // Read goes through the Manager calls and Change through the Once calls, whose request must
    // reach the server a single time even when the connection breaks.
    enum class Kind { Read, Change };

    Outcome send(const QByteArray &method, const QString &path, const QVariantMap &params = {}, Kind kind = Kind::Read)
    {
        Outcome outcome;
        // The blocks write into this call's local outcome, which is why send waits for one of them
        // before it returns.
        auto success = [&](const QJsonValue &reply) {
            outcome.succeeded = true;
            outcome.reply = reply;
        };
        auto failure = [&](const QString &text) {
            outcome.failed = true;
            outcome.failure = text;
        };
        const QString url = GetIPUtil::getIP() + path;
        if (method == "GET" && kind == Kind::Read)
            client.httpGetManager(url, params, &screen, success, failure);
        else if (method == "GET")
            client.httpGetOnce(url, params, &screen, success, failure);
        else if (kind == Kind::Read)
            client.httpPostManager(url, params, &screen, success, failure);
        else
            client.httpPostOnce(url, params, &screen, success, failure);
        testing_support::waitUntil([&] { return outcome.done(); });
        return outcome;
    }

    // Members are destroyed in reverse order, so the client and the screen go before the server
    // they talk to.
    FakeOperator server;
    QObject screen;  // the requests' context
    AFHttpRequestManager client;
    QStringList alerts;  // "title|text"
    QList<AppHooks::Action> okActions;
    int droppedNotices = 0;
    int rebuilds = 0;
};

}  // namespace

// The rows fix the envelope's rules. Flag 0 alerts with the reply's msg on POST but stays silent
// on GET. Flag -2 gives the dropped notice, on GET only for a signed-in member. Flag -3 shows a
// fixed text, -4 the msg or an empty text without one, and both sign out on OK. Flags may come as
// numbers or strings, and unlisted ones such as 7 and 9 show nothing.
TEST_F(AFHttpRequestManagerTest, EnvelopeCodesShowTheirPopUpsAndEveryReplyReachesTheSuccessBlock)
{
    struct Case {
        const char *method;
        const char *reply;
        bool signedIn;
        const char *alert;  // "" for none
        bool dropped;
        bool okSignsOut;    // the alert's OK is the forced sign-out
    };
    const Case cases[] = {
        {"GET", R"({"flag":1,"msg":"ok","result":[1]})", true, "", false, false},
        {"GET", R"({"flag":0,"msg":"未找到"})", true, "", false, false},
        {"GET", R"({"flag":-2,"msg":"x"})", true, "", true, false},
        {"GET", R"({"flag":-2,"msg":"x"})", false, "", false, false},
        {"GET", R"({"flag":-3,"msg":"x"})", true, "提示|您的账号已被封禁", false, true},
        {"GET", R"({"flag":"-3"})", true, "提示|您的账号已被封禁", false, true},
        {"GET", R"({"flag":-4,"msg":"请重新登录"})", true, "提示|请重新登录", false, true},
        {"GET", R"({"flag":-4})", true, "提示|", false, true},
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

        alerts.clear();
        okActions.clear();
        // The hooks add to these across rows, so each row starts from zero.
        droppedNotices = rebuilds = 0;
        const Outcome outcome = send(c.method, QStringLiteral("/api/test"));
        // Even a ban or a refusal is a success here: the request was answered, and the caller gets
        // the whole envelope.
        ASSERT_TRUE(outcome.succeeded);
        EXPECT_EQ(outcome.reply.toObject(), reply);
        EXPECT_EQ(alerts, *c.alert ? QStringList{QString::fromUtf8(c.alert)} : QStringList{});
        EXPECT_EQ(droppedNotices, c.dropped ? 1 : 0);
        EXPECT_TRUE(Common::userIsLogin() == c.signedIn) << "nothing signs out before the OK";

        if (*c.alert) {
            ASSERT_EQ(okActions.size(), 1);
            // Flag 0 on POST passes an empty action, so its OK only closes the alert.
            EXPECT_EQ(bool(okActions.first()), c.okSignsOut);
            // Tapping OK also lets the next sign-out row show its own alert; while one is
            // unanswered, further ones are held back, as the next test shows.
            if (okActions.first())
                okActions.first()();
            EXPECT_EQ(Common::userIsLogin(), c.signedIn && !c.okSignsOut);
            EXPECT_EQ(rebuilds, c.okSignsOut ? 1 : 0);
        }
        // Signs out again for the rows that need no member; signed-in rows call signIn themselves.
        UserManager::sharedUser()->setGuid({});
    }
}

// Three bans arrive before the member taps OK. Each still reaches its success block, but only the
// first shows an alert, so one tap causes one sign-out and one rebuild.
TEST_F(AFHttpRequestManagerTest, RepliesThatSignOutTogetherAskOnceAndSignOutOnce)
{
    signIn();
    server.on("GET", "/api/test", FakeReply::json(QJsonObject{{"flag", -3}}));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(send("GET", QStringLiteral("/api/test")).succeeded);
    EXPECT_EQ(alerts, QStringList{QStringLiteral("提示|您的账号已被封禁")});
    ASSERT_EQ(okActions.size(), 1);
    okActions.first()();
    EXPECT_EQ(rebuilds, 1);
    EXPECT_FALSE(Common::userIsLogin());
}

TEST_F(AFHttpRequestManagerTest, HeadersCarryTheSessionOnlyWhileTheRecordHoldsASessionToken)
{
    server.on("GET", "/api/h", FakeReply::json(QJsonObject{{"flag", 1}}));
    send("GET", QStringLiteral("/api/h"));
    // Requests are numbered per path over both methods: the two GETs are 0 and 1, the POST below
    // is 2.
    RecordedRequest request = server.requests("/api/h").value(0);
    EXPECT_FALSE(request.headers.contains("session-token"));
    EXPECT_FALSE(request.headers.contains("authorization"));

    UserManager::sharedUser()->setSessionToken(QStringLiteral("st"));
    UserManager::sharedUser()->setAccessToken(QStringLiteral("at"));
    send("GET", QStringLiteral("/api/h"));
    request = server.requests("/api/h").value(1);
    // The header is the member id, a bar and the token; with no member id yet the first part reads
    // "(null)".
    EXPECT_EQ(request.headers.value("session-token"), QByteArray("(null)|st"));
    EXPECT_EQ(request.headers.value("authorization"), QByteArray("Bearer at"));

    UserManager::sharedUser()->setMemberid(QStringLiteral("1001"));
    server.on("POST", "/api/h", FakeReply::json(QJsonObject{{"flag", 1}}));
    send("POST", QStringLiteral("/api/h"), {{QStringLiteral("nick"), QStringLiteral("小明 &")}});
    request = server.requests("/api/h").value(2);
    EXPECT_EQ(request.headers.value("session-token"), QByteArray("1001|st"));
    // A space and an ampersand would split or alter the form field if sent unencoded; decoded, the
    // name must come back whole.
    EXPECT_EQ(QUrlQuery(QString::fromUtf8(request.body)).queryItemValue(QStringLiteral("nick"), QUrl::FullyDecoded),
              QStringLiteral("小明 &"));
}

// A redirect to another origin is not followed with the member's headers:
// the request fails as a transport failure; one to the API itself is followed.
TEST_F(AFHttpRequestManagerTest, TheMembersHeadersFollowNoRedirectToAnotherOrigin)
{
    FakeOperator elsewhere;
    ASSERT_TRUE(elsewhere.listen());
    // The other server would answer with success, so a redirect that was followed shows up as a
    // succeeded request.
    elsewhere.setDefaultReply(FakeReply::json(QJsonObject{{"flag", 1}}));
    signIn();
    UserManager::sharedUser()->setSessionToken(QStringLiteral("st"));
    UserManager::sharedUser()->setAccessToken(QStringLiteral("at"));
    // The same host on another port is already another origin.
    const QByteArray away = QStringLiteral("http://127.0.0.1:%1/take").arg(elsewhere.apiPort()).toUtf8();
    for (const QByteArray method : {"GET", "POST"}) {
        SCOPED_TRACE(method.toStdString());
        // Both kinds are tried because clients may treat them differently: 307 keeps the method,
        // while a POST answered with 302 is commonly repeated as a GET.
        for (const int status : {302, 307}) {
            server.on(method, "/api/moved", FakeReply::redirect(away, status));
            const Outcome outcome = send(method, QStringLiteral("/api/moved"));
            EXPECT_TRUE(outcome.failed && !outcome.succeeded) << status;
        }
        // With 307 the POST arrives at the new path as a POST, so the reply registered for that
        // method answers it.
        server.on(method, "/api/here", FakeReply::redirect(GetIPUtil::getIP().toUtf8() + "/api/there", 307));
        server.on(method, "/api/there", FakeReply::json(QJsonObject{{"flag", 1}}));
        EXPECT_TRUE(send(method, QStringLiteral("/api/here")).succeeded);
    }
    // Checked besides the failures above: a request could fail for its caller and still have
    // carried the headers to the other server.
    EXPECT_TRUE(elsewhere.requests().isEmpty());
    const QList<RecordedRequest> followed = server.requests("/api/there");
    // One followed GET and one followed POST.
    ASSERT_EQ(followed.size(), 2);
    for (const RecordedRequest &request : followed)
        EXPECT_EQ(request.headers.value("session-token"), QByteArray("1001|st"));
}

TEST_F(AFHttpRequestManagerTest, TransportFailuresGiveTheMemberTextsAndNoSuccess)
{
    // The 500 and text/plain replies carry a flag 1 body, so only the status or the content type
    // can make them fail.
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
        // GET and POST have different texts for the same failure, so each is checked on its own.
        EXPECT_EQ(get.failure, QStringLiteral("网络不给力,请检查网络"));
        Outcome post = send("POST", QStringLiteral("/api/f"));
        EXPECT_TRUE(post.failed && !post.succeeded);
        EXPECT_EQ(post.failure, QStringLiteral("亲,网络不给力呦"));
    }
    // Transport failures go to the failure block alone; showing the text is left to the caller.
    EXPECT_TRUE(alerts.isEmpty());
}

// Covers changes such as an order, where a silent resend could carry out the change twice.
TEST_F(AFHttpRequestManagerTest, AChangeWhoseConnectionBreaksBeforeTheAnswerArrivesOnceAndFailsWithTheMembersText)
{
    signIn();
    UserManager::sharedUser()->setSessionToken(QStringLiteral("s-1"));
    server.on("GET", "/api/read", FakeReply::json(QJsonObject{{"flag", 1}}));
    for (const auto &[method, text] : {std::pair{QByteArray("GET"), QStringLiteral("网络不给力,请检查网络")},
                                       std::pair{QByteArray("POST"), QStringLiteral("亲,网络不给力呦")}}) {
        SCOPED_TRACE(method.constData());
        server.on(method, "/api/order", FakeReply::drop());
        // The read leaves an open connection for the change to reuse. A reused connection that
        // breaks is where an HTTP client may resend by itself.
        ASSERT_TRUE(send("GET", QStringLiteral("/api/read")).succeeded);  // a kept connection
        // The count covers both methods: the GET round leaves one order behind, so the POST round
        // must end at two.
        const qsizetype before = server.requests("/api/order").size();
        const Outcome change = send(method, QStringLiteral("/api/order"), {{"amount", 5}}, Kind::Change);
        EXPECT_TRUE(change.failed && !change.succeeded);
        EXPECT_EQ(change.failure, text);
        const QList<RecordedRequest> orders = server.requests("/api/order");
        ASSERT_EQ(orders.size(), before + 1);
        EXPECT_EQ(orders.last().headers.value("session-token"), "1001|s-1") << "the client's headers";
    }
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(AFHttpRequestManagerTest, ARequestThatTimesOutFails)
{
    qputenv("TAVORAN_requestTimeoutMs", "300");
    // The server never answers, so only the 300 ms limit can end the request with a failure.
    server.on("GET", "/api/slow", FakeReply::hang());
    const Outcome outcome = send("GET", QStringLiteral("/api/slow"));
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.failure, QStringLiteral("网络不给力,请检查网络"));
}

TEST_F(AFHttpRequestManagerTest, NoHostFailsAtOnceWithoutARequest)
{
    // A lone comma is a list without a host. The request must fail through the usual block, with
    // the usual POST text, and not reach the server.
    qputenv("TAVORAN_HOST_LIST", ",");
    const Outcome outcome = send("POST", QStringLiteral("/api/none"));
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.failure, QStringLiteral("亲,网络不给力呦"));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AFHttpRequestManagerTest, OverlappingPostsOnOneClientAnswerTheirOwnCallers)
{
    // The delay makes the second request answer first. A client that kept just one pair of blocks
    // would hand a reply to the wrong caller.
    server.on("POST", "/api/first", FakeReply::json(QJsonObject{{"flag", 1}, {"n", 1}}).delayed(300));
    server.on("POST", "/api/second", FakeReply::json(QJsonObject{{"flag", 1}, {"n", 2}}));
    QList<int> first, second;
    const QString base = GetIPUtil::getIP();
    client.httpPostManager(base + "/api/first", {}, &screen, [&](const QJsonValue &r) { first << r["n"].toInt(); }, {});
    client.httpPostManager(base + "/api/second", {}, &screen, [&](const QJsonValue &r) { second << r["n"].toInt(); }, {});
    // Waits for two answers in total rather than one each, so misrouted replies also end the wait
    // and show in the lists below.
    testing_support::waitUntil([&] { return first.size() + second.size() == 2; });
    EXPECT_EQ(first, QList<int>{1});
    EXPECT_EQ(second, QList<int>{2});
}

// Here the client goes while the screen stays. The caller's blocks are dropped, but the reply is
// still read, so the member sees the refusal.
TEST_F(AFHttpRequestManagerTest, AReleasedClientCallsNoBlockButTheEnvelopeStillShows)
{
    server.on("POST", "/api/late", FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "稍后"}}).delayed(200));
    bool called = false;
    auto *shortLived = new AFHttpRequestManager;
    shortLived->httpPostManager(GetIPUtil::getIP() + "/api/late", {}, &screen, [&](const QJsonValue &) { called = true; },
                                [&](const QString &) { called = true; });
    // Deleted well within the reply's 200 ms delay, so the answer finds the client gone.
    delete shortLived;
    ASSERT_TRUE(server.waitForRequests("/api/late", 1));
    // Waiting for the alert proves the reply was handled, which gives the check that no block ran
    // its meaning.
    testing_support::waitUntil([&] { return !alerts.isEmpty(); });
    EXPECT_EQ(alerts, QStringList{QStringLiteral("提示|稍后")});
    EXPECT_FALSE(called);
}

// The counterpart of the released client: when the screen, the request's context, goes, the reply
// is not even read for pop-ups. A GET, a POST and an image upload are each tried.
TEST_F(AFHttpRequestManagerTest, ARequestOfAScreenThatGoesIsCancelledWithNoBlockAndNoPopUp)
{
    signIn();
    // A ban here and a refusal below would each raise an alert if their replies were read, so the
    // silence means something.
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
        // A plain QObject is enough to act as the screen, since only its lifetime matters to the
        // request.
        auto *leaving = new QObject;
        c.send(leaving, called);
        // The request must have reached the server before the screen goes; otherwise the test
        // would cover only requests that were never sent.
        ASSERT_TRUE(server.waitForRequests(c.path, 1));
        delete leaving;
        // Ends once the reply is handled; a request left under way would answer before.
        ASSERT_TRUE(testing_support::waitUntilAnswered());
        EXPECT_FALSE(called);
        EXPECT_TRUE(alerts.isEmpty());
        EXPECT_TRUE(Common::userIsLogin()) << "the ban was never read";
    }
}

// Unlike the POST of a released client above, this GET still calls its success block after the
// client is deleted, because the screen it was made for lives on.
TEST_F(AFHttpRequestManagerTest, AGetOfAClientMadeForOneRequestAnswersWhileItsScreenLives)
{
    server.on("GET", "/api/once", FakeReply::json(QJsonObject{{"flag", 1}, {"n", 5}}).delayed(100));
    int answered = 0;
    auto *once = new AFHttpRequestManager;
    once->httpGetManager(GetIPUtil::getIP() + "/api/once", {}, &screen,
                         [&](const QJsonValue &reply) { answered = reply["n"].toInt(); }, {});
    delete once;
    // The value 5 comes from the reply itself, so the wait ends only when the block ran with the
    // right body.
    EXPECT_TRUE(testing_support::waitUntil([&] { return answered == 5; }));
}
