#include "tests/fixtures/FakeOperator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

using testing_support::waitUntil;

namespace {

// Reads whole replies (headers + Content-Length body) off a raw connection.
class RawClient {
public:
    explicit RawClient(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(socket.waitForConnected(2000));
    }
    void send(const QByteArray &bytes) { socket.write(bytes); }
    QList<QByteArray> replies(int count)
    {
        waitUntil([&] {
            buffer += socket.readAll();
            return split().size() >= count;
        });
        return split();
    }
    QTcpSocket socket;

private:
    QList<QByteArray> split() const
    {
        QList<QByteArray> found;
        qsizetype at = 0;
        while (true) {
            const qsizetype end = buffer.indexOf("\r\n\r\n", at);
            if (end < 0)
                return found;
            const qsizetype lengthAt = buffer.indexOf("Content-Length: ", at);
            const qsizetype length = buffer.mid(lengthAt + 16, buffer.indexOf("\r\n", lengthAt) - lengthAt - 16).toLongLong();
            if (buffer.size() < end + 4 + length)
                return found;
            found.append(buffer.mid(at, end + 4 + length - at));
            at = end + 4 + length;
        }
    }
    QByteArray buffer;
};

QByteArray bodyOf(const QByteArray &reply) { return reply.mid(reply.indexOf("\r\n\r\n") + 4); }

class FakeOperatorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.listen()); }
    FakeOperator server;
};

TEST_F(FakeOperatorTest, PipelinedRequestsOnOneConnectionAreAnsweredInOrder)
{
    server.on("GET", "/slow", FakeReply::raw("first", "text/plain").delayed(150));
    server.on("POST", "/fast", [](const RecordedRequest &request) {
        return FakeReply::raw("got " + request.body, "text/plain");
    });
    RawClient client(server.apiPort());
    client.send("GET /slow?a=%E5%8C%97 HTTP/1.1\r\nHost: x\r\nX-Token: T\r\n\r\n"
                "POST /fast HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello"
                "GET /nowhere HTTP/1.1\r\nHost: x\r\n\r\n");
    const QList<QByteArray> replies = client.replies(3);
    ASSERT_EQ(replies.size(), 3);
    EXPECT_EQ(bodyOf(replies[0]), "first");
    EXPECT_EQ(bodyOf(replies[1]), "got hello");
    EXPECT_TRUE(replies[2].startsWith("HTTP/1.1 404"));
    EXPECT_EQ(QJsonDocument::fromJson(bodyOf(replies[2])).object(),
              QJsonObject({{"flag", 0}, {"msg", "not found"}}));

    const QList<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].query.queryItemValue("a", QUrl::FullyDecoded), QStringLiteral("北"));
    EXPECT_EQ(requests[0].headers.value("x-token"), "T");
    EXPECT_EQ(requests[1].body, "hello");
    EXPECT_EQ(requests[2].path, "/nowhere");
    EXPECT_EQ(client.socket.state(), QAbstractSocket::ConnectedState);
}

TEST_F(FakeOperatorTest, ConnectionsAreServedSideBySideOnBothPorts)
{
    server.on("GET", "/hang", FakeReply::hang());
    server.serveFile("/img/a.png", "PNGDATA", "image/png");
    RawClient hanging(server.apiPort());
    hanging.send("GET /hang HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(server.waitForRequests("/hang", 1));

    RawClient image(server.imagePort());
    image.send("GET /img/a.png HTTP/1.1\r\n\r\n");
    const QList<QByteArray> replies = image.replies(1);
    ASSERT_EQ(replies.size(), 1);
    EXPECT_TRUE(replies[0].contains("Content-Type: image/png"));
    EXPECT_EQ(bodyOf(replies[0]), "PNGDATA");
    EXPECT_EQ(server.requests("/img/a.png").value(0).port, server.imagePort());
    EXPECT_EQ(server.requests("/hang").value(0).port, server.apiPort());

    server.clear();
    EXPECT_TRUE(server.requests().isEmpty());
    image.send("GET /img/a.png HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(image.replies(2).value(1).startsWith("HTTP/1.1 404"));
}

TEST_F(FakeOperatorTest, UseAsServerPointsTheEnvironmentAtIt)
{
    server.useAsServer();
    EXPECT_EQ(qEnvironmentVariable("TAVORAN_HOST_LIST"), "127.0.0.1");
    EXPECT_EQ(qEnvironmentVariable("TAVORAN_API_PORT").toUShort(), server.apiPort());
    EXPECT_EQ(qEnvironmentVariable("TAVORAN_IMAGE_PORT").toUShort(), server.imagePort());
}

}  // namespace
