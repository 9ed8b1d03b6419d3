// Long lists through their screens: the room list asks the fake operator
// (on a thread of its own) for 200,000 rooms, about 6 MB of JSON, and the
// recharge records screen for 100,000 records and the winners sheet for
// 100,000 gifts in one reply each; each fills its table. Reports the main thread's longest pause while the reply came in (a
// watchdog's), beside the time the same reply takes to parse on the main
// thread, the time from the request to the rows, and the resident memory
// around it. Prints lines that begin "bench_room_list:".
#include "bench/BenchSupport.h"
#include "lobby/HouseListViewController.h"
#include "platform/core/AppDataFolder.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "prizes/GViewController.h"
#include "tests/fixtures/FakeOperator.h"
#include "ui/Mytable.h"
#include "wallet/RechargeRecordVC.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const int roomCount = bench::size(200000, 20000);
const int recordCount = bench::size(100000, 10000);
const int giftCount = bench::size(100000, 10000);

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

// Offline transfers, bank and wallet ones in turn.
QByteArray recordsReply()
{
    QByteArray body = R"({"flag":1,"msg":"","pages":1,"result":[)";
    for (int i = 0; i < recordCount; ++i) {
        if (i)
            body += ',';
        body += R"({"id":)" + QByteArray::number(i) + R"(,"payment_id":)" + QByteArray::number(1 + i % 2) +
                R"(,"amount":)" + QByteArray::number(100 + i) + R"(,"status":1,"real_name":"张三"})";
    }
    return body + "]}";
}

// Gifts drawn by members, as the winners sheet lists them.
QByteArray giftsReply()
{
    QByteArray body = R"({"flag":1,"msg":"","results":[)";
    for (int i = 0; i < giftCount; ++i) {
        if (i)
            body += ',';
        body += R"({"giftid":"g)" + QByteArray::number(i) + R"(","user_name":"m)" + QByteArray::number(i) +
                R"(","money":")" + QByteArray::number(1 + i % 100) + R"(.5","level":)" + QByteArray::number(1 + i % 5) +
                "}";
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
    const QByteArray recordsJson = recordsReply();
    const QByteArray giftsJson = giftsReply();
    bool listening = false;
    QMetaObject::invokeMethod(server, [&] {
        server->on("GET", "/Api/Room/GetRoomByParentID", FakeReply::raw(reply, "application/json"));
        server->on("GET", "/api/user/GetTransRecordList", FakeReply::raw(recordsJson, "application/json"));
        server->on("GET", "/api/User/GetPulledGifts", FakeReply::raw(giftsJson, "application/json"));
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

    // Pushes `screen`, waits for `rows` rows of `table`, and prints what it took.
    const auto measure = [&](const char *what, ViewController *screen, const std::function<TableView *()> &table,
                             int rows, const QByteArray &json) {
        const double before = megabytes("VmRSS");
        bench::Watchdog watchdog;
        QElapsedTimer clock;
        clock.start();
        navigation->pushViewController(screen, false);
        bench::waitMs("bench_room_list", what, [&] { return table() && table()->numberOfRows(0) == rows; });
        const double toRows = clock.nsecsElapsed() / 1e6;
        const double pause = watchdog.longestMs();
        clock.restart();
        const bool parsed = !QJsonDocument::fromJson(json).isNull();
        const double parseMs = clock.nsecsElapsed() / 1e6;
        std::printf("bench_room_list: %s (%.1f MB of JSON): rows after %.0f ms; main thread's longest pause %.0f ms, "
                    "the same reply parsed on the main thread %.0f ms%s (ratio %.2f)\n",
                    what, json.size() / 1e6, toRows, pause, parseMs, parsed ? "" : " (not JSON)", pause / parseMs);
        std::printf("bench_room_list: %s: resident memory %.0f MB before, %.0f MB after, peak %.0f MB\n", what, before,
                    megabytes("VmRSS"), megabytes("VmHWM"));
    };

    auto *list = new HouseListViewController;
    list->setLotteryID(3);
    list->setParentID(35);
    measure(qPrintable(QStringLiteral("%1 rooms").arg(roomCount)), list, [list] { return list->myTableView(); },
            (roomCount + 1) / 2, reply);
    navigation->popToRootViewController(false);

    auto *records = new RechargeRecordVC;
    measure(qPrintable(QStringLiteral("%1 recharge records").arg(recordCount)), records,
            [records] { return records->recordTable(); }, recordCount, recordsJson);
    navigation->popToRootViewController(false);

    auto *winners = new GViewController;
    measure(qPrintable(QStringLiteral("%1 gifts").arg(giftCount)), winners, [winners] { return winners->table; },
            giftCount, giftsJson);

    Window::key()->setRootViewController(nullptr);
    QMetaObject::invokeMethod(server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    return 0;
}
