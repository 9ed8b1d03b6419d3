// Room ingest: 10,000 chat messages (bet cards and texts, mixed) into an open
// room through the client's real path: the stream parser, the message model,
// the room's dispatch and its list. A loopback server of the benchmark's own
// plays the chat server and writes pre-built stanzas as fast as the client
// reads them; the same run goes through prosody as a second figure.
// Prints lines that begin "room ingest:".
#include "Common/AppState.h"
#include "bench/BenchSupport.h"
#include "Common/UserManager.h"
#include "chatroom/ChatRoom.h"
#include "Common/XMPPManager.h"
#include "platform/chat/XmppStream.h"
#include "platform/core/AppDataFolder.h"
#include "platform/core/Keychain.h"
#include "tests/fixtures/prosody/LoopbackChatServer.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int messageCount() { return bench::size(10000, 1000); }
const QString roomID = QStringLiteral("12");

QByteArray stanza(int i)
{
    const bool card = i % 2 == 0;
    const QByteArray body = card ? QByteArray("9012") + QByteArray::number(i) + "@大单@100@1@2.0@12"
                                 : QByteArray("第") + QByteArray::number(i) + "条消息，大家好[笑1]";
    return "<message type='groupchat' to='bench@127.0.0.1/12' from='room12@127.0.0.1' roomid='12' memberid='" +
           QByteArray::number(20000 + i % 50) + "' messagetype='" + (card ? "2" : "1") +
           "' messagedirect='1' username='m" + QByteArray::number(i % 50) + "' nickname='会员" +
           QByteArray::number(i % 50) + "' picurl='/face/" + QByteArray::number(i % 50) +
           ".png' sendtime='1772337600' usergrade='" + QByteArray::number(i % 10) + "'><body>" + body +
           "</body></message>";
}

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

struct Run {
    double perSecond = 0;
    double p99Ms = 0;
    double maxMs = 0;
    double memoryFullMb = 0;  // once the list is full
    double memoryEndMb = 0;
    qsizetype rows = 0;
};

// Signs the room in on `port`, calls `feed` once signed in, and times the
// room's dispatch of every message until `messageCount` have come.
Run ingest(quint16 port, const QString &user, const std::function<void()> &feed)
{
    qputenv("TAVORAN_CHAT_PORT", QByteArray::number(port));
    UserManager::sharedUser()->setUser_name(user);
    ChatRoom room({QStringLiteral("房间"), roomID, 2, 1, {}, QStringLiteral("1")}, std::make_shared<FontTextMeasurer>(), 375);
    std::vector<double> appends;
    appends.reserve(messageCount());
    Run run;
    QElapsedTimer clock;
    QEventLoop done;
    XMPPManager::sharedManager()->setAcceptGroup(&room, [&](const MessageModel &message) {
        if (appends.empty())
            clock.start();
        QElapsedTimer append;
        append.start();
        room.accepNewMeassge(message);
        appends.push_back(append.nsecsElapsed() / 1e6);
        if (int(appends.size()) == std::min(2000, messageCount()))
            run.memoryFullMb = residentMegabytes();
        if (int(appends.size()) == messageCount())
            done.quit();
    });
    room.link().loginXmpp();
    bench::waitMs("room ingest", "the room's sign-in", [] { return XMPPManager::sharedManager()->isConnectIM(); });
    feed();
    QTimer::singleShot(120000, &done, &QEventLoop::quit);
    done.exec();
    if (int(appends.size()) < messageCount()) {
        std::fprintf(stderr, "room ingest: gave up after 120 s with %d of %d messages\n", int(appends.size()), messageCount());
        std::exit(1);
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    run.memoryEndMb = residentMegabytes();
    run.rows = room.list().count();
    run.perSecond = appends.size() / seconds;
    std::sort(appends.begin(), appends.end());
    if (!appends.empty()) {
        run.p99Ms = appends[appends.size() * 99 / 100];
        run.maxMs = appends.back();
    }
    XMPPManager::sharedManager()->setAcceptGroup(nullptr, {});
    XMPPManager::sharedManager()->disconnect();
    return run;
}

void report(const char *what, const Run &run)
{
    std::printf("room ingest: %.0f messages/s%s\n", run.perSecond, what);
    std::printf("room ingest: append p99 %.3f ms, max %.3f ms%s\n", run.p99Ms, run.maxMs, what);
    std::printf("room ingest: resident %.1f MB with the list full, %.1f MB after %d messages, %lld rows kept%s\n",
                run.memoryFullMb, run.memoryEndMb, messageCount(), qlonglong(run.rows), what);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir data;
    AppDataFolder::setPath(data.path());
    Keychain::setService(QStringLiteral("Tavoran-bench-%1").arg(QCoreApplication::applicationPid()));
    AppState::shared()->IP = QStringLiteral("127.0.0.1");
    UserManager *user = UserManager::sharedUser();
    user->setSource_type(QStringLiteral("0"));
    user->setPassword(QStringLiteral("pw"));
    user->setMemberid(QStringLiteral("10001"));

    ProsodyFixture prosody(XMPPManager::chatDomain());
    if (!prosody.isRunning()) {
        std::fprintf(stderr, "room ingest: prosody did not start\n%s\n", qPrintable(prosody.log()));
        return 1;
    }
    qputenv("TAVORAN_chatCaFile", prosody.certificateFile().toUtf8());
    // The loopback server speaks TLS with prosody's certificate, which the client trusts, on a
    // thread of its own, so that its writing is not timed as the room's reading.
    QThread serverThread;
    serverThread.start();
    auto *loopback = new LoopbackChatServer(prosody.certificateFile(), prosody.keyFile());
    loopback->moveToThread(&serverThread);
    QList<QByteArray> stanzas;
    for (int i = 0; i < messageCount(); ++i)
        stanzas.append(stanza(i));
    report("", ingest(loopback->port(), QStringLiteral("bench"), [loopback, stanzas] {
        QMetaObject::invokeMethod(loopback, [loopback, stanzas] { loopback->send(stanzas); });
    }));
    QMetaObject::invokeMethod(loopback, &QObject::deleteLater);
    serverThread.quit();
    serverThread.wait();

    prosody.addAccount(QStringLiteral("bench"), QStringLiteral("pw"));
    prosody.addAccount(QStringLiteral("sender"), QStringLiteral("pw"));
    XmppStream sender;
    sender.open(QStringLiteral("sender@127.0.0.1/99"), QStringLiteral("pw"), prosody.host(), prosody.port(),
                prosody.certificateFile());
    bench::waitMs("room ingest", "the sender's sign-in", [&] { return sender.isSignedIn(); });
    const Run through = ingest(prosody.port(), QStringLiteral("bench"), [&] {
        for (int i = 0; i < messageCount(); ++i) {
            const bool card = i % 2 == 0;
            sender.send(XmlElement(QStringLiteral("message"))
                            .setAttribute(QStringLiteral("type"), QStringLiteral("groupchat"))
                            .setAttribute(QStringLiteral("to"), QStringLiteral("room12@127.0.0.1"))
                            .setAttribute(QStringLiteral("roomid"), roomID)
                            .setAttribute(QStringLiteral("memberid"), QStringLiteral("20001"))
                            .setAttribute(QStringLiteral("messagetype"), card ? QStringLiteral("2") : QStringLiteral("1"))
                            .setAttribute(QStringLiteral("messagedirect"), QStringLiteral("1"))
                            .addChild(XmlElement(QStringLiteral("body"))
                                          .addText(card ? QStringLiteral("9012%1@大单@100@1@2.0@12").arg(i)
                                                        : QStringLiteral("第%1条消息，大家好[笑1]").arg(i))));
        }
    });
    report(" through prosody", through);
    return 0;
}
