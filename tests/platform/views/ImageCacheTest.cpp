/*
 * Loads pictures over HTTP from a small server in the same process and checks what the shared
 * image cache and the image views make of them. The server counts requests per path, which shows
 * whether a picture came from the cache or the network. The cache outlives a test, so each test
 * first clears its memory. Downloads finish in the event loop, so tests wait for the callbacks or
 * for the pending count to reach 0.
 */
#include "platform/core/AppCachesFolder.h"
#include "platform/views/ImageCache.h"
#include "platform/views/ImageView.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Serves "/picture.png" (a 3 x 2 PNG), "/garbage.png" (not a picture) and
// 404 for anything else, on a loopback port; counts the requests per path.
class PictureServer : public QObject {
public:
    PictureServer()
    {
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        QBuffer buffer(&m_png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting connections, so all of them
            // are taken.
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
        // Given no port, listen() takes a free one, which url() then reads back.
        m_server.listen(QHostAddress::LocalHost);
    }

    QUrl url(const char *path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QLatin1String(path)));
    }

    QHash<QByteArray, int> requests;

private:
    void answer(QTcpSocket *socket)
    {
        // A request may arrive in pieces, so the bytes are gathered per socket until the blank
        // line that ends the headers.
        QByteArray &pending = m_buffers[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        // The first line reads like "GET /picture.png HTTP/1.1", so the second word is the path.
        const QByteArray path = pending.split(' ').value(1);
        pending.clear();
        ++requests[path];
        QByteArray status = "200 OK", body;
        if (path == "/picture.png")
            body = m_png;
        else if (path == "/garbage.png")
            body = "not a picture";
        else
            status = "404 Not Found";
        socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size())
                      + "\r\nConnection: close\r\n\r\n" + body);
        // Closes only after the bytes still waiting have been written.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_png;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

}  // namespace

TEST(ImageCacheTest, RequestsForOneUrlAreCoalescedAndKept)
{
    PictureServer server;
    ImageCache &cache = ImageCache::shared();
    cache.clearMemory();
    QObject context;
    std::vector<QSize> sizes;
    // The event loop does not run between these calls, so all three loads are open together and
    // have to share one download.
    for (int i = 0; i < 3; ++i)
        cache.load(server.url("/picture.png"), &context, [&](const QImage &image) { sizes.push_back(image.size()); });
    EXPECT_EQ(cache.pendingCount(), 1);
    ASSERT_TRUE(testing_support::waitUntil([&] { return sizes.size() == 3; }));
    EXPECT_EQ(sizes, std::vector<QSize>(3, QSize(3, 2)));
    EXPECT_EQ(server.requests.value("/picture.png"), 1);

    // Kept: answered at once, no new request.
    cache.load(server.url("/picture.png"), &context, [&](const QImage &image) { sizes.push_back(image.size()); });
    // Checked without waiting: a kept picture is handed over inside load() itself.
    EXPECT_EQ(sizes.size(), 4u);
    EXPECT_EQ(server.requests.value("/picture.png"), 1);
}

TEST(ImageCacheTest, FailuresAreNotKeptAndLeaveThePlaceholder)
{
    PictureServer server;
    ImageCache::shared().clearMemory();
    QImage placeholder(5, 5, QImage::Format_RGB32);
    placeholder.fill(Qt::gray);
    for (const char *path : {"/missing.png", "/garbage.png"}) {
        SCOPED_TRACE(path);
        ImageView view;
        view.setImageUrl(server.url(path), placeholder);
        // A failed load changes nothing in the view, so the end of the pending work is the only
        // thing to wait for.
        ASSERT_TRUE(testing_support::waitUntil([&] { return ImageCache::shared().pendingCount() == 0; }));
        EXPECT_EQ(view.image(), placeholder);
        EXPECT_TRUE(ImageCache::shared().cached(server.url(path)).isNull());
    }

    // A later picture wins over a download still under way; a finished one shows.
    ImageView view;
    view.setImageUrl(server.url("/picture.png"), placeholder);
    // The first download still ends well and is kept, though this view no longer wants it. That is
    // why the later setImageUrl shows the picture with no wait.
    view.setImageUrl(server.url("/missing.png"), placeholder);
    ASSERT_TRUE(testing_support::waitUntil([&] { return ImageCache::shared().pendingCount() == 0; }));
    EXPECT_EQ(view.image(), placeholder);
    view.setImageUrl(server.url("/picture.png"), placeholder);
    EXPECT_EQ(view.image().size(), QSize(3, 2));

    // The completion of a destroyed context is not run.
    bool called = false;
    ImageCache::shared().clearMemory();
    // The disk has to be emptied as well as the memory, so that the load is still under way when
    // its context goes.
    for (const AppCachesFolder::Entry &entry : AppCachesFolder::entries())
        AppCachesFolder::remove(entry.name);
    {
        QObject context;
        ImageCache::shared().load(server.url("/picture.png"), &context, [&](const QImage &) { called = true; });
    }
    ASSERT_TRUE(testing_support::waitUntil([&] { return ImageCache::shared().pendingCount() == 0; }));
    EXPECT_FALSE(called);
}
