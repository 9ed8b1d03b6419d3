// Room ingest: 10,000 chat messages (bet cards and texts, mixed) into an open
// room screen through the client's real path: the stream parser, the message
// model, the room's dispatch, its list and the screen's table. A loopback
// server of the benchmark's own plays the chat server and writes pre-built
// stanzas as fast as the client reads them; as many texts go through
// prosody, from a member's app, as a second figure, beside what a bare client
// in the room receives from the same prosody as its reference. Each figure and
// its reference run as pairs of rounds in turns, the reference first in one
// pair and second in the next, so that the machine's load falls on both alike;
// a ratio is the median of its pairs'. Then the longest pause of the main
// thread while the screen takes a burst of 1,000 messages in one turn and a
// history reply of 10,000 items, and in the process's first entry into the
// room beside the later ones; each pause with the main thread's own CPU in
// it. Prints lines that begin "room ingest:".
#include "Common/AppState.h"
#include "bench/BenchSupport.h"
#include "Common/UserManager.h"
#include "chatroom/ChatRoom.h"
#include "chatroom/views/ChatRoomViewController.h"
#include "chatroom/views/RoomRowView.h"
#include "ui/EmojiTextMeasurer.h"
#include "Common/XMPPManager.h"
#include "platform/chat/XmppStream.h"
#include "platform/core/AppDataFolder.h"
#include "platform/core/Keychain.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "tests/fixtures/FakeOperator.h"
#include "ui/ChatCell.h"
#include "tests/fixtures/prosody/LoopbackChatServer.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QThread>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

int messageCount() { return bench::size(10000, 1000); }
// Pairs of rounds of a figure and its reference.
int pairCount() { return bench::size(7, 1); }
const QString roomID = QStringLiteral("12");
// The members who write, each with a picture of its own.
constexpr int memberCount = 50;

QByteArray stanza(int i)
{
    const bool card = i % 2 == 0;
    const QByteArray body = card ? QByteArray("9012") + QByteArray::number(i) + "@大单@100@1@2.0@12"
                                 : QByteArray("第") + QByteArray::number(i) + "条消息，大家好[笑1]";
    const QByteArray member = QByteArray::number(i % memberCount);
    return "<message type='groupchat' to='bench@127.0.0.1/12' from='room12@127.0.0.1' roomid='12' memberid='" +
           QByteArray::number(20000 + i % memberCount) + "' messagetype='" + (card ? "2" : "1") +
           "' messagedirect='1' username='m" + member + "' nickname='会员" + member + "' picurl='/face/" + member +
           ".png' sendtime='1772337600' usergrade='" + QByteArray::number(i % 10) + "'><body>" + body +
           "</body></message>";
}

// A text or a bet card: the kinds of message the rounds feed.
bool isFed(const QString &messagetype) { return messagetype == QLatin1String("1") || messagetype == QLatin1String("2"); }

double threadCpuUs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

// A member's picture, as the image host serves it.
QByteArray facePicture()
{
    QImage picture(90, 90, QImage::Format_RGB32);
    picture.fill(QColor(120, 160, 200));
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    picture.save(&png, "PNG");
    return png.data();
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

// The main thread's longest pause in each entry into the room so far, the first entry of the process first.
std::vector<bench::Pause> entryPauses;

// The room screen of room 12, pushed and signed in to the chat.
ChatRoomViewController *openRoom(NavigationController &navigation)
{
    bench::Watchdog watchdog;
    auto *screen = new ChatRoomViewController;
    screen->setTitleStr(QStringLiteral("房间"));
    screen->setRoomID(roomID);
    screen->setRoomID2(2);
    screen->setLotteryID(1);
    screen->setRoom_level(QStringLiteral("1"));
    navigation.pushViewController(screen, false);
    screen->view()->layoutIfNeeded();
    bench::waitMs("room ingest", "the room's sign-in", [] { return XMPPManager::sharedManager()->isConnectIM(); });
    entryPauses.push_back(watchdog.longest());
    return screen;
}

void closeRoom(NavigationController &navigation)
{
    const QPointer<ViewController> shown = navigation.topViewController();
    navigation.popViewController(false);
    bench::waitMs("room ingest", "the room's screen to go", [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // no loop runs to delete it
        return shown.isNull();
    });
}

// The table shows the list's newest row in its cell.
bool showsNewest(ChatRoomViewController *screen)
{
    const RoomMessageList &list = screen->room()->list();
    const int rows = screen->chatTableView->numberOfRows(0);
    if (list.count() == 0 || rows == 0)
        return false;
    auto *cell = qobject_cast<ChatCell *>(screen->chatTableView->cellForRow({0, rows - 1}));
    auto *view = cell ? qobject_cast<RoomRowView *>(cell->rowView()) : nullptr;
    return view && view->rowSerial() == list.arrModelData().last().serial;
}

// The main thread's longest pause from `work`, posted as one turn, until the
// table shows the newest row.
bench::Pause longestPause(ChatRoomViewController *screen, const char *what, std::function<void()> work)
{
    bench::Watchdog watchdog;
    bool done = false;
    QMetaObject::invokeMethod(screen, [&] {
        work();
        done = true;
    }, Qt::QueuedConnection);
    bench::waitMs("room ingest", what, [&] { return done && showsNewest(screen); });
    return watchdog.longest();
}

struct Run {
    double perSecond = 0;
    double mainCpuUs = 0;  // the main thread's CPU time per message
    double p99Ms = 0;
    double maxMs = 0;
    double memoryFullMb = 0;  // once the list is full
    double memoryEndMb = 0;
    double longestPauseMs = 0;
    double longestPauseCpuMs = 0;  // the main thread's CPU in its busiest pause
    qsizetype rows = 0;
};

// What takes the messages: the room's screen, or (the reference) its room without the screen.
enum class Taker { Screen, RoomAlone };

// Opens the room signed in on `port`, calls `feed`, and times the room's
// dispatch of every message until `messageCount` have come and the table has
// taken the last of them.
Run ingest(NavigationController &navigation, Taker taker, quint16 port, const QString &user,
           const std::function<void()> &feed)
{
    qputenv("TAVORAN_CHAT_PORT", QByteArray::number(port));
    UserManager::sharedUser()->setUser_name(user);
    ChatRoomViewController *screen = nullptr;
    std::unique_ptr<ChatRoom> alone;
    if (taker == Taker::Screen) {
        screen = openRoom(navigation);
    } else {
        alone = std::make_unique<ChatRoom>(ChatRoom::Inputs{QStringLiteral("房间"), roomID, 2, 1, {}, QStringLiteral("1")},
                                           std::make_shared<EmojiTextMeasurer>(), 375);
        alone->link().loginXmpp();
        bench::waitMs("room ingest", "the room's sign-in", [] { return XMPPManager::sharedManager()->isConnectIM(); });
    }
    ChatRoom &room = screen ? *screen->room() : *alone;
    // Read once: the timed callback reads no environment.
    const int count = messageCount(), fullAt = std::min(2000, count);
    std::vector<double> appends;
    appends.reserve(count);
    Run run;
    QElapsedTimer clock;
    double mainCpuStart = 0;
    QEventLoop done;
    XMPPManager::sharedManager()->setAcceptGroup(&room, [&](const MessageModel &message) {
        // Only the fed texts and bet cards are timed, as the bare client counts them: the
        // operator's welcome to the room's sign-in is taken, not counted.
        if (!isFed(message.messageType())) {
            room.accepNewMeassge(message);
            return;
        }
        if (appends.empty()) {
            clock.start();
            mainCpuStart = threadCpuUs();
        }
        QElapsedTimer append;
        append.start();
        room.accepNewMeassge(message);
        appends.push_back(append.nsecsElapsed() / 1e6);
        if (int(appends.size()) == fullAt)
            run.memoryFullMb = residentMegabytes();
        if (int(appends.size()) == count)
            done.quit();
    });
    bench::Watchdog watchdog;
    feed();
    QTimer::singleShot(120000, &done, &QEventLoop::quit);
    done.exec();
    if (int(appends.size()) < count) {
        std::fprintf(stderr, "room ingest: gave up after 120 s with %d of %d messages\n", int(appends.size()), count);
        std::exit(1);
    }
    // The table's update that the last messages queued.
    if (screen)
        QCoreApplication::sendPostedEvents(screen, QEvent::MetaCall);
    const double seconds = clock.nsecsElapsed() / 1e9;
    run.mainCpuUs = (threadCpuUs() - mainCpuStart) / appends.size();
    const bench::Pause pause = watchdog.longest();
    run.longestPauseMs = pause.wallMs;
    run.longestPauseCpuMs = pause.cpuMs;
    run.memoryEndMb = residentMegabytes();
    run.rows = room.list().count();
    run.perSecond = appends.size() / seconds;
    std::sort(appends.begin(), appends.end());
    if (!appends.empty()) {
        run.p99Ms = appends[appends.size() * 99 / 100];
        run.maxMs = appends.back();
    }
    XMPPManager::sharedManager()->setAcceptGroup(nullptr, {});
    if (screen)
        closeRoom(navigation);
    alone.reset();
    XMPPManager::sharedManager()->disconnect();
    return run;
}

// A history reply of `count` items, texts and bet cards by turns.
QByteArray historyReply(int count)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i) {
        const bool card = i % 2 == 0;
        items.append(QJsonObject{{"memberid", QString::number(20000 + i % memberCount)},
                                 {"nickname", QStringLiteral("会员%1").arg(i % memberCount)},
                                 {"messagetype", card ? 2 : 1}, {"roomid", roomID}, {"sendtime", 1772337600}, {"usergrade", i % 10},
                                 {"body", card ? QStringLiteral("9012%1@大单@100@1@2.0@12").arg(i)
                                               : QStringLiteral("第%1条消息，大家好[笑1]").arg(i)}});
    }
    return QJsonDocument(QJsonObject{{"flag", 1}, {"result", items}}).toJson(QJsonDocument::Compact);
}

// The longest pauses of the main thread: a history reply of 10,000 items as
// the room asks for it over HTTP and shows it, then a burst of 1,000 messages
// handed over in one turn.
void pauses(FakeOperator &api, NavigationController &navigation, quint16 port)
{
    qputenv("TAVORAN_CHAT_PORT", QByteArray::number(port));
    const int items = bench::size(10000, 1000);
    // Late enough that the screen is up and signed in when it comes: the pause is the reply's alone.
    constexpr int historyDelayMs = 1500;
    api.on("GET", QStringLiteral("/Api/Room/GetRoomTop10Chats"),
           FakeReply::raw(historyReply(items), "application/json").delayed(historyDelayMs));
    QElapsedTimer sinceOpened;
    sinceOpened.start();
    ChatRoomViewController *screen = openRoom(navigation);
    ChatRoom &room = *screen->room();
    if (room.list().count() > 0 || sinceOpened.elapsed() >= historyDelayMs) {
        std::fprintf(stderr, "room ingest: the history came before its pause could be timed\n");
        std::exit(1);
    }
    bench::Pause history;
    {
        bench::Watchdog watchdog;
        bench::waitMs("room ingest", "the history's newest row",
                      [&] { return room.list().count() == std::min<qsizetype>(items, RoomMessageList::capacity) && showsNewest(screen); });
        history = watchdog.longest();
    }
    std::printf("room ingest: longest main-thread pause %s for a history of %d items\n", history.text().c_str(), items);
    // The burst's messages as the chat hands them over: texts and bet cards by turns.
    const int burst = bench::size(1000, 100);
    QList<MessageModel> messages;
    for (const QJsonValue &item : QJsonDocument::fromJson(historyReply(burst))[QStringLiteral("result")].toArray())
        messages.append(MessageModel::initWithUrlModel(item.toObject()));
    // The burst comes to the list the history filled, as in a busy room.
    const bench::Pause burstPause = longestPause(screen, "the burst's newest row", [&] {
        for (const MessageModel &message : messages)
            room.accepNewMeassge(message);
    });
    std::printf("room ingest: longest main-thread pause %s for a burst of %d messages\n", burstPause.text().c_str(), burst);
    bench::Pause later;
    for (size_t entry = 1; entry < entryPauses.size(); ++entry)
        later = {std::max(later.wallMs, entryPauses[entry].wallMs), std::max(later.cpuMs, entryPauses[entry].cpuMs)};
    std::printf("room ingest: longest main-thread pause %s for the process's first entry into the room, %s at most for "
                "the %d entries after it\n",
                entryPauses.front().text().c_str(), later.text().c_str(), int(entryPauses.size()) - 1);
    std::fflush(stdout);
    closeRoom(navigation);
    XMPPManager::sharedManager()->disconnect();
}

// The room's messages as members' apps write them to prosody: texts and bet cards by turns.
// Texts only: the room refuses a bet card from a member's app.
void sendRoomMessages(XmppStream &sender)
{
    for (int i = 0; i < messageCount(); ++i)
        sender.send(XmlElement(QStringLiteral("message"))
                        .setAttribute(QStringLiteral("type"), QStringLiteral("groupchat"))
                        .setAttribute(QStringLiteral("to"), QStringLiteral("room12@127.0.0.1"))
                        .setAttribute(QStringLiteral("roomid"), roomID)
                        .setAttribute(QStringLiteral("memberid"), QStringLiteral("20001"))
                        .setAttribute(QStringLiteral("messagetype"), QStringLiteral("1"))
                        .setAttribute(QStringLiteral("messagedirect"), QStringLiteral("1"))
                        .addChild(XmlElement(QStringLiteral("body"))
                                      .addText(QStringLiteral("第%1条消息，大家好[笑1]").arg(i))));
}

// The reference through prosody: a bare client in room 12 on the main thread, as the app's chat
// is, that only counts the room's messages; the rate from the first to the last of them. The
// main thread is watched as in the room's rounds.
double bareClientPerSecond(const ProsodyFixture &prosody, const std::function<void()> &feed)
{
    bench::Watchdog watchdog;
    XmppStream bare;
    const int count = messageCount();
    int received = 0;
    QElapsedTimer clock;
    double seconds = 0;
    // The main thread sleeps between the messages as it does in the room's rounds.
    QEventLoop done;
    QObject::connect(&bare, &XmppStream::received, [&](const XmlElement &stanza) {
        if (stanza.name() != QLatin1String("message") || !isFed(stanza.attribute(QStringLiteral("messagetype"))))
            return;
        if (received++ == 0)
            clock.start();
        if (received == count) {
            seconds = clock.nsecsElapsed() / 1e9;
            done.quit();
        }
    });
    bare.open(QStringLiteral("bare@127.0.0.1/") + roomID, QStringLiteral("pw"), prosody.host(), prosody.port(),
              prosody.certificateFile());
    bench::waitMs("room ingest", "the bare client's sign-in", [&] { return bare.isSignedIn(); });
    feed();
    QTimer::singleShot(120000, &done, &QEventLoop::quit);
    done.exec();
    if (received < count) {
        std::fprintf(stderr, "room ingest: gave up after 120 s with %d of %d messages to the bare client\n", received, count);
        std::exit(1);
    }
    bare.close();
    bench::waitMs("room ingest", "the bare client to close", [&] { return !bare.isOpen(); });
    return received / seconds;
}

// The median of `values`; the upper one of an even count.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One figure of each round.
std::vector<double> each(const std::vector<Run> &runs, double Run::*figure)
{
    std::vector<double> values;
    for (const Run &run : runs)
        values.push_back(run.*figure);
    return values;
}

// The rounds of one taker: the medians of their rates, CPU and p99, the worst of their pauses.
void report(const char *what, const std::vector<Run> &runs)
{
    const std::vector<double> rates = each(runs, &Run::perSecond), pauses = each(runs, &Run::longestPauseMs),
                              pauseCpu = each(runs, &Run::longestPauseCpuMs), maxima = each(runs, &Run::maxMs);
    const Run &last = runs.back();
    std::printf("room ingest: %.0f messages/s (median of %d rounds, %.0f to %.0f), %.1f µs of the main thread's CPU each%s\n",
                median(rates), int(runs.size()), *std::min_element(rates.begin(), rates.end()),
                *std::max_element(rates.begin(), rates.end()), median(each(runs, &Run::mainCpuUs)), what);
    std::printf("room ingest: longest main-thread pause %s while they came%s\n",
                bench::Pause{*std::max_element(pauses.begin(), pauses.end()),
                             *std::max_element(pauseCpu.begin(), pauseCpu.end())}.text().c_str(), what);
    std::printf("room ingest: append p99 %.3f ms, max %.3f ms%s\n", median(each(runs, &Run::p99Ms)),
                *std::max_element(maxima.begin(), maxima.end()), what);
    std::printf("room ingest: resident %.1f MB with the list full, %.1f MB after %d messages, %lld rows kept%s\n",
                last.memoryFullMb, last.memoryEndMb, messageCount(), qlonglong(last.rows), what);
    std::fflush(stdout);
}

// The median of the pairs' ratios of `figure` to `reference`, with their range.
void reportRatio(const char *what, const std::vector<double> &figure, const std::vector<double> &reference)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < figure.size(); ++i)
        ratios.push_back(figure[i] / reference[i]);
    std::printf("room ingest: %s %.2f (median of %d pairs of rounds, %.2f to %.2f)\n", what, median(ratios),
                int(ratios.size()), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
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

    // The room's screen asks the operator for its limits, history and issue at load.
    FakeOperator api;
    if (!api.listen()) {
        std::fprintf(stderr, "room ingest: the fake operator did not listen\n");
        return 1;
    }
    api.useAsServer();
    api.setDefaultReply(FakeReply::json(QJsonObject{{"flag", 0}}));
    api.on("GET", QStringLiteral("/api/room/GetRoomRule"),
           FakeReply::json(QJsonObject{{"flag", 1}, {"result", QJsonObject{{"minsinglebe", 10}, {"singlebet", 5000}}}}));
    api.on("GET", QStringLiteral("/Api/Room/GetRoomTop10Chats"), FakeReply::json(QJsonObject{{"flag", 1}, {"result", QJsonArray{}}}));
    // The rows show the members' pictures, which load once, as a room's real ones do.
    const QByteArray face = facePicture();
    for (int member = 0; member < memberCount; ++member)
        api.on("GET", QStringLiteral("/face/%1.png").arg(member), FakeReply::raw(face, "image/png"));
    auto *navigation = new NavigationController(new ViewController);
    Window::key()->setRootViewController(navigation);
    Window::key()->makeKeyAndVisible();
    bench::runFor(500);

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
    QList<QByteArray> stanzas;
    for (int i = 0; i < messageCount(); ++i)
        stanzas.append(stanza(i));
    // A loopback server serves one client: one for each round.
    std::vector<Run> alone, withScreen;
    for (int pair = 0; pair < pairCount(); ++pair) {
        const bool referenceFirst = pair % 2 == 0;
        for (const Taker taker : {referenceFirst ? Taker::RoomAlone : Taker::Screen,
                                  referenceFirst ? Taker::Screen : Taker::RoomAlone}) {
            auto *loopback = new LoopbackChatServer(prosody.certificateFile(), prosody.keyFile());
            loopback->moveToThread(&serverThread);
            const Run run = ingest(*navigation, taker, loopback->port(), QStringLiteral("bench"), [loopback, stanzas] {
                QMetaObject::invokeMethod(loopback, [loopback, stanzas] { loopback->send(stanzas); });
            });
            (taker == Taker::Screen ? withScreen : alone).push_back(run);
            QMetaObject::invokeMethod(loopback, &QObject::deleteLater);
        }
    }
    report(" by the room without its screen (reference)", alone);
    report("", withScreen);
    reportRatio("with its screen, of the rate of the room without it:", each(withScreen, &Run::perSecond),
                each(alone, &Run::perSecond));
    serverThread.quit();
    serverThread.wait();

    prosody.addAccount(QStringLiteral("bench"), QStringLiteral("pw"));
    prosody.addAccount(QStringLiteral("bare"), QStringLiteral("pw"));
    prosody.addAccount(QStringLiteral("sender"), QStringLiteral("pw"),
                       {QStringLiteral("会员1"), QStringLiteral("/face/1.png"), QStringLiteral("1"), QStringLiteral("20001")});
    // The sender lives on a thread of its own, so that its writing is not timed as the room's reading.
    QThread senderThread;
    senderThread.start();
    QObject senderHome;
    senderHome.moveToThread(&senderThread);
    XmppStream *sender = nullptr;
    const auto onSenderThread = [&](const std::function<void()> &work) {
        QMetaObject::invokeMethod(&senderHome, work, Qt::BlockingQueuedConnection);
    };
    onSenderThread([&] {
        sender = new XmppStream;
        sender->open(QStringLiteral("sender@127.0.0.1/99"), QStringLiteral("pw"), prosody.host(), prosody.port(),
                     prosody.certificateFile());
    });
    bench::waitMs("room ingest", "the sender's sign-in", [&] {
        bool signedIn = false;
        onSenderThread([&] { signedIn = sender->isSignedIn(); });
        return signedIn;
    });
    const auto feed = [&] { QMetaObject::invokeMethod(&senderHome, [sender] { sendRoomMessages(*sender); }); };
    // Each round's messages come to a prosody that recorded no earlier round's; it is told so
    // before the round, whose main thread is watched.
    const auto forgetLastRound = [&] {
        if (!prosody.clearInbound()) {
            std::fprintf(stderr, "room ingest: prosody did not forget the messages of the last round\n");
            std::exit(1);
        }
    };
    std::vector<double> bare;
    std::vector<Run> through;
    for (int pair = 0; pair < pairCount(); ++pair) {
        const bool referenceFirst = pair % 2 == 0;
        for (const bool reference : {referenceFirst, !referenceFirst}) {
            forgetLastRound();
            if (reference)
                bare.push_back(bareClientPerSecond(prosody, feed));
            else
                through.push_back(ingest(*navigation, Taker::Screen, prosody.port(), QStringLiteral("bench"), feed));
        }
    }
    onSenderThread([&] { delete sender; });
    senderThread.quit();
    senderThread.wait();
    std::printf("room ingest: %.0f messages/s to a bare client in the room through prosody (reference; median of %d rounds, "
                "%.0f to %.0f)\n",
                median(bare), int(bare.size()), *std::min_element(bare.begin(), bare.end()),
                *std::max_element(bare.begin(), bare.end()));
    report(" through prosody", through);
    reportRatio("through prosody, of the rate of a bare client:", each(through, &Run::perSecond), bare);
    pauses(api, *navigation, prosody.port());
    return 0;
}
