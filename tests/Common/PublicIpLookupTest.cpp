#include "Common/Common.h"
#include "platform/core/Dispatch.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>

namespace {

// The three services all point at one fake server; the second (HTTPS) cannot
// speak to it and so always fails over to the third.
class PublicIpLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        const QByteArray host = "127.0.0.1:" + QByteArray::number(server.apiPort());
        for (const char *setting : {"TAVORAN_publicIpCityHost", "TAVORAN_publicIpInfoHost", "TAVORAN_publicIpQueryHost"})
            qputenv(setting, host);
        qputenv("TAVORAN_publicIpTimeoutMs", "600");
    }
    void TearDown() override
    {
        for (const char *setting : {"TAVORAN_publicIpCityHost", "TAVORAN_publicIpInfoHost", "TAVORAN_publicIpQueryHost",
                                    "TAVORAN_publicIpTimeoutMs"})
            qunsetenv(setting);
    }

    // Runs the lookup and waits for its answer, which must come on the main thread.
    QString lookUp()
    {
        QString address;
        Common::deviceWANIPAdress(&owner, [&](const QString &found) {
            EXPECT_TRUE(dispatch::isMainThread());
            address = found;
        });
        testing_support::waitUntil([&] { return !address.isNull(); }, 15000);
        return address;
    }

    FakeOperator server;
    QObject owner;  // the lookup's context
};

}  // namespace

TEST_F(PublicIpLookupTest, TheCityScriptAnswersFirst)
{
    server.on("GET", "/cityjson",
              FakeReply::raw("var returnCitySN = {\"cip\": \"203.0.113.9\", \"cname\": \"x\"};", "text/html"));
    EXPECT_EQ(lookUp(), QStringLiteral("203.0.113.9"));
    EXPECT_EQ(server.requests("/cityjson").value(0).query.queryItemValue(QStringLiteral("ie")), QStringLiteral("utf-8"));
    EXPECT_TRUE(server.requests("/query/").isEmpty());
}

TEST_F(PublicIpLookupTest, AnUnexpectedScriptFallsThroughToTheQueryServiceWithEscapedQuotes)
{
    server.on("GET", "/cityjson", FakeReply::raw("<html>busy</html>", "text/html"));
    server.on("GET", "/query/", FakeReply::raw("&quot;{&quot;ip&quot;:&quot;198.51.100.4&quot;}&quot;", "text/html"));
    EXPECT_EQ(lookUp(), QStringLiteral("198.51.100.4"));
    EXPECT_EQ(server.requests("/query/").value(0).query.queryItemValue(QStringLiteral("token")).size(), 32);
}

TEST_F(PublicIpLookupTest, EmptyUnparsableOrAddresslessRepliesGiveTheFallback)
{
    const QList<FakeReply> thirdReplies{FakeReply::raw("", "text/html"), FakeReply::raw("{oops", "text/html"),
                                        FakeReply::json(QJsonObject{{"country", "x"}}), FakeReply::drop()};
    for (const FakeReply &reply : thirdReplies) {
        server.clear();
        server.on("GET", "/query/", reply);
        EXPECT_EQ(lookUp(), QStringLiteral("123.123.123.123"));
    }
    server.clear();
    server.on("GET", "/cityjson", FakeReply::raw("var returnCitySN = {broken};", "text/html"));
    EXPECT_EQ(lookUp(), QStringLiteral("123.123.123.123")) << "a taken reply that does not parse ends the lookup";
    EXPECT_TRUE(server.requests("/query/").isEmpty());
}

// The HTTPS service's name is looked up before its request: one that does not
// resolve fails over to the third service with no TLS library loaded.
TEST_F(PublicIpLookupTest, AnHttpsServiceWhoseNameDoesNotResolveLoadsNoTls)
{
    const auto tlsMapped = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("plugins/tls/");
    };
    if (tlsMapped())
        GTEST_SKIP() << "an earlier case in this process loaded TLS";
    qputenv("TAVORAN_publicIpInfoHost", "ip.info.invalid");
    server.on("GET", "/query/", FakeReply::raw("{\"ip\": \"198.51.100.5\"}", "text/html"));
    EXPECT_EQ(lookUp(), QStringLiteral("198.51.100.5"));
    EXPECT_FALSE(tlsMapped());
}

TEST_F(PublicIpLookupTest, AServiceThatNeverAnswersTimesOut)
{
    server.on("GET", "/cityjson", FakeReply::hang());
    server.on("GET", "/query/", FakeReply::drop());
    qputenv("TAVORAN_publicIpTimeoutMs", "300");
    EXPECT_EQ(lookUp(), QStringLiteral("123.123.123.123"));
}

TEST_F(PublicIpLookupTest, ALookupWhoseContextGoesAnswersNobody)
{
    server.on("GET", "/cityjson", FakeReply::hang());
    bool answered = false;
    auto context = std::make_unique<QObject>();
    Common::deviceWANIPAdress(context.get(), [&](const QString &) { answered = true; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return !server.requests("/cityjson").isEmpty(); }));
    context.reset();
    // Ends once every step is handled; one left under way would time out and go on before.
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_FALSE(answered);
    EXPECT_TRUE(server.requests("/query/").isEmpty());
}
