// The client service chat over a store of 10,000 messages, against prosody
// and its service desk: how long from the push until the newest message's
// row is laid out, how long each older page takes from the pull until it is
// merged (and whether the rows on screen moved), how long an agent's message
// takes from the desk to its row, and the time per frame while 1,000 rows
// scroll, over all frames and over those that show picture rows (every tenth
// message is a 4000 x 3000 photo). Prints lines that begin "service chat:".
#include "bench/BenchSupport.h"
#include "customer_service/HDMessageViewController.h"
#include "platform/chat/SqliteDatabase.h"
#include "platform/core/AppDataFolder.h"
#include "platform/core/Keychain.h"
#include "platform/views/NavigationController.h"
#include "platform/views/TableView.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "tests/fixtures/desk/ServiceDesk.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const int storedCount = bench::size(10000, 500);
const int olderPages = bench::size(150, 5);
const int arrivals = bench::size(40, 3);
constexpr int pictureEvery = 10;
const QString &service = ServiceDesk::serviceAccount;

// Runs the event loop until `done`; the milliseconds it took.
double waitMs(const char *what, const std::function<bool()> &done) { return bench::waitMs("service chat", what, done); }

double percentile(std::vector<double> values, int percent)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, values.size() * percent / 100)];
}

// The row of the message whose text is `text`, or -1.
int rowOf(HDMessageViewController &chat, const QString &text)
{
    const QList<MessageRow> &rows = chat.dataArray();
    for (int row = int(rows.size()) - 1; row >= 0; --row) {
        const auto *model = std::get_if<MessageModelPtr>(&rows.at(row));
        if (model && (*model)->message.body.text == text)
            return row;
    }
    return -1;
}

// The message's row is in the table.
bool rowInTable(HDMessageViewController &chat, const QString &text)
{
    const int row = rowOf(chat, text);
    return row >= 0 && chat.tableView()->numberOfRows(0) == chat.dataArray().size();
}

// The message's row is laid out on screen.
bool rowShown(HDMessageViewController &chat, const QString &text)
{
    const int row = rowOf(chat, text);
    return row >= 0 && chat.tableView()->cellForRow({0, row}) != nullptr;
}

// A photo as a phone takes it: 4000 x 3000, kept as a JPEG.
QString keptPhoto(const QTemporaryDir &folder)
{
    QImage photo(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, 4000, 3000);
    sky.setColorAt(0, QColor(40, 120, 200));
    sky.setColorAt(1, QColor(230, 180, 90));
    painter.fillRect(photo.rect(), sky);
    for (int i = 0; i < 400; ++i)
        painter.fillRect((i * 7919) % 3900, (i * 104729) % 2900, 100, 100, QColor::fromHsv(i % 360, 160, 200));
    painter.end();
    const QString path = folder.filePath(QStringLiteral("photo.jpg"));
    photo.save(path, "JPEG", 90);
    return path;
}

// A picture message's row is among the rows on screen.
bool showsPicture(HDMessageViewController &chat)
{
    for (const IndexPath &row : chat.tableView()->indexPathsForVisibleRows()) {
        const auto *model = std::get_if<MessageModelPtr>(&chat.dataArray().at(row.row));
        if (model && (*model)->message.body.kind == CustomerServiceClient::Message::Image)
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bench::Application<QApplication> app(argc, argv);
    QTemporaryDir data;
    AppDataFolder::setPath(data.path());
    Keychain::setService(QStringLiteral("Tavoran-bench-%1").arg(QCoreApplication::applicationPid()));
    ProsodyFixture server(QStringLiteral("10.0.0.8"));
    if (!server.isRunning()) {
        std::fprintf(stderr, "service chat: no chat server\n%s\n", qPrintable(server.log()));
        return 1;
    }
    const ServiceDesk desk(server.adminPort());
    desk.setWelcome(QStringLiteral(""));
    qputenv("TAVORAN_customerServiceApiBase", QStringLiteral("http://127.0.0.1:%1").arg(server.adminPort()).toUtf8());
    CustomerServiceClient &client = CustomerServiceClient::shared();
    client.initializeSDK(ServiceDesk::clientOptions(server));
    const QString visitor = QStringLiteral("bench%1").arg(QCoreApplication::applicationPid());
    client.registerUser(visitor, QStringLiteral("pw"));
    if (!client.login(visitor, QStringLiteral("pw")).isNull()) {
        std::fprintf(stderr, "service chat: no log-in\n");
        return 1;
    }
    // The client opens its store, and makes its tables, when first read.
    client.loadMessages(service, {}, 1);
    {
        // Filled in one statement: ten thousand single adds would take seconds.
        // Every tenth a received photo, downloaded, whose thumbnail is the photo itself as the desk sends it.
        const QString photo = keptPhoto(data);
        SqliteDatabase db(AppDataFolder::file(QStringLiteral("customer-service.sqlite")));
        const bool filled = db.run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                              "INSERT INTO message (owner, id, conversation, sender, recipient, direction, timestamp, "
                              "status, kind, body, ext) SELECT ?, 'm' || i, ?, ?, ?, 1, "
                              "1700000000000 + i * 45000, 2, CASE WHEN i % %2 = 0 THEN 2 ELSE 1 END, "
                              "CASE WHEN i % %2 = 0 THEN json_object('text', 'photo.jpg', 'localPath', ?5, "
                              "'downloadStatus', 1, 'thumbnailLocalPath', ?5, 'thumbnailDownloadStatus', 1) "
                              "ELSE json_object('text', '第' || i || '条：请提供订单号，我们马上为您查询。') END, '{}' FROM n")
                   .arg(storedCount - 1)
                   .arg(pictureEvery),
               {visitor, service, service, visitor, photo});
        if (!filled || client.loadMessages(service, {}, 1).isEmpty()) {
            std::fprintf(stderr, "service chat: the store was not filled\n");
            return 1;
        }
    }

    auto *navigation = new NavigationController(new ViewController);
    Window::key()->setRootViewController(navigation);
    Window::key()->makeKeyAndVisible();
    bench::runFor(1000);

    auto *chat = new HDMessageViewController(service);
    QElapsedTimer opening;
    opening.start();
    navigation->pushViewController(chat, false);
    const QString newest = QStringLiteral("第%1条：请提供订单号，我们马上为您查询。").arg(storedCount - 1);
    waitMs("the newest row", [&] { return rowShown(*chat, newest); });
    std::printf("service chat: first page %.1f ms\n", opening.nsecsElapsed() / 1e6);

    TableView *table = chat->tableView();
    std::vector<double> pages;
    qreal moved = 0;
    for (int i = 0; i < olderPages; ++i) {
        const qsizetype before = chat->messsagesSource().size();
        const QList<IndexPath> visible = table->indexPathsForVisibleRows();
        const MessageRow watched = chat->dataArray().at(visible.last().row);
        const qreal shownAt = table->rectForRow(visible.last()).top() - table->contentOffset().y();
        QElapsedTimer page;
        page.start();
        chat->tableViewDidTriggerHeaderRefresh();
        waitMs("an older page", [&] { return chat->messsagesSource().size() > before; });
        pages.push_back(page.nsecsElapsed() / 1e6);
        const int row = int(chat->dataArray().indexOf(watched));
        moved = std::max(moved, qAbs(table->rectForRow({0, row}).top() - table->contentOffset().y() - shownAt));
    }
    std::printf("service chat: older page %.1f ms (p99 from pull to merge; median %.1f ms; over %d pages up to "
                "%lld messages; rows on screen moved at most %.1f points)\n",
                percentile(pages, 99), percentile(pages, 50), olderPages,
                qlonglong(chat->messsagesSource().size()), moved);

    // When the client's callback came, to tell the client's share from the screen's.
    struct Callback : CustomerServiceClient::ChatManagerDelegate {
        QElapsedTimer *clock = nullptr;
        double at = 0;
        void messagesDidReceive(const QList<CustomerServiceClient::Message> &) override { at = clock->nsecsElapsed() / 1e6; }
    } callback;
    client.addChatManagerDelegate(&callback);
    std::vector<double> arrived, toCallback, onScreen;
    for (int i = 0; i < arrivals; ++i) {
        const QString text = QStringLiteral("客服回复 %1").arg(i);
        QElapsedTimer arrival;
        arrival.start();
        callback.clock = &arrival;
        desk.write({{"to", visitor}, {"kind", 1}, {"body", text}});
        waitMs("an arrival in the table", [&] { return rowInTable(*chat, text); });
        arrived.push_back(arrival.nsecsElapsed() / 1e6);
        toCallback.push_back(callback.at);
        waitMs("an arrival shown", [&] { return rowShown(*chat, text); });
        onScreen.push_back(arrival.nsecsElapsed() / 1e6);
    }
    client.removeChatManagerDelegate(&callback);
    std::printf("service chat: arrival %.1f ms (p95 from the desk's write to its row in the table; median %.1f ms, "
                "of which %.1f ms until the client's callback; laid out on screen by the end of the scroll to it, "
                "median %.1f ms)\n",
                percentile(arrived, 95), percentile(arrived, 50), percentile(toCallback, 50), percentile(onScreen, 50));

    std::vector<double> frames, pictureFrames;
    table->setContentOffset(table->maximumContentOffset());
    int rowsPassed = 0;
    for (qreal y = table->contentOffset().y(); y > 0 && rowsPassed < 1000; y -= 40) {
        QElapsedTimer frame;
        frame.start();
        const int top = table->indexPathsForVisibleRows().value(0).row;
        table->setContentOffset(QPointF(0, y));
        Window::key()->repaint();
        frames.push_back(frame.nsecsElapsed() / 1e6);
        if (showsPicture(*chat))
            pictureFrames.push_back(frames.back());
        rowsPassed += top - table->indexPathsForVisibleRows().value(0).row;
        // What a worker finished meanwhile reaches the rows between frames, as on screen.
        QCoreApplication::processEvents();
    }
    std::printf("service chat: scroll frame p99 %.1f ms, max %.1f ms over %zu frames and %d rows; "
                "over the %zu frames with picture rows p99 %.1f ms, max %.1f ms\n",
                percentile(frames, 99), percentile(frames, 100), frames.size(), rowsPassed, pictureFrames.size(),
                percentile(pictureFrames, 99), percentile(pictureFrames, 100));
    std::fflush(stdout);
    return 0;
}
