#include "platform/outside/CustomerServiceClient.h"

#include "tests/platform/outside/CustomerServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

using testing_support::waitUntil;

namespace {

// An HTTP server on loopback that answers each request with `total` bytes,
// written only as fast as the client takes them, and counts those taken.
class StreamingServer {
public:
    explicit StreamingServer(qint64 total) : m_total(total)
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/big.bin").arg(m_server.serverPort()); }
    qint64 written() const { return m_written; }
    // The client has gone, having taken all or having hung up.
    bool clientLeft() const { return m_left; }

private:
    static constexpr qint64 chunk = 64 << 10;

    void serve(QTcpSocket *socket)
    {
        auto header = std::make_shared<QByteArray>();
        auto sent = std::make_shared<qint64>(0);
        const auto feed = [this, socket, sent] {
            while (socket->bytesToWrite() < 4 * chunk && *sent < m_total) {
                const qint64 size = qMin(chunk, m_total - *sent);
                socket->write(QByteArray(size, 'x'));
                *sent += size;
            }
        };
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, header, feed, this] {
            if (header->contains("\r\n\r\n"))
                return;
            *header += socket->readAll();
            if (!header->contains("\r\n\r\n"))
                return;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                          QByteArray::number(m_total) + "\r\nConnection: close\r\n\r\n");
            feed();
        });
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, feed](qint64 bytes) {
            m_written += bytes;
            feed();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            m_left = true;
            socket->deleteLater();
        });
    }

    const qint64 m_total;
    QTcpServer m_server;
    qint64 m_written = 0;
    bool m_left = false;
};

using CustomerServiceDownloadTest = CustomerServiceFixture;

}  // namespace

// A file from the desk far above the client's bound is cut off near the
// bound: the rest is never fetched, and the download fails.
TEST_F(CustomerServiceDownloadTest, AFileAboveTheBoundStopsComingNearTheBound)
{
    constexpr qint64 bound = 1 << 20;
    constexpr qint64 total = qint64(128) << 20;
    StreamingServer big(total);
    CustomerServiceRecorder recorder;
    CustomerServiceClient::Options bounded = options();
    bounded.maxDownloadBytes = bound;
    auto client = started(&recorder, bounded);
    const QString user = loggedIn(*client);
    ASSERT_TRUE(desk().write(QJsonObject{{"to", user}, {"kind", 6}, {"id", "big-file"}, {"url", big.url()}}));
    ASSERT_TRUE(waitUntil([&] { return !recorder.received.isEmpty(); }));

    QString error;
    bool done = false;
    client->downloadAttachment(recorder.received.last(), nullptr, [&](const CustomerServiceClient::Message &, const QString &failure) {
        error = failure;
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done && big.clientLeft(); }));
    EXPECT_TRUE(error.contains(QStringLiteral("larger than"))) << qPrintable(error);
    // The bound, what the network layer had read ahead of it and what the
    // sockets held when the client hung up, and no more.
    EXPECT_LT(big.written(), total / 4) << big.written();
}
