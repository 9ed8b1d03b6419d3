// Sequential HTTP requests: GETs through HttpSession, each sent once the one
// before has been answered, against the fake operator on a thread of its own.
// Prints lines that begin "http:".
#include "bench/BenchSupport.h"
#include "platform/net/HttpSession.h"
#include "tests/fixtures/FakeOperator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int requestsPerRound = bench::size(500, 50);
const int rounds = bench::size(5, 1);

// Sends `count` GETs one after another; false when one fails.
bool sendSequentially(const QString &url, int count)
{
    QObject context;
    for (int i = 0; i < count; ++i) {
        // Each request gets its own loop and flag, and both handlers hold them by reference. The
        // exec below keeps this turn of the for loop alive until one handler has quit it, which is
        // also what keeps a second request from starting early.
        QEventLoop loop;
        bool answered = false;
        HttpSession::get(
            url, {{"memberid", i}}, {}, &context,
            [&](const QJsonValue &) {
                // Success alone sets the flag. A failure just quits the loop, so a flag still
                // false after exec means the request failed and the run stops there.
                answered = true;
                loop.quit();
            },
            [&](const HttpFailure &) { loop.quit(); });
        loop.exec();
        if (!answered)
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    bench::Application<QCoreApplication> app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("tavoran.net.http.info=false"));
    QThread serverThread;
    serverThread.start();
    // Made without a parent, because Qt refuses to move an object that has one to another thread.
    // It is therefore deleted by hand at the end.
    auto *server = new FakeOperator;
    server->moveToThread(&serverThread);
    bool listening = false;
    // The blocking call runs on the server's thread and returns when the work is done, so the
    // captured references stay valid and `listening` is settled before it is read.
    QMetaObject::invokeMethod(server, [&] {
        server->on("GET", "/api/user/getconfig", FakeReply::json(QJsonObject{{"flag", 1}, {"msg", "ok"}}));
        listening = server->listen();
    }, Qt::BlockingQueuedConnection);
    if (!listening) {
        std::printf("http: the fake operator did not start\n");
        return 1;
    }
    const QString url = QStringLiteral("http://127.0.0.1:%1/api/user/getconfig").arg(server->apiPort());

    int status = 0;
    // These 50 requests run before any timer starts, so first-time costs stay out of the figures.
    // A failure sets the status, which skips the rounds and the report but still takes the server
    // down.
    if (!sendSequentially(url, 50)) {  // warm-up
        std::printf("http: a request failed\n");
        status = 1;
    }
    std::vector<double> perSecond;
    for (int round = 0; round < rounds && status == 0; ++round) {
        QElapsedTimer timer;
        timer.start();
        if (!sendSequentially(url, requestsPerRound)) {
            std::printf("http: a request failed\n");
            status = 1;
        }
        // Nanoseconds to a rate: 500 requests in 250,000,000 ns give 500 * 1e9 / 250,000,000 =
        // 2000 a second. A failed round adds a value too, but its status keeps the report from
        // being printed.
        perSecond.push_back(requestsPerRound * 1e9 / double(timer.nsecsElapsed()));
    }
    if (status == 0) {
        // Sorting serves all three figures: the middle is the median (index 2 of 5 rounds, index 0
        // of 1), and the ends are the slowest and fastest rounds.
        std::sort(perSecond.begin(), perSecond.end());
        std::printf("http: %.0f sequential requests/s (median of %d rounds of %d; %.0f to %.0f)\n",
                    perSecond[perSecond.size() / 2], rounds, requestsPerRound, perSecond.front(), perSecond.back());
    }

    // The server is deleted on the thread it lives on, and before quit: with that thread's loop
    // ended, nothing would run the posted call and this one would block forever.
    QMetaObject::invokeMethod(server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    return status;
}
