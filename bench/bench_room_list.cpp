// Long lists through their screens: the room list asks the fake operator
// (on a thread of its own) for 200,000 rooms, about 6 MB of JSON, and the
// recharge records screen for 100,000 records and the winners sheet for
// 100,000 gifts in one reply each; each fills its table. Then replies as
// long as the reply limit lets them be: a room's odds of its three picker
// pages and its odds sheet's rows (each room then left), the same rows in a
// room grade's sheet and in the sheet's table (each then closed) and a
// room's history of bet cards. Reports the main thread's longest pause while the reply came in (a
// watchdog's), beside the time the same reply takes to parse on the main
// thread, the time from the request to the rows, and the resident memory
// around it; then the longest pause as each screen goes with what it read.
// Prints lines that begin "bench_room_list:".
#include "bench/BenchSupport.h"
#include "betting/PeiLvInfoView.h"
#include "betting/ShuZiImageView.h"
#include "betting/TeShuImageView.h"
#include "chatroom/ChatRoom.h"
#include "chatroom/views/BettingPanel.h"
#include "chatroom/views/ChatRoomViewController.h"
#include "lobby/HouseGradesViewController.h"
#include "lobby/HouseListViewController.h"
#include "platform/net/HttpSession.h"
#include "platform/views/Button.h"
#include "platform/views/Screen.h"
#include "platform/views/TableView.h"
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
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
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

// The most bytes of JSON a reply of the bench may hold: the API reply limit
// less room for the envelope, or 1 MB in a short run.
qint64 replyBudget() { return bench::isShort() ? 1 << 20 : HttpReplyLimit::apiReply - 4096; }

// A JSON array of `element(0)`, `element(1)` ... as long as it fits in
// `bytes`; `count` is the number of elements.
QByteArray arrayWithin(qint64 bytes, const std::function<QByteArray(int)> &element, int &count)
{
    QByteArray array = "[";
    for (count = 0;; ++count) {
        const QByteArray next = element(count);
        if (array.size() + next.size() + 2 > bytes)
            break;
        if (count)
            array += ',';
        array += next;
    }
    return array + ']';
}

QByteArray ruleElement(int i)
{
    const QByteArray n = QByteArray::number(i);
    return R"({"Id":)" + n + R"(,"Name":"r)" + n + R"(","LotteryId":1,"Odds":"2.)" + QByteArray::number(i % 10) +
           R"(","WinNumber":"w)" + n + R"(","Bonus":"0","IsLock":"0","SortId":)" + n + R"(,"PlayId":2})";
}

// The room's start-up bundle whose three picker pages share the reply's
// bytes; `perPage` is the number of rules of each page.
QByteArray totalInfoReply(int &perPage)
{
    const QByteArray rules = arrayWithin(replyBudget() / 3, ruleElement, perPage);
    const QByteArray entry = R"({"OddsList":)" + rules + "}";
    return R"({"flag":1,"usergrade":6,"GetUserAmount":{"flag":1,"result":"1000.00"},"playtypelist":{"flag":1,"result":[)" +
           entry + ',' + entry + ',' + entry + "]}}";
}

// An odds sheet's rows as long as the limit lets them be.
QByteArray ruleInfoReply(int &rows)
{
    const QByteArray array = arrayWithin(
        replyBudget(), [](int i) { return R"({"name":"大小单双)" + QByteArray::number(i) + R"(","Info":"1:2.0"})"; }, rows);
    return R"({"flag":1,"description":"特殊说明","result":)" + array + "}";
}

// A history of bet cards only, as long as the limit lets it be.
QByteArray betCardHistory(int &items)
{
    const QByteArray array = arrayWithin(
        replyBudget(),
        [](int i) {
            return R"({"memberid":")" + QByteArray::number(20000 + i % 50) + R"(","nickname":"会员)" +
                   QByteArray::number(i % 50) + R"(","messagetype":2,"roomid":"12","sendtime":1772337600,"usergrade":)" +
                   QByteArray::number(i % 10) + R"(,"body":"9012)" + QByteArray::number(i) + R"(@大单@100@1@2.0@12"})";
        },
        items);
    return R"({"flag":1,"result":)" + array + "}";
}

QByteArray emptyList() { return R"({"flag":1,"result":[]})"; }

// An odds sheet of `rows` rows and its heading row shown in the window, its table loaded.
bool sheetShown(int rows)
{
    for (PeiLvInfoView *sheet : Window::key()->findChildren<PeiLvInfoView *>())
        if (sheet->isVisible() && sheet->tableView()->numberOfSections() > 0 && sheet->daXiaoArr().size() == rows + 1)
            return true;
    return false;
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
    bench::Application<QApplication> app(argc, argv);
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

    // Prints what a reply of `json` cost: the main thread's longest pause and the time to its rows, beside
    // the time the same reply takes to parse on the main thread.
    const auto report = [](const char *what, const QByteArray &json, double toRows, const bench::Pause &pause) {
        QElapsedTimer clock;
        clock.start();
        const bool parsed = !QJsonDocument::fromJson(json).isNull();
        const double parseMs = clock.nsecsElapsed() / 1e6;
        std::printf("bench_room_list: %s (%.1f MB of JSON): rows after %.0f ms; main thread's longest pause %s, "
                    "the same reply parsed on the main thread %.0f ms%s (ratio %.2f, of its CPU %.2f)\n",
                    what, json.size() / 1e6, toRows, pause.text().c_str(), parseMs, parsed ? "" : " (not JSON)",
                    pause.wallMs / parseMs, pause.cpuMs / parseMs);
    };

    // Runs `close`, which lets `shown` go with what it read, and prints the longest pause until it has gone.
    const auto measureGoing = [](const QString &what, const char *going, QPointer<QObject> shown,
                                 const std::function<void()> &close) {
        bench::Watchdog watchdog;
        close();
        bench::waitMs("bench_room_list", going, [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // no loop runs to delete it
            return shown.isNull();
        });
        bench::runFor(100);
        std::printf("bench_room_list: %s: %s, main thread's longest pause %s\n", qPrintable(what), going,
                    watchdog.longest().text().c_str());
    };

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
        report(what, json, toRows, watchdog.longest());
        std::printf("bench_room_list: %s: resident memory %.0f MB before, %.0f MB after, peak %.0f MB\n", what, before,
                    megabytes("VmRSS"), megabytes("VmHWM"));
        measureGoing(QString::fromUtf8(what), "leaving the list", screen,
                     [&] { navigation->popToRootViewController(false); });
    };

    auto *list = new HouseListViewController;
    list->setLotteryID(3);
    list->setParentID(35);
    measure(qPrintable(QStringLiteral("%1 rooms").arg(roomCount)), list, [list] { return list->myTableView(); },
            (roomCount + 1) / 2, reply);

    auto *records = new RechargeRecordVC;
    measure(qPrintable(QStringLiteral("%1 recharge records").arg(recordCount)), records,
            [records] { return records->recordTable(); }, recordCount, recordsJson);

    auto *winners = new GViewController;
    measure(qPrintable(QStringLiteral("%1 gifts").arg(giftCount)), winners, [winners] { return winners->table; },
            giftCount, giftsJson);

    const auto serve = [&](const char *path, const QByteArray &body) {
        QMetaObject::invokeMethod(server, [=] {
            server->on("GET", QString::fromLatin1(path), FakeReply::raw(body, "application/json"));
        }, Qt::BlockingQueuedConnection);
    };
    // A room asks its limits, its mute state, its odds sheet, its history and its start-up bundle as it
    // loads; its chat finds no server.
    qputenv("TAVORAN_CHAT_PORT", "1");
    serve("/api/room/GetRoomRule", R"({"flag":1,"result":{"minsinglebe":10,"singlebet":5000}})");
    serve("/api/room/GetNoWordUserStatus", R"({"flag":1,"result":{"state":0}})");
    serve("/api/betting/GetRoomRuleInfo", emptyList());
    serve("/Api/Room/GetRoomTop10Chats", emptyList());
    const auto openRoom = [&] {
        auto *room = new ChatRoomViewController;
        room->setTitleStr(QStringLiteral("房间"));
        room->setRoomID(QStringLiteral("12"));
        room->setRoomID2(2);
        room->setLotteryID(1);
        room->setRoom_level(QStringLiteral("1"));
        navigation->pushViewController(room, false);
        return room;
    };
    // Waits for `done`, then lets the turns after it run (the paint) before the pause is read.
    const auto settle = [](const char *what, const std::function<bool()> &done) -> double {
        const double toRows = bench::waitMs("bench_room_list", what, done);
        bench::runFor(200);
        return toRows;
    };

    const auto leaveRoom = [&](const QString &what, ChatRoomViewController *room) {
        measureGoing(what, "leaving the room", room, [&] { navigation->popToRootViewController(false); });
    };

    int perPage = 0;
    const QByteArray totalInfo = totalInfoReply(perPage);
    serve("/api/betting/GetTotalInfo", totalInfo);
    {
        const QString what = QStringLiteral("a room's 3 odds pages of %1 rules").arg(perPage);
        bench::Watchdog watchdog;
        ChatRoomViewController *room = openRoom();
        const double toRows = settle(qPrintable(what), [&] {
            const BettingPanel *panel = room->touZhuPanel;
            return panel && panel->shuZiImgView()->dataArr().size() == perPage &&
                   panel->teShuImgView()->dataArr().size() == perPage;
        });
        report(qPrintable(what), totalInfo, toRows, watchdog.longest());
        leaveRoom(what, room);
    }

    // Its odds sheet, opened from the room once the room holds the rows.
    int sheetRows = 0;
    const QByteArray ruleInfo = ruleInfoReply(sheetRows);
    serve("/api/betting/GetTotalInfo",
          R"({"flag":1,"playtypelist":{"flag":1,"result":[{"OddsList":[{"Id":1,"Name":"大","Odds":2}]},)"
          R"({"OddsList":[{"Id":1,"Name":"1","Odds":2}]},{"OddsList":[{"Id":1,"Name":"红","Odds":2}]}]}})");
    serve("/api/betting/GetRoomRuleInfo", ruleInfo);
    {
        const QString what = QStringLiteral("a room's odds sheet of %1 rows").arg(sheetRows);
        ChatRoomViewController *room = openRoom();
        bench::waitMs("bench_room_list", "the room's odds sheet rows", [&] { return room->room()->isGetPeiLuInfo(); });
        bench::runFor(200);
        bench::Watchdog watchdog;
        QMetaObject::invokeMethod(room->touZhuPanel, [room] { room->touZhuPanel->gotoRecharge(); }, Qt::QueuedConnection);
        const double toRows = settle(qPrintable(what), [&] { return sheetShown(sheetRows); });
        report(qPrintable(what), ruleInfo, toRows, watchdog.longest());
        leaveRoom(what, room);
    }

    // The same rows in the sheet of a room grade, asked by its odds button.
    serve("/Api/Room/GetRoomByParentID", R"({"flag":1,"result":[{"id":33,"title":"初级房","content":"1元起","online_num":12}]})");
    {
        const QString what = QStringLiteral("a grade's odds sheet of %1 rows").arg(sheetRows);
        auto *grades = new HouseGradesViewController;
        grades->setLotteryID(1);
        navigation->pushViewController(grades, false);
        bench::waitMs("bench_room_list", "the room grades", [&] { return grades->dataArr().size() == 1; });
        bench::runFor(200);
        Button *odds = nullptr;
        for (Button *button : grades->view()->findChildren<Button *>())
            if (button->tag() == 10000)
                odds = button;
        bench::Watchdog watchdog;
        QMetaObject::invokeMethod(grades, [grades, odds] { grades->peiLvIfoBtnClick(odds); }, Qt::QueuedConnection);
        const double toRows = settle(qPrintable(what), [&] { return sheetShown(sheetRows); });
        report(qPrintable(what), ruleInfo, toRows, watchdog.longest());
        // Its close button frees the rows.
        PeiLvInfoView *sheet = grades->view()->findChildren<PeiLvInfoView *>().value(0);
        measureGoing(what, "closing the sheet", sheet, [sheet] { sheet->cancelBtnClick(); });
        navigation->popToRootViewController(false);
    }

    // The same rows in the sheet's table mode, which measures each row.
    {
        const QString what = QStringLiteral("an odds table of %1 rows").arg(sheetRows);
        const QJsonArray rows = QJsonDocument::fromJson(ruleInfo).object().value(QStringLiteral("result")).toArray();
        bench::Watchdog watchdog;
        auto *sheet = new PeiLvInfoView(Screen::bounds(), rows, QString(), true);
        sheet->show();
        const double toRows = settle(qPrintable(what), [&] { return sheet->tableView()->numberOfRows(0) == sheetRows + 1; });
        report(qPrintable(what), ruleInfo, toRows, watchdog.longest());
        measureGoing(what, "closing the sheet", sheet, [sheet] { sheet->cancelBtnClick(); });
    }

    // A history of bet cards only: the list keeps the newest, and no text before them gives the grade.
    int historyItems = 0;
    const QByteArray history = betCardHistory(historyItems);
    serve("/api/betting/GetRoomRuleInfo", emptyList());
    serve("/Api/Room/GetRoomTop10Chats", history);
    {
        const QString what = QStringLiteral("a room's history of %1 bet cards").arg(historyItems);
        bench::Watchdog watchdog;
        ChatRoomViewController *room = openRoom();
        const double toRows = settle(qPrintable(what), [&] {
            return room->room()->list().count() == std::min<qsizetype>(historyItems, RoomMessageList::capacity);
        });
        report(qPrintable(what), history, toRows, watchdog.longest());
        navigation->popToRootViewController(false);
        bench::runFor(200);
    }

    Window::key()->setRootViewController(nullptr);
    QMetaObject::invokeMethod(server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    return 0;
}
