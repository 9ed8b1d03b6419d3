#include "platform/core/Dispatch.h"
#include "platform/net/HttpSession.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThreadPool>

#include <memory>
#include <vector>

using testing_support::waitUntil;

namespace {

struct Outcome {
    std::optional<QJsonValue> reply;
    std::optional<QString> text;
    std::optional<HttpFailure> failure;
    bool onMainThread = false;
    bool done() const { return reply || text || failure; }
};

// Completion callbacks that fill `outcome`; it must outlive the request.
HttpSession::Success succeedInto(Outcome &outcome)
{
    return [&outcome](const QJsonValue &reply) {
        outcome.onMainThread = dispatch::isMainThread();
        outcome.reply = reply;
    };
}

HttpSession::Failure failInto(Outcome &outcome)
{
    return [&outcome](const HttpFailure &failure) {
        outcome.onMainThread = dispatch::isMainThread();
        outcome.failure = failure;
    };
}

class HttpSessionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.listen()); }

    QString url(const QString &pathAndQuery) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.apiPort()).arg(pathAndQuery);
    }

    Outcome get(const QString &address, const QVariantMap &params = {}, const HttpRequestOptions &options = {})
    {
        Outcome outcome;
        HttpSession::get(address, params, options, &owner, succeedInto(outcome), failInto(outcome));
        EXPECT_TRUE(waitUntil([&] { return outcome.done(); }));
        return outcome;
    }

    FakeOperator server;
    QObject owner;  // the requests' context
};

TEST_F(HttpSessionTest, GetAppendsEncodedParamsAfterTheUrlsOwnQuery)
{
    server.on("GET", "/api/list", FakeReply::json(QJsonObject{{"flag", 1}}));
    const QString tricky = QStringLiteral("北京 28+a&b=c/d?e#f%20'");
    const Outcome outcome = get(url("/api/list?memberid=7&note=x%26y"),
                                {{"text", tricky}, {"count", 12}, {"ratio", 0.5}, {"on", true}, {"off", false}});

    ASSERT_TRUE(outcome.reply);
    EXPECT_EQ(outcome.reply->toObject().value("flag").toInt(), 1);
    ASSERT_EQ(server.requests("/api/list").size(), 1);
    const RecordedRequest request = server.requests("/api/list").first();
    EXPECT_EQ(request.method, "GET");
    EXPECT_TRUE(request.query.query(QUrl::FullyEncoded).startsWith("memberid=7&note=x%26y&"))
        << request.query.query(QUrl::FullyEncoded).toStdString();
    EXPECT_EQ(request.query.queryItemValue("note", QUrl::FullyDecoded), "x&y");
    EXPECT_EQ(request.query.queryItemValue("text", QUrl::FullyDecoded), tricky);
    EXPECT_EQ(request.query.queryItemValue("count"), "12");
    EXPECT_EQ(request.query.queryItemValue("ratio"), "0.5");
    EXPECT_EQ(request.query.queryItemValue("on"), "1");
    EXPECT_EQ(request.query.queryItemValue("off"), "0");
    EXPECT_TRUE(request.body.isEmpty());
}

TEST_F(HttpSessionTest, PostSendsParamsAsFormBody)
{
    server.on("POST", "/Token", FakeReply::json(QJsonObject{{"access_token", "t"}}));
    Outcome outcome;
    const QString password = QStringLiteral("p&ss=w0rd 密码+");
    HttpSession::post(url("/Token"), {{"grant_type", "client_credentials"}, {"password", password}}, {},
                      &owner, succeedInto(outcome), failInto(outcome));
    ASSERT_TRUE(waitUntil([&] { return outcome.done(); }));

    ASSERT_TRUE(outcome.reply);
    EXPECT_EQ(outcome.reply->toObject().value("access_token").toString(), "t");
    const RecordedRequest request = server.requests("/Token").value(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_TRUE(request.query.isEmpty());
    EXPECT_EQ(request.headers.value("content-type"), "application/x-www-form-urlencoded");
    const QUrlQuery form(QString::fromLatin1(request.body));
    EXPECT_EQ(form.queryItemValue("grant_type"), "client_credentials");
    EXPECT_EQ(form.queryItemValue("password", QUrl::FullyDecoded), password);
}

TEST_F(HttpSessionTest, MultipartSendsTextPartsThenTheFilePart)
{
    server.on("POST", "/api/upload", FakeReply::json(QJsonObject{{"flag", 1}}));
    const QByteArray image("\x89PNG\r\n\x1a\n\0\x01binary", 16);

    // Sent once, the body is laid out the same.
    for (const auto &[withFile, once] : {std::pair{true, false}, {false, false}, {true, true}, {false, true}}) {
        SCOPED_TRACE(withFile ? "with file" : "without file");
        SCOPED_TRACE(once ? "sent once" : "sent again when the connection breaks");
        server.clear();
        server.on("POST", "/api/upload", FakeReply::json(QJsonObject{{"flag", 1}}));
        Outcome outcome;
        const std::optional<HttpFilePart> file =
            withFile ? std::optional(HttpFilePart{image, "headimg", "aaa.png", "png"}) : std::nullopt;
        HttpRequestOptions options;
        options.sendOnce = once;
        HttpSession::postMultipart(url("/api/upload"), {{"memberid", "7"}, {"nick", QStringLiteral("昵称")}}, file,
                                   options, &owner, succeedInto(outcome), failInto(outcome));
        ASSERT_TRUE(waitUntil([&] { return outcome.done(); }));
        ASSERT_TRUE(outcome.reply);

        const RecordedRequest request = server.requests("/api/upload").value(0);
        EXPECT_TRUE(request.headers.value("content-type").startsWith("multipart/form-data; boundary="));
        const QByteArray body = request.body;
        const qsizetype memberPart = body.indexOf("name=\"memberid\"\r\n\r\n7\r\n");
        const qsizetype nickPart = body.indexOf("name=\"nick\"\r\n\r\n" + QStringLiteral("昵称").toUtf8() + "\r\n");
        const qsizetype filePart = body.indexOf("name=\"headimg\"; filename=\"aaa.png\"");
        EXPECT_GE(memberPart, 0);
        EXPECT_GE(nickPart, 0);
        if (withFile) {
            EXPECT_GT(filePart, memberPart);
            EXPECT_GT(filePart, nickPart);
            const qsizetype fileHeaders = body.indexOf("\r\n\r\n", filePart);
            EXPECT_TRUE(body.mid(filePart, fileHeaders - filePart).contains("Content-Type: png"));
            EXPECT_EQ(body.mid(fileHeaders + 4, image.size()), image);
        } else {
            EXPECT_EQ(filePart, -1);
            EXPECT_FALSE(body.contains("filename="));
        }
    }
}

TEST_F(HttpSessionTest, ExtraHeadersGoWithEveryKindOfRequest)
{
    HttpRequestOptions options;
    options.headers = {{"Session-Token", "7|session"}, {"Authorization", "Bearer access"}};
    const QList<std::function<void(Outcome &)>> calls = {
        [&](Outcome &o) { HttpSession::get(url("/h"), {}, options, &owner, succeedInto(o), failInto(o)); },
        [&](Outcome &o) { HttpSession::post(url("/h"), {{"a", 1}}, options, &owner, succeedInto(o), failInto(o)); },
        [&](Outcome &o) {
            HttpSession::postMultipart(url("/h"), {{"a", 1}}, std::nullopt, options, &owner, succeedInto(o), failInto(o));
        },
        [&](Outcome &o) {
            HttpSession::getText(url("/h"), options, &owner, [&o](const QString &body) { o.text = body; }, failInto(o));
        },
    };
    for (const auto &call : calls) {
        Outcome outcome;
        call(outcome);
        ASSERT_TRUE(waitUntil([&] { return outcome.done(); }));
    }
    const QList<RecordedRequest> requests = server.requests("/h");
    ASSERT_EQ(requests.size(), calls.size());
    for (const RecordedRequest &request : requests) {
        EXPECT_EQ(request.headers.value("session-token"), "7|session") << request.method.toStdString();
        EXPECT_EQ(request.headers.value("authorization"), "Bearer access") << request.method.toStdString();
    }
}

TEST_F(HttpSessionTest, RepliesAreCheckedForStatusContentTypeAndJson)
{
    struct Case {
        const char *name;
        FakeReply reply;
        std::optional<QJsonValue> expected;  // nullopt: a failure is expected
        int failureStatus = 0;
        QStringList accepted = HttpRequestOptions().acceptedContentTypes;
    };
    const QJsonObject envelope{{"flag", 1}, {"msg", "好"}, {"result", QJsonArray{1, 2}}};
    const QByteArray envelopeBytes = R"({"flag":1,"msg":"好","result":[1,2]})";
    const QList<Case> cases = {
        {"json object", FakeReply::json(envelope), QJsonValue(envelope)},
        {"json with charset", FakeReply::raw(envelopeBytes, "application/json; charset=utf-8"), QJsonValue(envelope)},
        {"text/json", FakeReply::raw(envelopeBytes, "text/json"), QJsonValue(envelope)},
        {"text/javascript", FakeReply::raw(envelopeBytes, "text/javascript"), QJsonValue(envelope)},
        {"text/html upper case", FakeReply::raw(envelopeBytes, "Text/HTML;charset=UTF-8"), QJsonValue(envelope)},
        {"top-level array", FakeReply::raw("[1,\"2\"]", "application/json"), QJsonValue(QJsonArray{1, "2"})},
        {"top-level number", FakeReply::raw(" 42 ", "application/json"), QJsonValue(42)},
        {"top-level text", FakeReply::raw("\"ok\"", "application/json"), QJsonValue("ok")},
        {"top-level null", FakeReply::raw("null", "application/json"), QJsonValue(QJsonValue::Null)},
        {"text/plain", FakeReply::raw(envelopeBytes, "text/plain"), std::nullopt, 200},
        {"no content type", FakeReply::raw(envelopeBytes, ""), std::nullopt, 200},
        {"caller accepts text/plain", FakeReply::raw(envelopeBytes, "text/plain"), QJsonValue(envelope), 0,
         {"text/plain"}},
        {"caller's list replaces the default", FakeReply::raw(envelopeBytes, "application/json"), std::nullopt, 200,
         {"text/plain"}},
        {"status 404", FakeReply::json(envelope, 404), std::nullopt, 404},
        {"status 500", FakeReply::json(envelope, 500), std::nullopt, 500},
        {"status 400 text", FakeReply::raw("bad", "text/html", 400), std::nullopt, 400},
        {"status 400 json", FakeReply::json(envelope, 400), std::nullopt, 400},
        {"truncated json", FakeReply::raw(R"({"flag":1,"msg")", "application/json"), std::nullopt, 200},
        {"two values", FakeReply::raw("1,2", "application/json"), std::nullopt, 200},
        {"bracket trick", FakeReply::raw("1][2", "application/json"), std::nullopt, 200},
        {"html page", FakeReply::raw("<html><body>502</body></html>", "text/html"), std::nullopt, 200},
        {"empty body", FakeReply::raw("", "application/json"), std::nullopt, 200},
        {"no content", FakeReply::raw("", "application/json", 204), std::nullopt, 204},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.on("GET", "/case", c.reply);
        HttpRequestOptions options;
        options.acceptedContentTypes = c.accepted;
        const Outcome outcome = get(url("/case"), {}, options);
        if (c.expected) {
            ASSERT_TRUE(outcome.reply);
            EXPECT_EQ(*outcome.reply, *c.expected);
            EXPECT_FALSE(outcome.failure);
        } else {
            ASSERT_TRUE(outcome.failure);
            EXPECT_EQ(outcome.failure->httpStatus, c.failureStatus);
            if (c.failureStatus >= 400)
                EXPECT_EQ(outcome.failure->reason, QStringLiteral("HTTP status %1").arg(c.failureStatus)) << "an error status fails as such";
            EXPECT_FALSE(outcome.reply);
        }
    }
}

TEST_F(HttpSessionTest, DroppedConnectionAndTimeOutFail)
{
    server.on("GET", "/drop", FakeReply::drop());
    const Outcome dropped = get(url("/drop"));
    ASSERT_TRUE(dropped.failure);
    EXPECT_EQ(dropped.failure->httpStatus, 0);

    server.on("GET", "/hang", FakeReply::hang());
    HttpRequestOptions shortWait;
    shortWait.timeoutMs = 300;
    QElapsedTimer clock;
    clock.start();
    const Outcome timedOut = get(url("/hang"), {}, shortWait);
    ASSERT_TRUE(timedOut.failure);
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_LT(clock.elapsed(), 3000);

    // A reply that comes inside the time-out is not cut off.
    server.on("GET", "/slow", FakeReply::json(QJsonObject{{"flag", 1}}).delayed(100));
    EXPECT_TRUE(get(url("/slow"), {}, shortWait).reply);

    // Nothing answers on a port that is not listening.
    quint16 freedPort = 0;
    {
        FakeOperator closed;
        ASSERT_TRUE(closed.listen());
        freedPort = closed.apiPort();
    }
    const Outcome refused = get(QStringLiteral("http://127.0.0.1:%1/x").arg(freedPort));
    ASSERT_TRUE(refused.failure);
    EXPECT_EQ(refused.failure->httpStatus, 0);
}

TEST_F(HttpSessionTest, SequentialRequestsGoOverOneConnection)
{
    server.on("GET", "/api/user/getconfig", FakeReply::json(QJsonObject{{"flag", 1}}));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(get(url("/api/user/getconfig"), {{"n", i}}).reply) << i;

    const QList<RecordedRequest> requests = server.requests("/api/user/getconfig");
    ASSERT_EQ(requests.size(), 10);
    for (const RecordedRequest &request : requests)
        EXPECT_EQ(request.connection, 1);
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(server.openConnectionCount(), 1);
}

TEST_F(HttpSessionTest, ARequestSentOnceSharesNoConnection)
{
    server.on("GET", "/api/user/getconfig", FakeReply::json(QJsonObject{{"flag", 1}}));
    ASSERT_TRUE(get(url("/api/user/getconfig")).reply);
    HttpRequestOptions own;
    own.sendOnce = true;
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(get(url("/api/user/getconfig"), {}, own).reply) << i;
    ASSERT_TRUE(get(url("/api/user/getconfig")).reply);

    QList<int> connections;
    for (const RecordedRequest &request : server.requests("/api/user/getconfig"))
        connections << request.connection;
    EXPECT_EQ(connections, (QList<int>{1, 2, 3, 1})) << "the shared one stays for the others";
    EXPECT_TRUE(waitUntil([this] { return server.openConnectionCount() == 1; })) << "the own ones close with their request";
}

TEST_F(HttpSessionTest, AContextGoneMidFlightAbortsItsRequestAndLeavesTheOthers)
{
    server.on("GET", "/slow", FakeReply::json(QJsonObject{{"flag", 1}}).delayed(300));
    server.on("GET", "/hang", FakeReply::hang());
    server.on("GET", "/after", FakeReply::json(QJsonObject{{"flag", 2}}));

    Outcome first, second, abandoned;
    auto *context = new QObject;
    HttpSession::get(url("/slow"), {}, {}, &owner, succeedInto(first), failInto(first));
    HttpSession::get(url("/hang"), {}, {}, context, succeedInto(abandoned), failInto(abandoned));
    HttpSession::get(url("/slow"), {}, {}, &owner, succeedInto(second), failInto(second));
    ASSERT_TRUE(server.waitForRequests("/slow", 2));
    ASSERT_TRUE(server.waitForRequests("/hang", 1));
    ASSERT_EQ(server.openConnectionCount(), 3);

    delete context;
    EXPECT_TRUE(waitUntil([&] { return server.openConnectionCount() == 2; }))
        << "the abandoned request's connection stays open: it was not aborted";
    ASSERT_TRUE(waitUntil([&] { return first.done() && second.done(); }));
    EXPECT_TRUE(first.reply);
    EXPECT_TRUE(second.reply);

    // The connections the others came over are still there for the next request.
    const int hangConnection = server.requests("/hang").value(0).connection;
    EXPECT_TRUE(get(url("/after")).reply);
    EXPECT_EQ(server.connectionCount(), 3);
    EXPECT_NE(server.requests("/after").value(0).connection, hangConnection);
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_FALSE(abandoned.done());
}

TEST_F(HttpSessionTest, UnusableUrlFailsLaterWithoutARequest)
{
    for (const QString &bad : {QString(), QString(""), QStringLiteral("/api/user/getconfig"),
                               QStringLiteral("http://"), QStringLiteral("http://[bad/x"),
                               QStringLiteral("(null)/api/user/getconfig")}) {
        SCOPED_TRACE(bad.toStdString());
        for (const bool text : {false, true}) {
            Outcome outcome;
            if (text)
                HttpSession::getText(bad, {}, &owner, [&](const QString &body) { outcome.text = body; }, failInto(outcome));
            else
                HttpSession::post(bad, {{"a", 1}}, {}, &owner, succeedInto(outcome), failInto(outcome));
            EXPECT_FALSE(outcome.done()) << "failure must come asynchronously";
            ASSERT_TRUE(waitUntil([&] { return outcome.done(); }));
            ASSERT_TRUE(outcome.failure);
            EXPECT_TRUE(outcome.onMainThread);
        }
    }
    // A good request after them is the first the server sees.
    server.on("GET", "/after", FakeReply::json(QJsonObject{{"flag", 1}}));
    EXPECT_TRUE(get(url("/after")).reply);
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().path, QStringLiteral("/after"));
}

TEST_F(HttpSessionTest, GetTextReturnsTheBodyUnparsed)
{
    server.serveFile("/wap/xy.html", QStringLiteral("<p>注册协议</p>").toUtf8(), "text/html; charset=utf-8");
    server.on("GET", "/ip.js", FakeReply::raw("var ip = '1.2.3.4';", "application/javascript"));
    server.on("GET", "/gone", FakeReply::raw("gone", "text/plain", 410));

    struct Case {
        QString path;
        std::optional<QString> body;
        int failureStatus = 0;
    };
    for (const Case &c : {Case{"/wap/xy.html", QStringLiteral("<p>注册协议</p>")},
                          Case{"/ip.js", QStringLiteral("var ip = '1.2.3.4';")}, Case{"/gone", std::nullopt, 410},
                          Case{"/missing", std::nullopt, 404}}) {
        SCOPED_TRACE(c.path.toStdString());
        Outcome outcome;
        HttpSession::getText(url(c.path), {}, &owner, [&](const QString &body) { outcome.text = body; }, failInto(outcome));
        ASSERT_TRUE(waitUntil([&] { return outcome.done(); }));
        EXPECT_EQ(outcome.text, c.body);
        if (!c.body) {
            ASSERT_TRUE(outcome.failure);
            EXPECT_EQ(outcome.failure->httpStatus, c.failureStatus);
        }
    }
}

TEST_F(HttpSessionTest, CallsFromAWorkerThreadCompleteOnTheMainThread)
{
    server.on("GET", "/api/a", FakeReply::json(QJsonObject{{"flag", 1}}));
    server.on("POST", "/api/b", FakeReply::json(QJsonObject{{"flag", 0}}));
    server.on("GET", "/c", FakeReply::raw("plain", "text/plain"));
    server.on("GET", "/api/e", FakeReply::json(QJsonObject{}, 500));

    Outcome a, b, c, e;
    QThreadPool::globalInstance()->start([&] {
        HttpSession::get(url("/api/a"), {{"x", 1}}, {}, &owner, succeedInto(a), failInto(a));
        HttpSession::post(url("/api/b"), {{"y", 2}}, {}, &owner, succeedInto(b), failInto(b));
        HttpSession::getText(url("/c"), {}, &owner, [&](const QString &body) {
            c.onMainThread = dispatch::isMainThread();
            c.text = body;
        }, failInto(c));
        HttpSession::get(url("/api/e"), {}, {}, &owner, succeedInto(e), failInto(e));
    });
    ASSERT_TRUE(waitUntil([&] { return a.done() && b.done() && c.done() && e.done(); }));
    EXPECT_TRUE(a.reply && b.reply && c.text && e.failure);
    for (const Outcome *outcome : {&a, &b, &c, &e})
        EXPECT_TRUE(outcome->onMainThread);
}

TEST_F(HttpSessionTest, TextFetchFailsOnAnErrorStatusOrTimeOut)
{
    server.on("GET", "/err", FakeReply::raw("oops", "text/plain", 503));
    server.on("GET", "/hang", FakeReply::hang());
    HttpRequestOptions options;
    options.timeoutMs = 300;
    for (const QString path : {"/err", "/hang"}) {
        SCOPED_TRACE(path.toStdString());
        Outcome outcome;
        HttpSession::getText(url(path), options, &owner, [&](const QString &body) { outcome.text = body; }, failInto(outcome));
        ASSERT_TRUE(waitUntil([&] { return outcome.done(); }));
        EXPECT_TRUE(outcome.failure);
    }
}

TEST_F(HttpSessionTest, ARequestWhoseContextGoesIsAbortedAndAnswersNobody)
{
    QTcpServer listener;  // reads requests and never answers
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QString address = QStringLiteral("http://127.0.0.1:%1/api/slow").arg(listener.serverPort());
    using Call = std::function<void(QObject *, Outcome &)>;
    const QList<std::pair<const char *, Call>> calls = {
        {"get", [&](QObject *c, Outcome &o) { HttpSession::get(address, {}, {}, c, succeedInto(o), failInto(o)); }},
        {"post", [&](QObject *c, Outcome &o) { HttpSession::post(address, {{"a", 1}}, {}, c, succeedInto(o), failInto(o)); }},
        {"multipart",
         [&](QObject *c, Outcome &o) {
             HttpSession::postMultipart(address, {{"a", 1}}, std::nullopt, {}, c, succeedInto(o), failInto(o));
         }},
        {"text",
         [&](QObject *c, Outcome &o) {
             HttpSession::getText(address, {}, c, [&o](const QString &body) { o.text = body; }, failInto(o));
         }},
    };
    for (const auto &[name, call] : calls) {
        SCOPED_TRACE(name);
        auto *context = new QObject;
        Outcome outcome;
        call(context, outcome);
        ASSERT_TRUE(waitUntil([&] { return listener.hasPendingConnections(); }));
        std::unique_ptr<QTcpSocket> socket(listener.nextPendingConnection());
        QByteArray head;
        ASSERT_TRUE(waitUntil([&] { return (head += socket->readAll()).contains("\r\n\r\n"); }));

        delete context;
        EXPECT_TRUE(waitUntil([&] { return socket->state() == QAbstractSocket::UnconnectedState; }))
            << "the connection stays open: the request was not aborted";
        ASSERT_TRUE(testing_support::waitUntilAnswered());
        EXPECT_FALSE(outcome.done());
    }

    // Made on another thread, a request whose context is gone before it starts is never sent.
    Outcome outcome;
    QThreadPool::globalInstance()->start([&] {
        QObject context;
        HttpSession::get(address, {}, {}, &context, succeedInto(outcome), failInto(outcome));
    });
    QThreadPool::globalInstance()->waitForDone();
    // The request would start in work queued on the main thread.
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    EXPECT_EQ(testing_support::requestsUnderWay(), 0);
    EXPECT_FALSE(listener.hasPendingConnections());
    EXPECT_FALSE(outcome.done());
}

TEST_F(HttpSessionTest, ARequestWhoseContextIsDeletedLettingRequestsEndReachesTheServerAndAnswersNobody)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const QString address = QStringLiteral("http://127.0.0.1:%1/Api/User/Logout").arg(listener.serverPort());
    // Made for an object the deleted context owns, in the same turn, before any connection.
    auto *context = new QObject;
    auto *owned = new QObject(context);
    Outcome outcome;
    HttpSession::get(address, {}, {}, owned, succeedInto(outcome), failInto(outcome));
    HttpSession::deleteLettingRequestsEnd(context);

    ASSERT_TRUE(waitUntil([&] { return listener.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> socket(listener.nextPendingConnection());
    QByteArray head;
    ASSERT_TRUE(waitUntil([&] { return (head += socket->readAll()).contains("\r\n\r\n"); }));
    EXPECT_TRUE(head.startsWith("GET /Api/User/Logout "));
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 10\r\n\r\n{\"flag\":1}");
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_EQ(socket->state(), QAbstractSocket::ConnectedState) << "the request was taken back before its answer";
    EXPECT_FALSE(outcome.done());
}

TEST_F(HttpSessionTest, TokensPasswordsAndQueriesStayOutOfTheLog)
{
    server.on("POST", "/Api/User/login", FakeReply::json(QJsonObject{{"flag", 1}}));
    server.on("GET", "/api/missing", FakeReply::json(QJsonObject{}, 404));
    server.on("GET", "/hang", FakeReply::hang());
    HttpRequestOptions options;
    options.headers = {{"Authorization", "Bearer secret-header"}};
    options.timeoutMs = 300;

    const LogCapture log;
    Outcome login, missing, hang, bad;
    HttpSession::post(url("/Api/User/login?sig=secret-query"), {{"password", "secret-body"}}, options,
                      &owner, succeedInto(login), failInto(login));
    HttpSession::get(url("/api/missing?guid=secret-query"), {{"token", "secret-param"}}, options,
                     &owner, succeedInto(missing), failInto(missing));
    HttpSession::get(url("/hang?guid=secret-query"), {}, options, &owner, succeedInto(hang), failInto(hang));
    HttpSession::get("/relative?guid=secret-query", {}, options, &owner, succeedInto(bad), failInto(bad));
    const bool finished = waitUntil([&] { return login.done() && missing.done() && hang.done() && bad.done(); });
    const QStringList capturedLog = log.lines();

    ASSERT_TRUE(finished);
    EXPECT_FALSE(capturedLog.isEmpty());
    for (const Outcome *outcome : {&missing, &hang, &bad})
        ASSERT_TRUE(outcome->failure);
    QStringList written = capturedLog;
    for (const Outcome *outcome : {&missing, &hang, &bad})
        written.append(outcome->failure->reason);
    for (const QString &line : written)
        EXPECT_FALSE(line.contains("secret")) << line.toStdString();
}

}  // namespace

TEST(HttpBodilessPostTest, SendsNoBodyNoContentTypeFollowsRedirectsAndHandsBackBytesWithTheError)
{
    FakeOperator server;
    ASSERT_TRUE(server.listen());
    QObject owner;
    const auto url = [&](const QString &path) { return QStringLiteral("http://127.0.0.1:%1%2").arg(server.apiPort()).arg(path); };
    server.on("POST", "/pay", FakeReply::raw("\x89PNG raw", "image/png"));
    server.on("POST", "/moved", FakeReply::redirect(url("/pay").toUtf8()));
    server.on("POST", "/busy", FakeReply::raw("<html>busy</html>", "text/html", 502));
    server.on("POST", "/hang", FakeReply::hang());
    server.on("POST", "/drop", FakeReply::drop());

    struct Case {
        QString path;
        QByteArray body;
        int failureStatus;  // -1: no failure
    };
    for (const Case &c : {Case{"/pay", "\x89PNG raw", -1}, Case{"/moved", "\x89PNG raw", -1},
                          Case{"/busy", "<html>busy</html>", 502}, Case{"/hang", {}, 0}, Case{"/drop", {}, 0}}) {
        SCOPED_TRACE(c.path.toStdString());
        const qsizetype before = server.requests().size();
        std::optional<HttpBytesReply> reply;
        HttpSession::postWithoutBody(url(c.path), 400, &owner, [&](const HttpBytesReply &r) { reply = r; });
        ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }));
        EXPECT_EQ(reply->body, c.body);
        EXPECT_EQ(reply->failure.has_value(), c.failureStatus != -1);
        if (reply->failure)
            EXPECT_EQ(reply->failure->httpStatus, c.failureStatus);
        const RecordedRequest sent = server.requests().at(before);
        EXPECT_EQ(sent.method, "POST");
        EXPECT_TRUE(sent.body.isEmpty());
        EXPECT_FALSE(sent.headers.contains("content-type"));
        EXPECT_FALSE(sent.headers.contains("authorization"));
        if (c.path == "/moved")
            EXPECT_EQ(server.requests().last().path, QStringLiteral("/pay"));
    }
}

namespace {

// Each way of sending, with the options it is given.
struct SendOnceCase {
    const char *name;
    QByteArray method;
    std::function<void(const QString &url, const HttpRequestOptions &, QObject *, Outcome &)> send;
};

const QList<SendOnceCase> &sendOnceCases()
{
    static const QList<SendOnceCase> cases{
        {"get", "GET",
         [](const QString &url, const HttpRequestOptions &options, QObject *owner, Outcome &o) {
             HttpSession::get(url, {{"amount", 5}}, options, owner, succeedInto(o), failInto(o));
         }},
        {"post", "POST",
         [](const QString &url, const HttpRequestOptions &options, QObject *owner, Outcome &o) {
             HttpSession::post(url, {{"amount", 5}}, options, owner, succeedInto(o), failInto(o));
         }},
        {"postBody", "POST",
         [](const QString &url, const HttpRequestOptions &options, QObject *owner, Outcome &o) {
             HttpSession::postBody(
                 url, "amount=5", options, owner, [&o](const QByteArray &body) { o.text = QString::fromUtf8(body); },
                 failInto(o));
         }},
        {"getText", "GET",
         [](const QString &url, const HttpRequestOptions &options, QObject *owner, Outcome &o) {
             HttpSession::getText(url, options, owner, [&o](const QString &body) { o.text = body; }, failInto(o));
         }},
        {"postMultipart", "POST",
         [](const QString &url, const HttpRequestOptions &options, QObject *owner, Outcome &o) {
             HttpSession::postMultipart(url, {{"amount", 5}}, HttpFilePart{"png", "headimg", "aaa.png", "png"}, options,
                                        owner, succeedInto(o), failInto(o));
         }},
    };
    return cases;
}

}  // namespace

TEST_F(HttpSessionTest, ARequestSentOnceReachesTheServerOnceWhenTheConnectionBreaksBeforeTheAnswer)
{
    HttpRequestOptions once;
    once.sendOnce = true;
    for (const SendOnceCase &c : sendOnceCases()) {
        SCOPED_TRACE(c.name);
        server.clear();
        server.on(c.method, "/order", FakeReply::drop());
        // A kept connection from an earlier request, as in the app.
        server.on("GET", "/read", FakeReply::json(QJsonObject{{"flag", 1}}));
        ASSERT_TRUE(get(url("/read")).reply);

        Outcome outcome;
        c.send(url("/order"), once, &owner, outcome);
        ASSERT_TRUE(waitUntil([&] { return outcome.done(); }));
        ASSERT_TRUE(outcome.failure);
        EXPECT_EQ(outcome.failure->httpStatus, 0);
        EXPECT_EQ(server.requests("/order").size(), 1);
    }
}

TEST_F(HttpSessionTest, ARequestSentOnceCarriesItsValues)
{
    HttpRequestOptions once;
    once.sendOnce = true;
    for (const SendOnceCase &c : sendOnceCases()) {
        SCOPED_TRACE(c.name);
        server.on(c.method, "/order", FakeReply::json(QJsonObject{{"flag", 1}}));
        Outcome outcome;
        const qsizetype before = server.requests("/order").size();
        c.send(url("/order"), once, &owner, outcome);
        ASSERT_TRUE(waitUntil([&] { return outcome.done(); }));
        EXPECT_FALSE(outcome.failure);
        const QList<RecordedRequest> orders = server.requests("/order");
        ASSERT_EQ(orders.size(), before + 1);
        const RecordedRequest &sent = orders.last();
        EXPECT_EQ(sent.method, c.method);
        if (qstrcmp(c.name, "postMultipart") == 0)
            EXPECT_TRUE(sent.body.contains("name=\"amount\"\r\n\r\n5\r\n"));
        else if (c.method == "POST")
            EXPECT_EQ(sent.body, "amount=5");
        else
            EXPECT_TRUE(sent.body.isEmpty());
    }
}

TEST_F(HttpSessionTest, AReplyOverItsLimitFails)
{
    const QByteArray apiSized(HttpReplyLimit::apiReply + 1, ' ');
    server.on("GET", "/big", FakeReply::raw("{\"flag\":1}" + apiSized, "application/json"));
    server.on("GET", "/page", FakeReply::raw(QByteArray(HttpReplyLimit::page + 1, 'x'), "text/html"));
    server.on("POST", "/upload", FakeReply::raw(QByteArray(HttpReplyLimit::uploadAnswer, ' ') + "{}", "application/json"));
    server.on("GET", "/fits", FakeReply::raw("{\"flag\":1}" + QByteArray(HttpReplyLimit::apiReply - 16, ' '), "application/json"));

    const Outcome big = get(url("/big"));
    ASSERT_TRUE(big.failure);
    EXPECT_FALSE(big.reply);
    EXPECT_TRUE(get(url("/fits")).reply) << "a reply up to the limit is read";

    Outcome page;
    HttpSession::getText(url("/page"), {}, &owner, [&](const QString &body) { page.text = body; }, failInto(page));
    ASSERT_TRUE(waitUntil([&] { return page.done(); }));
    EXPECT_TRUE(page.failure);

    Outcome upload;
    HttpSession::postMultipart(url("/upload"), {}, std::nullopt, {}, &owner, succeedInto(upload), failInto(upload));
    ASSERT_TRUE(waitUntil([&] { return upload.done(); }));
    EXPECT_TRUE(upload.failure) << "an upload's answer is short";
}

// A reply whose announced length passes the limit fails as too large, even
// when the connection ends before anything past the limit has come.
TEST_F(HttpSessionTest, AReplyAnnouncingMoreThanItsLimitFailsAsTooLarge)
{
    QTcpServer announcing;
    ASSERT_TRUE(announcing.listen(QHostAddress::LocalHost));
    std::vector<std::unique_ptr<QTcpSocket>> held;
    QObject::connect(&announcing, &QTcpServer::newConnection, &announcing, [&] {
        QTcpSocket *socket = announcing.nextPendingConnection();
        held.emplace_back(socket);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            if (!socket->readAll().contains("\r\n\r\n"))
                return;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                          QByteArray::number(HttpReplyLimit::apiReply + 1) + "\r\n\r\n{\"flag\":1");
            socket->disconnectFromHost();
        });
    });
    Outcome outcome;
    HttpSession::get(QStringLiteral("http://127.0.0.1:%1/big").arg(announcing.serverPort()), {}, {}, &owner,
                     succeedInto(outcome), failInto(outcome));
    ASSERT_TRUE(waitUntil([&] { return outcome.done(); }));
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->reason, QStringLiteral("reply too large"));
}

// Qt follows redirects with the request's headers: credentials go only to their own origin.
TEST_F(HttpSessionTest, CredentialsFollowOnlyRedirectsToTheirOwnOrigin)
{
    FakeOperator elsewhere;
    ASSERT_TRUE(elsewhere.listen());
    elsewhere.setDefaultReply(FakeReply::json(QJsonObject{{"flag", 1}}));
    const QByteArray away = QStringLiteral("http://127.0.0.1:%1/take").arg(elsewhere.apiPort()).toUtf8();
    server.on("GET", "/away", FakeReply::redirect(away, 302));
    server.on("POST", "/away", FakeReply::redirect(away, 307));
    server.on("GET", "/here", FakeReply::redirect(url("/there").toUtf8(), 302));
    server.on("GET", "/there", FakeReply::json(QJsonObject{{"flag", 1}}));

    struct Case {
        const char *name;
        QList<QPair<QByteArray, QByteArray>> headers;
        bool followedAway;
    };
    const QList<Case> cases = {
        {"session token", {{"Session-Token", "7|session"}}, false},
        {"bearer", {{"Authorization", "Bearer access"}}, false},
        {"basic, lower case", {{"authorization", "Basic Y2xpZW50OnNlY3JldA=="}}, false},
        {"no credentials", {{"X-Requested-With", "app"}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        elsewhere.clear();
        elsewhere.setDefaultReply(FakeReply::json(QJsonObject{{"flag", 1}}));
        HttpRequestOptions options;
        options.headers = c.headers;
        const Outcome got = get(url("/away"), {}, options);
        Outcome posted;
        HttpSession::post(url("/away"), {{"a", 1}}, options, &owner, succeedInto(posted), failInto(posted));
        ASSERT_TRUE(waitUntil([&] { return posted.done(); }));
        Outcome text;
        HttpSession::getText(url("/away"), options, &owner, [&](const QString &body) { text.text = body; }, failInto(text));
        ASSERT_TRUE(waitUntil([&] { return text.done(); }));
        EXPECT_EQ(elsewhere.requests().size(), c.followedAway ? 3 : 0);
        EXPECT_EQ(bool(got.failure), !c.followedAway);
        EXPECT_EQ(bool(posted.failure), !c.followedAway);
        EXPECT_EQ(bool(text.failure), !c.followedAway);
        EXPECT_TRUE(get(url("/here"), {}, options).reply) << "a redirect to the same origin is followed";
        const auto &[name, value] = c.headers.first();
        EXPECT_EQ(server.requests("/there").last().headers.value(name.toLower()), value);
    }
}

namespace {

// The replies that HttpSession parses, by size, and whether on the main thread.
struct ParsedReplies {
    ParsedReplies()
    {
        {
            QMutexLocker lock(&mutex);
            parsed.clear();
        }
        QLoggingCategory::setFilterRules(QStringLiteral("tavoran.net.http.parse.debug=true"));
        previous = qInstallMessageHandler(&ParsedReplies::handle);
    }
    ~ParsedReplies()
    {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
    }
    static QList<std::pair<qint64, bool>> taken()
    {
        QMutexLocker lock(&mutex);
        return parsed;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (qstrcmp(context.category, "tavoran.net.http.parse") != 0)
            return previous(type, context, message);
        QMutexLocker lock(&mutex);
        parsed.append({message.section(QLatin1Char(' '), 1, 1).toLongLong(), dispatch::isMainThread()});
    }
    static inline QtMessageHandler previous = nullptr;
    static inline QMutex mutex;
    static inline QList<std::pair<qint64, bool>> parsed;
};

}  // namespace

// A long reply is parsed on a worker, a short one on the main thread; either
// way the completions come in the order the replies finished.
TEST_F(HttpSessionTest, LongRepliesAreParsedOffTheMainThreadAndCompletionsKeepTheOrderRepliesFinishedIn)
{
    ParsedReplies parsed;
    const QByteArray padding(512 << 10, 'x');
    const int count = 8;
    for (int i = 0; i < count; ++i) {
        const bool longReply = i % 2 == 0;
        server.on("GET", QStringLiteral("/r%1").arg(i),
                  FakeReply::json(QJsonObject{{"i", i}, {"pad", longReply ? QString::fromLatin1(padding) : QString()}})
                      .delayed((count - i) % 3 * 20));
    }
    QList<int> finished, completed;
    for (int i = 0; i < count; ++i)
        HttpSession::get(url(QStringLiteral("/r%1").arg(i)), {}, {}, &owner,
                         [&](const QJsonValue &reply) { completed << reply.toObject().value("i").toInt(); },
                         [&](const HttpFailure &) { completed << -1; });
    // The requests share the application's network manager; none has finished before the loop runs.
    QObject watch;
    for (QNetworkAccessManager *manager : QCoreApplication::instance()->findChildren<QNetworkAccessManager *>(Qt::FindDirectChildrenOnly))
        QObject::connect(manager, &QNetworkAccessManager::finished, &watch, [&](QNetworkReply *reply) {
            finished << reply->url().path().mid(2).toInt();
        });
    ASSERT_TRUE(waitUntil([&] { return completed.size() == count; }));
    EXPECT_EQ(completed, finished);

    const QList<std::pair<qint64, bool>> taken = parsed.taken();
    ASSERT_EQ(taken.size(), count);
    for (const auto &[bytes, onMainThread] : taken)
        EXPECT_EQ(onMainThread, bytes < padding.size()) << bytes << " bytes";
}
