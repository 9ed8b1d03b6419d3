// Room ingest: 10,000 chat messages (bet cards and texts, mixed) into an open
// room screen through the client's real path: the stream parser, the message
// model, the room's dispatch, its list and the screen's table. A loopback
// server of the benchmark's own plays the chat server and writes pre-built
// stanzas as fast as the client reads them; as many texts go through
// prosody, written by four members at once, as a second figure, beside what a
// plain client of another stack (room_chat_client.py) in the room receives
// from the same prosody and senders as its reference, and beside the same
// texts, as prosody hands them over, from the loopback server, the reference
// of the main thread's CPU a message: as fast as the client reads them, and
// at the rate the round through prosody just had, so that both paths give
// the screen as many messages a frame. Each figure and its reference run as
// pairs of rounds in turns, the reference first in one pair and second in the
// next, so that the machine's load falls on both alike; a ratio is the median
// of its pairs'. Then the longest pause of the main thread while the screen
// takes a burst of 1,000 messages in one turn and a history reply of 10,000
// items, and in the process's first entry into the room beside the later ones;
// each pause with the main thread's own CPU in it. Prints lines that begin
// "room ingest:".
#include "Common/AppState.h"
#include "bench/BenchSupport.h"
#include "Common/UserManager.h"
#include "chatroom/ChatRoom.h"
#include "chatroom/views/ChatRoomViewController.h"
#include "chatroom/views/RoomRowView.h"
#include "ui/EmojiTextMeasurer.h"
#include "Common/XMPPManager.h"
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
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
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

// The members who write to the room through prosody, each a client of its own.
int senderCount() { return qEnvironmentVariableIntValue("SENDERS") ? qEnvironmentVariableIntValue("SENDERS") : 4; }

// Text `i` of the rounds through prosody, as prosody hands it to the room: for the loopback server
// to feed the same messages.
QByteArray relayedText(int i)
{
    const QByteArray sender = QByteArray::number(i % senderCount());
    return "<message type='groupchat' to='bench@127.0.0.1/12' roomid='12' memberid='20001' messagetype='1' "
           "messagedirect='1' username='sender" + sender + "' nickname='会员" + sender + "' picurl='/face/" + sender +
           ".png' usergrade='1' sendtime='1772337600' from='room12@127.0.0.1'><body>第" + QByteArray::number(i) +
           "条消息，大家好[笑1]</body></message>";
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

// The thread that the plain clients' processes live on, so that their pipes are not watched by
// the main thread's loop as the room's chat is.
class ClientThread {
public:
    ClientThread()
    {
        m_thread.start();
        m_home.moveToThread(&m_thread);
    }
    ~ClientThread()
    {
        m_thread.quit();
        m_thread.wait();
    }
    // Runs `work` there and waits for it.
    void run(const std::function<void()> &work) { QMetaObject::invokeMethod(&m_home, work, Qt::BlockingQueuedConnection); }
    // Runs `work` there.
    void post(std::function<void()> work) { QMetaObject::invokeMethod(&m_home, std::move(work)); }

private:
    QThread m_thread;
    QObject m_home;
};

// The plain chat client of room_chat_client.py, which shares no code with the app, as a process of
// its own, signed in to prosody and told what to do a line at a time.
class PlainClient {
public:
    PlainClient(ClientThread &thread, const ProsodyFixture &prosody, const QString &mode, const QString &jid,
                const QStringList &more = {})
        : m_thread(thread)
    {
        const QStringList arguments = QStringList{QStringLiteral(ROOM_CHAT_CLIENT), mode, jid, QStringLiteral("pw"),
                                                  prosody.host(), QString::number(prosody.port()),
                                                  prosody.certificateFile()} +
                                      more;
        m_thread.run([&] {
            m_process = new QProcess;
            m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            m_process->start(QStringLiteral("python3"), arguments);
        });
        answer("the plain client's sign-in", "ready");
    }
    ~PlainClient()
    {
        m_thread.run([this] {
            m_process->write("quit\n");
            m_process->closeWriteChannel();
            if (!m_process->waitForFinished(10000))
                m_process->kill();
            delete m_process;
        });
    }
    void tell(const QByteArray &line)
    {
        // Written at once: the thread may next wait on another client's answer.
        m_thread.post([process = m_process, line] {
            process->write(line + '\n');
            process->waitForBytesWritten();
        });
    }
    // The words after `word` of the client's next line.
    QByteArray answer(const char *what, const QByteArray &word, int seconds = 60)
    {
        QByteArray line;
        bool ended = false;
        m_thread.run([&] {
            const QDeadlineTimer deadline(seconds * 1000);
            while (!m_process->canReadLine() && m_process->state() != QProcess::NotRunning && !deadline.hasExpired())
                m_process->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
            ended = !m_process->canReadLine();
            line = m_process->readLine().trimmed();
        });
        if (ended || !line.startsWith(word)) {
            std::fprintf(stderr, "room ingest: the plain client said \"%s\" instead of %s, waiting for %s\n",
                         line.constData(), word.constData(), what);
            std::exit(1);
        }
        return line.mid(word.size()).trimmed();
    }

private:
    ClientThread &m_thread;
    QProcess *m_process = nullptr;  // lives on m_thread
};

// Members' apps writing to the room through prosody, each a plain client of its own, so that
// what the room is given is not paced by one sender.
class Senders {
public:
    static inline const int count = senderCount();

    Senders(ClientThread &thread, ProsodyFixture &prosody)
    {
        for (int i = 0; i < count; ++i) {
            const QString user = QStringLiteral("sender%1").arg(i);
            prosody.addAccount(user, QStringLiteral("pw"),
                               {QStringLiteral("会员%1").arg(i), QStringLiteral("/face/%1.png").arg(i), QStringLiteral("1"),
                                QString::number(20000 + i)});
            m_clients.push_back(std::make_unique<PlainClient>(thread, prosody, QStringLiteral("send"), user + QStringLiteral("@127.0.0.1/s"),
                                                              QStringList{roomID}));
        }
    }
    // The round's texts, shared between the senders, which write at once.
    void send()
    {
        const int total = messageCount();
        for (int i = 0; i < count; ++i) {
            const int first = total * i / count, next = total * (i + 1) / count;
            m_clients[i]->tell("send " + QByteArray::number(next - first) + ' ' + QByteArray::number(first));
        }
    }
    void waitSent()
    {
        for (const auto &client : m_clients)
            client->answer("a sender to write its texts", "sent");
    }

private:
    std::vector<std::unique_ptr<PlainClient>> m_clients;
};

// The reference through prosody: the plain client in room 12, which counts the room's texts; its
// rate from the first to the last of them, and the share of that time it was busy.
struct PlainRound {
    double perSecond = 0;
    double busy = 0;
};

PlainRound plainClientRound(ClientThread &thread, const ProsodyFixture &prosody, Senders &senders)
{
    PlainClient counter(thread, prosody, QStringLiteral("count"), QStringLiteral("bare@127.0.0.1/") + roomID);
    counter.tell("count " + QByteArray::number(messageCount()));
    counter.answer("the plain client to count", "counting");
    senders.send();
    const QList<QByteArray> words = counter.answer("the plain client's count", "rate", 120).split(' ');
    senders.waitSent();
    return {words.value(0).toDouble(), words.value(1).toDouble()};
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
    bench::Application<QApplication> app(argc, argv);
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
    QList<QByteArray> stanzas, texts;
    for (int i = 0; i < messageCount(); ++i) {
        stanzas.append(stanza(i));
        texts.append(relayedText(i));
    }
    // A round of `taker` on a loopback server of its own, which writes `fed`, at most `perSecond`
    // a second when given.
    const auto loopbackRound = [&](Taker taker, const QList<QByteArray> &fed, double perSecond = 0) {
        auto *loopback = new LoopbackChatServer(prosody.certificateFile(), prosody.keyFile());
        loopback->moveToThread(&serverThread);
        const Run run = ingest(*navigation, taker, loopback->port(), QStringLiteral("bench"), [loopback, fed, perSecond] {
            QMetaObject::invokeMethod(loopback, [loopback, fed, perSecond] { loopback->send(fed, perSecond); });
        });
        QMetaObject::invokeMethod(loopback, &QObject::deleteLater);
        return run;
    };
    std::vector<Run> alone, withScreen;
    for (int pair = 0; pair < pairCount(); ++pair) {
        const bool referenceFirst = pair % 2 == 0;
        for (const Taker taker : {referenceFirst ? Taker::RoomAlone : Taker::Screen,
                                  referenceFirst ? Taker::Screen : Taker::RoomAlone})
            (taker == Taker::Screen ? withScreen : alone).push_back(loopbackRound(taker, stanzas));
    }
    report(" by the room without its screen (reference)", alone);
    report("", withScreen);
    reportRatio("with its screen, of the rate of the room without it:", each(withScreen, &Run::perSecond),
                each(alone, &Run::perSecond));

    prosody.addAccount(QStringLiteral("bench"), QStringLiteral("pw"));
    prosody.addAccount(QStringLiteral("bare"), QStringLiteral("pw"));
    ClientThread clientThread;
    Senders senders(clientThread, prosody);
    // Each round's messages come to a prosody that recorded no earlier round's; it is told so
    // before the round, whose main thread is watched.
    const auto forgetLastRound = [&] {
        if (!prosody.clearInbound()) {
            std::fprintf(stderr, "room ingest: prosody did not forget the messages of the last round\n");
            std::exit(1);
        }
    };
    // Each pair of rounds through prosody has two more, in which the loopback server feeds the
    // screen the same texts as prosody hands over: the references of the main thread's CPU, one
    // as fast as the screen takes them, one right after the round through prosody at its rate.
    std::vector<double> plain, plainBusy;
    std::vector<Run> through, sameTexts, sameRate;
    for (int pair = 0; pair < pairCount(); ++pair) {
        const bool referenceFirst = pair % 2 == 0;
        if (referenceFirst)
            sameTexts.push_back(loopbackRound(Taker::Screen, texts));
        for (const bool reference : {referenceFirst, !referenceFirst}) {
            forgetLastRound();
            if (reference) {
                const PlainRound round = plainClientRound(clientThread, prosody, senders);
                plain.push_back(round.perSecond);
                plainBusy.push_back(round.busy);
            } else {
                through.push_back(ingest(*navigation, Taker::Screen, prosody.port(), QStringLiteral("bench"),
                                         [&] { senders.send(); }));
                senders.waitSent();
                sameRate.push_back(loopbackRound(Taker::Screen, texts, through.back().perSecond));
            }
        }
        if (!referenceFirst)
            sameTexts.push_back(loopbackRound(Taker::Screen, texts));
    }
    std::printf("room ingest: %.0f messages/s to a plain client in the room through prosody from %d senders (reference; "
                "median of %d rounds, %.0f to %.0f), the client busy %.2f of that time\n",
                median(plain), Senders::count, int(plain.size()), *std::min_element(plain.begin(), plain.end()),
                *std::max_element(plain.begin(), plain.end()), median(plainBusy));
    report(" through prosody", through);
    reportRatio("through prosody, of the rate of a plain client:", each(through, &Run::perSecond), plain);
    std::printf("room ingest: main-thread CPU a message through prosody, of the loopback server's mixed feed: %.2f\n",
                median(each(through, &Run::mainCpuUs)) / median(each(withScreen, &Run::mainCpuUs)));
    report(" from the loopback server, the texts prosody hands over", sameTexts);
    reportRatio("main-thread CPU a message through prosody, of the loopback server's for the same texts:",
                each(through, &Run::mainCpuUs), each(sameTexts, &Run::mainCpuUs));
    report(" from the loopback server, the same texts at the rate prosody gave", sameRate);
    reportRatio("main-thread CPU a message through prosody, of the loopback server's for the same texts at the same rate:",
                each(through, &Run::mainCpuUs), each(sameRate, &Run::mainCpuUs));
    serverThread.quit();
    serverThread.wait();
    pauses(api, *navigation, prosody.port());
    return 0;
}
