// A program of its own, since a case cannot let its application object go:
// the threads of the chat streams and of the network managers end while the
// application object is still whole. A chat sign-in still in its TLS
// handshake is cut off; a request still under way is dropped. No such thread
// runs on into the application's teardown or the process's exit, where what
// it uses (Qt's own state, the TLS library) is torn down under it.
#include "Common/AppState.h"
#include "Common/GetIPUtil.h"
#include "Common/XMPPManager.h"
#include "platform/core/AppDataFolder.h"
#include "platform/net/NetworkEngineModule.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/fixtures/prosody/StallingTlsServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Threads by the names the system knows them by (at most 15 characters).
const QList<QByteArray> watchedThreads{"chat session", "QNetworkAccessM"};

int watchedThreadsRunning()
{
    int running = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && watchedThreads.contains(name.readAll().trimmed()))
            ++running;
    }
    return running;
}

bool waitFor(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(30'000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

}  // namespace

int main(int argc, char **argv)
{
    StallingTlsServer stalling;
    if (!stalling.listening())
        return 2;
    qputenv("TAVORAN_CHAT_PORT", QByteArray::number(stalling.port()));
    const QTemporaryDir data;
    QCoreApplication app(argc, argv);
    // Post routines run last registered first: this one runs after all of the app's.
    qAddPostRoutine([] {
        // A thread told to end may take a moment to leave the system's list.
        const QDeadlineTimer deadline(20'000);
        while (watchedThreadsRunning() && !deadline.hasExpired())
            QThread::msleep(10);
        if (const int left = watchedThreadsRunning()) {
            std::fprintf(stderr, "%d thread(s) ran on into the application's teardown\n", left);
            std::_Exit(1);
        }
    });
    AppDataFolder::setPath(data.path());
    AppState::shared()->IP = QStringLiteral("127.0.0.1");

    FakeOperator server;
    if (!server.listen())
        return 2;
    server.useAsServer();
    server.on("GET", QStringLiteral("/api/hang"), FakeReply::hang());
    // One over the shared manager, one over a manager of its own; both hang
    // until the application goes.
    const auto finished = std::make_shared<bool>(false);
    for (const bool sendOnce : {false, true}) {
        HttpExchange exchange;
        exchange.url = QUrl(GetIPUtil::getIP() + QStringLiteral("/api/hang"));
        exchange.sendOnce = sendOnce;
        NetworkEngineModule::engine().send(exchange, app, {{}, {}, [finished](HttpTransfer &) { *finished = true; }});
    }
    XMPPManager::sharedManager()->loginWithUserName(QStringLiteral("leaving"), QStringLiteral("pw"),
                                                    QStringLiteral("5"), nullptr, {});
    if (!waitFor([&] { return stalling.handshakeStarted() && server.requests(QStringLiteral("/api/hang")).size() == 2; })) {
        std::fprintf(stderr, "the sign-in never reached the TLS handshake, or the requests never came\n");
        return 2;
    }
    if (watchedThreadsRunning() < 2 || *finished) {
        std::fprintf(stderr, "the threads are not found by their names\n");
        return 2;
    }
    return 0;
}
