// A long room list through its screen: the room list asks the fake operator
// (on a thread of its own) for 200,000 rooms, about 6 MB of JSON, and fills
// its table. Reports the longest time the main thread was held while the
// reply came in (the longest gap between the ticks of a 1 ms timer), the
// time from the request to the rows, and the resident memory around it.
// Prints lines that begin "bench_room_list:".
#include "bench/BenchSupport.h"
#include "lobby/HouseListViewController.h"
#include "platform/core/AppDataFolder.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "tests/fixtures/FakeOperator.h"
#include "ui/Mytable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

const int roomCount = bench::size(200000, 20000);

QByteArray roomsReply()
{
    QByteArray body = R"({"flag":1,"msg":"","result":[)";
    for (int i = 0; i < roomCount; ++i) {
        if (i)
            body += ',';
        body += R"({"id":)" + QByteArray::number(i) + R"(,"title":"房)" + QByteArray::number(i) + R"("})";
    }
    return body + "]}";
}

// Resident memory of this process, in MB: "VmRSS" now, "VmHWM" the peak.
double megabytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("tavoran.net.http.info=false"));
    QTemporaryDir data;
    AppDataFolder::setPath(data.path());

    QThread serverThread;
    serverThread.start();
    auto *server = new FakeOperator;
    server->moveToThread(&serverThread);
    const QByteArray reply = roomsReply();
    bool listening = false;
    QMetaObject::invokeMethod(server, [&] {
        server->on("GET", "/Api/Room/GetRoomByParentID", FakeReply::raw(reply, "application/json"));
        listening = server->listen();
        server->useAsServer();
    }, Qt::BlockingQueuedConnection);
    if (!listening) {
        std::fprintf(stderr, "bench_room_list: the fake operator did not start\n");
        return 1;
    }

    auto *navigation = new NavigationController(new ViewController);
    Window::key()->setRootViewController(navigation);
    Window::key()->makeKeyAndVisible();
    bench::runFor(300);

    const double before = megabytes("VmRSS");
    qint64 longestGapNs = 0;
    QElapsedTimer sinceTick;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestGapNs = std::max(longestGapNs, sinceTick.nsecsElapsed());
        sinceTick.start();
    });
    ticks.start(1);
    sinceTick.start();

    auto *list = new HouseListViewController;
    list->setLotteryID(3);
    list->setParentID(35);
    QElapsedTimer clock;
    clock.start();
    navigation->pushViewController(list, false);
    bench::waitMs("bench_room_list", "the rooms", [&] { return list->myTableView()->numberOfRows(0) == (roomCount + 1) / 2; });
    const double toRows = clock.nsecsElapsed() / 1e6;
    ticks.stop();

    std::printf("bench_room_list: %d rooms (%.1f MB of JSON): rows after %.0f ms; main thread held at most %.0f ms\n",
                roomCount, reply.size() / 1e6, toRows, longestGapNs / 1e6);
    std::printf("bench_room_list: resident memory %.0f MB before, %.0f MB after, peak %.0f MB\n", before,
                megabytes("VmRSS"), megabytes("VmHWM"));

    Window::key()->setRootViewController(nullptr);
    QMetaObject::invokeMethod(server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    return 0;
}
