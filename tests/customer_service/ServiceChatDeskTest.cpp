// The client service chat against the chat server's service desk: the
// welcome, the pages of history, sending, arrivals, and the table kept in
// step with its rows whatever comes at once.
#include "Common/AppState.h"
#include "customer_service/HDBaseMessageCell.h"
#include "customer_service/HDMessageViewController.h"
#include "platform/chatkit/MessageTimeCell.h"
#include "platform/core/Clock.h"
#include "platform/core/ManualClock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/outside/CustomerServiceClient.h"
#include "platform/outside/CustomerServiceWire.h"
#include "platform/views/Animation.h"
#include "platform/views/Label.h"
#include "platform/views/ApplicationLifecycle.h"
#include "platform/views/NavigationController.h"
#include "platform/views/TableView.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/platform/chatkit/ChatKitFixtures.h"
#include "tests/platform/outside/CustomerServiceFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QPointer>
#include <QSet>

using testing_support::waitUntil;
using Message = CustomerServiceClient::Message;

namespace {

const QString &service = ServiceDesk::serviceAccount;

// Runs chats against a real client and a test desk. The client is one shared object, so a test
// starts with a visitor of its own, and TearDown() puts the shared settings back: time-out,
// silence, welcome, log-in and stored state.
class ServiceChatDeskTest : public SharedCustomerServiceFixture {
protected:
    void SetUp() override
    {
        // Comes first because the server, whose port is used below, belongs to the base fixture.
        SharedCustomerServiceFixture::SetUp();
        Animation::setInstant(true);
        qputenv("TAVORAN_customerServiceApiBase", QStringLiteral("http://127.0.0.1:%1").arg(server->adminPort()).toUtf8());
        // A null string selects the desk's standard welcome, while an empty one makes the desk
        // answer with nothing. Tests that count rows set the empty one, so that no welcome is
        // mixed in.
        desk().setWelcome(QString());
        navigation = view_testing::showNavigationRoot();
        user = visitor();
    }
    void TearDown() override
    {
        // The chats must be gone before the client is logged out and the state they use is reset.
        // One that never goes away, for example because something still holds it, fails the test
        // here.
        navigation->popToRootViewController(false);
        for (const QPointer<HDMessageViewController> &chat : opened)
            EXPECT_TRUE(waitUntil([&] { return chat.isNull(); }));
        CustomerServiceClient::shared().logout(true);
        CustomerServiceClient::shared().setOperationTimeoutMs(20000);
        desk().setSilent(false);
        desk().setWelcome(QString());
        qunsetenv("TAVORAN_customerServiceApiBase");
        AppState::shared()->resetForTesting();
        testing_support::clearStoredState();
        Animation::setInstant(false);
    }

    // A new visitor, logged in (any log-in before ends); `token` is the desk's token for it.
    static QString visitor(const QString &stem = QStringLiteral("chat"), const QString &token = {})
    {
        CustomerServiceClient &client = CustomerServiceClient::shared();
        client.logout(true);
        const QString name = unique(stem);
        EXPECT_TRUE(client.registerUser(name, QStringLiteral("pw")).isNull());
        // Set between registration and log-in: the account has to exist, and the log-in that
        // follows should already run with this token.
        if (!token.isEmpty())
            EXPECT_TRUE(desk().setToken(name, token));
        EXPECT_TRUE(client.login(name, QStringLiteral("pw")).isNull());
        return name;
    }

    // `count` texts of the desk, "m1" oldest, `stepMs` apart and ending now; stored before it returns.
    void storeHistory(int count, qint64 stepMs, qint64 firstMs = 0)
    {
        // Without a start time the last text is stamped now: three texts 60000 ms apart begin at
        // now - 120000. With one, "m1" gets exactly that time and the rest follow it.
        const qint64 first = firstMs ? firstMs : Clock::nowMs() - (count - 1) * stepMs;
        // The wait below compares with this count, so it also works for a visitor who already has
        // messages, such as one with a failed send.
        const int before = int(CustomerServiceClient::shared().messages(service).size());
        for (int i = 0; i < count; ++i) {
            // The visitor's name is part of the id, so "m1" of one visitor is a different message
            // from "m1" of another.
            QJsonObject message{{"to", user}, {"kind", 1}, {"body", QStringLiteral("m%1").arg(i + 1)},
                                {"id", QStringLiteral("%1-m%2").arg(user).arg(i + 1)},
                                {"time", double(first + i * stepMs)}};
            ASSERT_TRUE(desk().write(message));
        }
        // Waits for the client's own store and not just for the desk, so a chat opened next finds
        // the messages there.
        ASSERT_TRUE(waitUntil([&] { return CustomerServiceClient::shared().messages(service).size() == before + count; }));
    }

    HDMessageViewController *open()
    {
        auto *chat = new HDMessageViewController(service);
        navigation->pushViewController(chat, false);
        // Remembered so that TearDown() can check that the chat was destroyed. An entry turns null
        // by itself when a test has closed its chat.
        opened.append(chat);
        return chat;
    }
    // Leaves the chat and waits until it has gone.
    void close(HDMessageViewController *chat)
    {
        // Taken before the pop, since the chat may be destroyed from then on and the raw pointer
        // can no longer be used.
        const QPointer<HDMessageViewController> leaving(chat);
        navigation->popToRootViewController(false);
        ASSERT_TRUE(waitUntil([&] { return leaving.isNull(); }));
    }
    // What the chat's list had queued is applied: a marker queued after it shows.
    static void settle(HDMessageViewController &chat)
    {
        // Use it where no change is expected and so there is no row count to wait for. The marker
        // stays in the chat, so later comparisons must list it, and it may bring a time row with
        // it.
        chat.addMessageToDataSource(CustomerServiceClient::localReceivedMessage(marker, service, service));
        ASSERT_TRUE(waitUntil([&] { return row(chat, marker); }));
    }
    static inline const QString marker = QStringLiteral("·");

    // The rows as texts: "T" for a time row, else the message's text.
    static QStringList shape(HDMessageViewController &chat)
    {
        QStringList rows;
        // A row is either a time text, held as a string, or a message model. Tests compare this
        // flat form, which shows the place of the time rows too.
        for (const MessageRow &row : chat.dataArray())
            rows.append(std::holds_alternative<QString>(row) ? QStringLiteral("T")
                                                             : std::get<MessageModelPtr>(row)->message.body.text);
        return rows;
    }
    static QStringList texts(const QList<Message> &messages)
    {
        QStringList out;
        for (const Message &message : messages)
            out.append(message.body.text);
        return out;
    }
    // Without time rows, 1 to 3 gives m1, m2, m3; with them T, m1, T, m2, T, m3, as for messages
    // far enough apart to have a time row of their own.
    static QStringList numbered(int from, int to, bool withTimeRows)
    {
        QStringList out;
        for (int i = from; i <= to; ++i) {
            if (withTimeRows)
                out.append(QStringLiteral("T"));
            out.append(QStringLiteral("m%1").arg(i));
        }
        return out;
    }

    // The table shows what dataArray holds: as many rows, each as high as
    // its row says, and each visible cell showing its own row.
    static ::testing::AssertionResult inStep(HDMessageViewController &chat)
    {
        TableView &table = *chat.tableView();
        const QList<MessageRow> &rows = chat.dataArray();
        // The counts are compared first, so that the loops below do not ask the table for rows it
        // lacks or read past the end of the data.
        if (table.numberOfRows(0) != rows.size())
            return ::testing::AssertionFailure() << "table " << table.numberOfRows(0) << " rows, data " << rows.size();
        for (int row = 0; row < rows.size(); ++row) {
            const IndexPath at{0, row};
            // A row inserted or removed in the data but not in the table shows up here as a
            // shifted height, even when the row is off screen.
            if (!qFuzzyCompare(table.rectForRow(at).height(), chat.heightForRow(table, at)))
                return ::testing::AssertionFailure() << "row " << row << " has the height of another";
        }
        // Cells exist for visible rows, so what a cell shows is compared for these alone.
        for (const IndexPath &at : table.indexPathsForVisibleRows()) {
            TableViewCell *cell = table.cellForRow(at);
            const MessageRow &row = rows.at(at.row);
            // The cast checks the cell's type before its content is read. For a message the model
            // itself must be the same one, so a cell still bound to a replaced model fails even if
            // its text is equal.
            const bool shows = std::holds_alternative<QString>(row)
                                   ? qobject_cast<MessageTimeCell *>(cell) &&
                                         static_cast<MessageTimeCell *>(cell)->time() == std::get<QString>(row)
                                   : qobject_cast<HDBaseMessageCell *>(cell) &&
                                         static_cast<HDBaseMessageCell *>(cell)->model() == std::get<MessageModelPtr>(row);
            if (!shows)
                return ::testing::AssertionFailure() << "cell of row " << at.row << " shows another row";
        }
        return ::testing::AssertionSuccess();
    }

    // Returns the first match, or null. The pointer leads into the row's model, which a change of
    // status may replace, so look the row up again after a wait instead of keeping the pointer.
    static const Message *row(HDMessageViewController &chat, const QString &text)
    {
        for (const MessageRow &row : chat.dataArray()) {
            const auto *model = std::get_if<MessageModelPtr>(&row);
            if (model && (*model)->message.body.text == text)
                return &(*model)->message;
        }
        return nullptr;
    }

    // The row of `text` is there with `status`.
    static bool rowIs(HDMessageViewController &chat, const QString &text, Message::Status status)
    {
        // A row that is not there yet counts as not having the status, so this can be polled
        // before the row appears.
        const Message *shown = row(chat, text);
        return shown && shown->status == status;
    }
    // How many times the desk got the message `id`.
    static int timesAtDesk(const QString &id)
    {
        int count = 0;
        for (const QJsonValue &entry : desk().received())
            count += entry.toObject().value("id").toString() == id;
        return count;
    }

    NavigationController *navigation = nullptr;
    QString user;
    QList<QPointer<HDMessageViewController>> opened;
};

}  // namespace

TEST_F(ServiceChatDeskTest, TheWelcomeComesInEachOfItsFormsOrNotAtAll)
{
    struct Case {
        const char *name;
        QString body;          // null: the desk's standard welcome
        bool reachable;        // the vendor base is the desk's
        QString token;         // the desk's token for a visitor of its own
        int rows;              // time row and welcome, or none
        bool menu;             // the greeting's ext made it a menu
    };
    const Case cases[] = {
        {"quoted JSON with ext", {}, true, {}, 2, true},
        {"not JSON", QStringLiteral("不是JSON"), true, {}, 2, false},
        {"empty", QStringLiteral(""), true, {}, 0, false},
        {"failure", {}, false, {}, 0, false},
        {"a token holding + & = and a name holding +", {}, true, QStringLiteral("t+k&n=1/%"), 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the last case brings a token and so gets a visitor of its own; the others go on
        // with the one from SetUp().
        if (!c.token.isEmpty())
            user = visitor(QStringLiteral("a+b"), c.token);
        ASSERT_TRUE(desk().setWelcome(c.body));
        // Nothing is expected to listen on port 1, so the request fails there and the chat must do
        // without a welcome.
        qputenv("TAVORAN_customerServiceApiBase",
                c.reachable ? QStringLiteral("http://127.0.0.1:%1").arg(server->adminPort()).toUtf8()
                            : QByteArray("http://127.0.0.1:1"));
        // The desk's list of requests grows from case to case, so the check further down looks for
        // exactly one more than this.
        const int asked = int(desk().welcomes().size());
        // Starts before the chat opens, so that the line of its request cannot be missed.
        const LogCapture log;
        QPointer<HDMessageViewController> chat = open();
        // The answer, or the failure, has been handled once its line is logged.
        const bool answered = waitUntil([&] {
            const QStringList lines = log.lines();
            return std::any_of(lines.cbegin(), lines.cend(),
                               [](const QString &line) { return line.contains(QStringLiteral("/v1/tenantapi/welcome ->")); });
        });
        const QStringList loggedLines = log.lines();
        ASSERT_TRUE(answered);
        if (c.rows) {
            ASSERT_TRUE(waitUntil([&] { return chat->dataArray().size() == c.rows; })) << shape(*chat).join(' ').toStdString();
            EXPECT_EQ(chat->messsagesSource().size(), 1) << "the history is empty: the welcome alone";
        } else {
            // No row is coming, so there is nothing to wait for. Once the marker shows, a queued
            // welcome would have shown before it.
            settle(*chat);
            EXPECT_EQ(texts(chat->messsagesSource()), QStringList{marker}) << "no welcome";
        }
        if (c.rows) {
            const Message &welcome = chat->messsagesSource().first();
            EXPECT_EQ(welcome.from, QStringLiteral("在线客服"));
            EXPECT_EQ(welcome.direction, Message::Direction::Receive);
            EXPECT_EQ(welcome.status, Message::Status::Succeed);
            // The welcome lives in this chat's list alone. If the client stored it, it would turn
            // up as history and be shown beside a new one at the next opening.
            EXPECT_TRUE(CustomerServiceClient::shared().loadMessages(service, {}, 10).isEmpty()) << "not stored";
            EXPECT_EQ(std::get<MessageModelPtr>(chat->dataArray().last())->kind == ServiceMessageKind::Menu, c.menu);
            // A null body means the standard welcome was used, which still carries its escaped
            // quotes in the row's text.
            if (!c.body.isNull())
                EXPECT_EQ(welcome.body.text, c.body) << "the answer's text as it came";
            else
                EXPECT_TRUE(welcome.body.text.contains(QStringLiteral("&quot;"))) << "the raw answer, unquoted only to read it";
        }
        if (c.reachable) {
            const QStringList queries = desk().welcomes();
            ASSERT_EQ(queries.size(), asked + 1);
            EXPECT_TRUE(queries.last().startsWith(QStringLiteral("tenantId=32844&orgName=3281064371892106&appName=kefuchannelapp32844&userName=")))
                << qPrintable(queries.last());
            if (!c.token.isEmpty()) {
                // mid(3) skips the stem "a+b" of the visitor's name, whose plus must arrive as
                // %2B. The token t+k&n=1/% becomes t%2Bk%26n%3D1%2F%25. Left as it is, its & would
                // end the parameter early, and a plus is commonly read as a space.
                EXPECT_TRUE(queries.last().endsWith(QStringLiteral("userName=a%2Bb") +
                                                    user.mid(3) + QStringLiteral("&token=t%2Bk%26n%3D1%2F%25")))
                    << qPrintable(queries.last());
                // Neither the plain nor the encoded form of the token may appear in the log.
                for (const QString &line : loggedLines)
                    EXPECT_FALSE(line.contains(QStringLiteral("t+k")) || line.contains(QStringLiteral("t%2Bk")))
                        << qPrintable(line);
            }
        }
        close(chat);
    }
}

TEST_F(ServiceChatDeskTest, HistoryComesTenAtATimeUntilNoneIsLeft)
{
    ASSERT_TRUE(desk().setWelcome(QStringLiteral("")));
    // Two minutes apart, so each text stands under a time row of its own and a page of ten
    // messages makes 20 rows.
    storeHistory(25, 120000);
    HDMessageViewController *chat = open();
    ASSERT_TRUE(waitUntil([&] { return chat->dataArray().size() == 20; })) << shape(*chat).join(" ").toStdString();
    EXPECT_EQ(shape(*chat), numbered(16, 25, true));
    TableView *table = chat->tableView();
    EXPECT_EQ(table->contentOffset(), table->maximumContentOffset()) << "the end of the list shows";
    EXPECT_TRUE(inStep(*chat));

    // The rows on screen stay where they are while older ones come above them.
    const auto shownAt = [&](const QString &text) {
        // Where the row's top appears on screen: its place in the content less the scroll offset.
        return table->rectForRow({0, int(shape(*chat).indexOf(text))}).top() - table->contentOffset().y();
    };
    const qreal m20 = shownAt(QStringLiteral("m20"));
    chat->tableViewDidTriggerHeaderRefresh();
    ASSERT_TRUE(waitUntil([&] { return chat->dataArray().size() == 40; }));
    EXPECT_EQ(shape(*chat), numbered(6, 25, true));
    // The ten messages put in above push m20 down in the content. Its place on screen stays the
    // same only if the scroll offset grew by the same height.
    EXPECT_DOUBLE_EQ(shownAt(QStringLiteral("m20")), m20);
    EXPECT_TRUE(inStep(*chat));

    // A finger's pull at the top asks for the last five.
    table->setContentOffset(table->minimumContentOffset());
    const QPointF top = table->convertPoint(QPointF(180, 20), nullptr);
    view_testing::drag(top, top + QPointF(0, 400), 0.3, 12);
    // Five messages were left, which adds 10 rows to the 40.
    ASSERT_TRUE(waitUntil([&] { return chat->dataArray().size() == 50; }));
    EXPECT_EQ(texts(chat->messsagesSource()), numbered(1, 25, false));
    EXPECT_TRUE(inStep(*chat));

    // Nothing older is left, so no row count can show that the pull is over; the marker does.
    chat->tableViewDidTriggerHeaderRefresh();
    settle(*chat);
    EXPECT_EQ(texts(chat->messsagesSource()), numbered(1, 25, false) << marker) << "nothing older: no change";
    // Cut at 50 rows, which leaves out the marker and whatever time row came with it.
    EXPECT_EQ(shape(*chat).mid(0, 50), numbered(1, 25, true));
}

TEST_F(ServiceChatDeskTest, APageEndingInTheFirstRowsTimeTextShowsItOnce)
{
    ASSERT_TRUE(desk().setWelcome(QStringLiteral("")));
    // m1 at 10:00:10, m2 to m11 from 10:00:50: one minute, one time text.
    const qint64 minute = QDateTime(QDate(2026, 1, 5), QTime(2, 0), Qt::UTC).toMSecsSinceEpoch();
    // Two o'clock UTC is the 10:00 named above at an offset of eight hours. The step does not
    // matter for a single text.
    storeHistory(1, 0, minute + 10000);
    const QString first = QStringLiteral("%1-m1").arg(user);
    // Written one by one because storeHistory() would start again at "m1" and its id. The stamps
    // are 1 ms apart, which fixes their order while they stay within the same minute.
    for (int i = 2; i <= 11; ++i)
        ASSERT_TRUE(desk().write({{"to", user}, {"kind", 1}, {"body", QStringLiteral("m%1").arg(i)},
                                  {"id", QStringLiteral("%1-m%2").arg(user).arg(i)}, {"time", double(minute + 50000 + i)}}));
    ASSERT_TRUE(waitUntil([&] { return CustomerServiceClient::shared().messages(service).size() == 11; }));
    HDMessageViewController *chat = open();
    // Ten messages and one time row: the first page holds m2 to m11 and leaves m1 for the pull.
    ASSERT_TRUE(waitUntil([&] { return chat->dataArray().size() == 11; }));
    const MessageRow firstTime = chat->dataArray().first();
    chat->tableViewDidTriggerHeaderRefresh();
    // Waits on the messages and not on the rows. m1 comes with the same time text that already
    // heads the list, so the result is 12 rows and not 13.
    ASSERT_TRUE(waitUntil([&] { return chat->messsagesSource().size() == 11; }));
    QStringList expected = numbered(1, 11, false);
    expected.prepend(QStringLiteral("T"));
    EXPECT_EQ(shape(*chat), expected);
    EXPECT_EQ(chat->dataArray().first(), firstTime);
    EXPECT_EQ(chat->messsagesSource().first().messageId, first);
    EXPECT_TRUE(inStep(*chat));
}

TEST_F(ServiceChatDeskTest, ASendWhileAnAgentWritesEndsLastWithTheTimeRowsRecomputed)
{
    ASSERT_TRUE(desk().setWelcome(QStringLiteral("")));
    // Ten minutes apart and about an hour old: two messages under two time rows, the 4 rows waited
    // for below.
    storeHistory(2, 600000, Clock::nowMs() - 3600000);
    HDMessageViewController *chat = open();
    ASSERT_TRUE(waitUntil([&] { return chat->dataArray().size() == 4; }));

    chat->sendTextMessage(QStringLiteral("我的充值没到账"));
    // The agent's message arrives while the send is under way.
    const Message agent = CustomerServiceClient::localReceivedMessage(QStringLiteral("请稍等"), service, service);
    // Handed straight to the chat without going through the desk, so it falls between the start of
    // the send and its outcome.
    chat->messagesDidReceive({agent});
    ASSERT_TRUE(waitUntil([&] {
        const Message *mine = row(*chat, QStringLiteral("我的充值没到账"));
        return mine && mine->status == Message::Status::Succeed;
    }));
    // The sent message ends up behind the agent's although it was started first. Both are from
    // about the same moment, so they share one time row.
    EXPECT_EQ(shape(*chat), (QStringList{"T", "m1", "T", "m2", "T", "请稍等", "我的充值没到账"}));
    EXPECT_EQ(texts(chat->messsagesSource()), (QStringList{"m1", "m2", "请稍等", "我的充值没到账"}));
    EXPECT_TRUE(inStep(*chat));
    const QJsonArray atDesk = desk().received();
    ASSERT_FALSE(atDesk.isEmpty());
    EXPECT_EQ(atDesk.last().toObject().value("body").toString(), QStringLiteral("我的充值没到账"));
}

TEST_F(ServiceChatDeskTest, ASilentDeskLeavesAFailedRow)
{
    ASSERT_TRUE(desk().setWelcome(QStringLiteral("")));
    HDMessageViewController *chat = open();
    // A silent desk still takes messages in but sends no receipt, so the send can only end by its
    // time-out. That is cut to 600 ms here to keep the wait short.
    ASSERT_TRUE(desk().setSilent(true));
    CustomerServiceClient::shared().setOperationTimeoutMs(600);
    chat->sendTextMessage(QStringLiteral("有人吗"));
    ASSERT_TRUE(waitUntil([&] { return row(*chat, QStringLiteral("有人吗")); }));
    // Has to be read soon after the row appears; once the time-out has passed, the status is
    // Failed.
    EXPECT_EQ(row(*chat, QStringLiteral("有人吗"))->status, Message::Status::Pending) << "pending at once";
    // The row is dereferenced without a null check: a failed message must stay in the list.
    ASSERT_TRUE(waitUntil([&] { return row(*chat, QStringLiteral("有人吗"))->status == Message::Status::Failed; }));
    EXPECT_EQ(chat->messsagesSource().last().status, Message::Status::Failed);
    EXPECT_EQ(shape(*chat), (QStringList{"T", "有人吗"})) << "nothing removed";
    // Row 0 is the time row, so the message's cell is in row 1.
    const auto *cell = qobject_cast<HDBaseMessageCell *>(chat->tableView()->cellForRow({0, 1}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->model()->status(), int(Message::Status::Failed));
    EXPECT_TRUE(inStep(*chat));
}

TEST_F(ServiceChatDeskTest, ADeliveredRowShowsTheReadMarkOnlyOnceAnAgentHasSeenIt)
{
    ASSERT_TRUE(desk().setWelcome(QStringLiteral("")));
    HDMessageViewController *chat = open();
    chat->sendTextMessage(QStringLiteral("在吗"));
    ASSERT_TRUE(waitUntil([&] {
        const Message *mine = row(*chat, QStringLiteral("在吗"));
        return mine && mine->status == Message::Status::Succeed;
    }));
    const auto readMarkShown = [&] {
        // The cell is fetched anew at each call, because the table may give the row another cell
        // when its message changes.
        const auto *cell = qobject_cast<HDBaseMessageCell *>(chat->tableView()->cellForRow({0, 1}));
        return cell && view_testing::isShown(cell->hasRead());
    };
    // The row was made again as delivered: a mark for that would show by now.
    EXPECT_FALSE(readMarkShown()) << "delivered, not yet seen";
    // The desk reports this message as seen by an agent, which is a separate step from its
    // receipt.
    ASSERT_TRUE(desk().displayed(user, row(*chat, QStringLiteral("在吗"))->messageId));
    EXPECT_TRUE(waitUntil(readMarkShown));
}

TEST_F(ServiceChatDeskTest, ArrivalsASendAndBecomingActiveAtOnceKeepRowsAndTableInStep)
{
    ASSERT_TRUE(desk().setWelcome(QStringLiteral("")));
    // About an hour old, so these five stand clear of the arrivals stamped now or later.
    storeHistory(5, 90000, Clock::nowMs() - 3600000);
    HDMessageViewController *chat = open();
    ASSERT_TRUE(waitUntil([&] { return chat->messsagesSource().size() == 5; }));
    constexpr int arrivals = 200;
    bool stepped = true;
    for (int i = 0; i < arrivals; ++i) {
        // Sent once, before a60 is written. a0 to a59 have been written by then, which the order
        // check at the end relies on.
        if (i == 60)
            chat->sendTextMessage(QStringLiteral("我的问题"));
        // Happens four times, at 25, 75, 125 and 175, in the midst of the arrivals.
        if (i % 50 == 25)
            NotificationCenter::defaultCenter().post(ApplicationLifecycle::didBecomeActiveNotification);
        // Some a minute and more apart, so the time rows change as the list is formatted again.
        const qint64 time = Clock::nowMs() + (i % 7 == 0 ? i * 61000 : 0);
        ASSERT_TRUE(desk().write({{"to", user}, {"kind", 1}, {"body", QStringLiteral("a%1").arg(i)},
                                  {"id", QStringLiteral("%1-a%2").arg(user).arg(i)}, {"time", double(time)}}));
        // Checked after each write, since a slip in between could be gone again by the end. After
        // the first failure the check is skipped and the result stays false.
        stepped = stepped && inStep(*chat);
    }
    // 5 from the history, 200 arrivals and the one sent: 206.
    ASSERT_TRUE(waitUntil([&] { return chat->messsagesSource().size() == 5 + arrivals + 1; }));
    ASSERT_TRUE(waitUntil([&] { return row(*chat, QStringLiteral("我的问题"))->status == Message::Status::Succeed; }));
    EXPECT_TRUE(stepped);
    EXPECT_TRUE(inStep(*chat));

    // Every message once, rows in the list's order, a time row at the top and never two in a row.
    QStringList messages;
    QStringList rows = shape(*chat);
    EXPECT_EQ(rows.first(), QStringLiteral("T"));
    // A time row must be followed by a message, so neither a pair of time rows nor one at the very
    // end passes.
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i) != QLatin1String("T"))
            messages.append(rows.at(i));
        else
            EXPECT_TRUE(i + 1 < rows.size() && rows.at(i + 1) != QLatin1String("T")) << "row " << i;
    }
    EXPECT_EQ(messages, texts(chat->messsagesSource()));
    // A set drops duplicates, so equal sizes mean that no text is listed twice.
    EXPECT_EQ(QSet<QString>(messages.begin(), messages.end()).size(), messages.size());
    EXPECT_GT(messages.indexOf(QStringLiteral("我的问题")), messages.indexOf(QStringLiteral("a59")))
        << "the send ends after what came before it";
}

TEST_F(ServiceChatDeskTest, SendingATrackCardRemovesItAndATimeRowOverItAlone)
{
    struct Case {
        const char *name;
        qint64 nextAfterMs;  // the agent's next message after the card
        QStringList before;
    };
    // Two minutes after the card, the next message has a time row of its own, and the card's goes
    // with the card. Ten seconds after it, both stand under one time row, which must stay for the
    // message that is left.
    const Case cases[] = {
        {"alone under its time row", 120000, {"T", "m1", "T", "card", "T", "next"}},
        {"with a message under the same time row", 10000, {"T", "m1", "T", "card", "next"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        user = visitor();
        ASSERT_TRUE(desk().setWelcome(QStringLiteral("")));
        storeHistory(1, 0, Clock::nowMs() - 3600000);
        HDMessageViewController *chat = open();
        ASSERT_TRUE(waitUntil([&] { return chat->messsagesSource().size() == 1; }));
        CustomerServiceClient &client = CustomerServiceClient::shared();
        // The ext is what makes this message a track card, as the check of the model's kind
        // confirms.
        Message card = client.textMessage(QStringLiteral("card"), service, chatkit_fixtures::trackExt());
        card.status = Message::Status::Succeed;
        chat->addMessageToDataSource(card);
        Message next = CustomerServiceClient::localReceivedMessage(QStringLiteral("next"), service, service);
        // Counted from the card's own stamp, so the gap is exact however long the steps in between
        // take.
        next.timestamp = card.timestamp + c.nextAfterMs;
        chat->addMessageToDataSource(next);
        ASSERT_TRUE(waitUntil([&] { return chat->messsagesSource().size() == 3; }));
        ASSERT_EQ(shape(*chat), c.before);
        const int cardRow = int(c.before.indexOf(QStringLiteral("card")));
        // Taken before the row is removed; both the send and the removal below need it.
        const MessageModelPtr model = std::get<MessageModelPtr>(chat->dataArray().at(cardRow));
        EXPECT_EQ(model->kind, ServiceMessageKind::Track);

        // The chat is told which row's button was pressed before the card is sent and removed. The
        // removal clears this index again, so it cannot point at the row that moves up into the
        // place.
        chat->setSnedButtonIndexPath(IndexPath{0, cardRow});
        chat->_sendTrackMessage(model->message);
        chat->deleteTrackMessage(model);
        EXPECT_FALSE(chat->snedButtonIndexPath());
        ASSERT_TRUE(waitUntil([&] { return chat->messsagesSource().size() == 2; }));
        ASSERT_TRUE(waitUntil([&] {
            for (const QJsonValue &entry : desk().received())
                if (entry.toObject().value("id").toString() == card.messageId)
                    return true;
            return false;
        })) << "the card reached the desk";
        // Its send has ended, and what that did to the list is applied.
        ASSERT_TRUE(waitUntil([&] { return !client.isSending(card.messageId); }));
        settle(*chat);
        // Both cases end alike: either the card went with its time row, or the time row stayed for
        // "next".
        EXPECT_EQ(shape(*chat).mid(0, 4), (QStringList{"T", "m1", "T", "next"}));
        EXPECT_EQ(texts(chat->messsagesSource()), (QStringList{"m1", "next", marker}));
        EXPECT_TRUE(inStep(*chat));
        close(chat);
    }
}

// An agent's reply stamped by a desk clock behind, or a failed message sent
// again (it moves to the end), is not shown again by the next pull.
TEST_F(ServiceChatDeskTest, APullNeverShowsAMessageTwice)
{
    struct Case {
        const char *name;
        bool resend;  // else a reply stamped ten minutes behind arrives
        QStringList after;
    };
    const Case cases[] = {
        {"a reply stamped ten minutes behind", false, {"m1", "m2", "reply", "after"}},
        {"a failed message sent again", true, {"m1", "m2", "earlier", "after"}},
    };
    CustomerServiceClient &client = CustomerServiceClient::shared();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        user = visitor();
        ASSERT_TRUE(desk().setWelcome(QStringLiteral("")));
        const qint64 now = Clock::nowMs();
        // Prepares a message that has already failed before the chat opens: a silent desk, a short
        // time-out and a stamp an hour back. Silence and time-out are then undone, so that sending
        // it again can succeed.
        if (c.resend) {
            // Failed an hour ago, older than the history.
            ASSERT_TRUE(desk().setSilent(true));
            client.setOperationTimeoutMs(600);
            Message earlier = client.textMessage(QStringLiteral("earlier"), service);
            earlier.timestamp = now - 3600000;
            client.sendMessage(earlier, nullptr, {});
            ASSERT_TRUE(waitUntil([&] { return !client.isSending(earlier.messageId); }));
            ASSERT_TRUE(desk().setSilent(false));
            client.setOperationTimeoutMs(20000);
        }
        storeHistory(2, 60000, now - 120000);
        HDMessageViewController *chat = open();
        // The history's two messages, and the failed one where there is one.
        ASSERT_TRUE(waitUntil([&] { return chat->messsagesSource().size() == (c.resend ? 3 : 2); }));
        if (c.resend) {
            ASSERT_EQ(chat->messsagesSource().first().body.text, QStringLiteral("earlier"));
            // Index 1, because the time row comes first; the failed message is the oldest.
            const MessageModelPtr failed = std::get<MessageModelPtr>(chat->dataArray().at(1));
            ASSERT_EQ(failed->message.status, Message::Status::Failed);
            chat->statusButtonSelected(failed, nullptr);
            // Sending again moves the message to the end of the list, so it is looked for there
            // and not at its old place.
            ASSERT_TRUE(waitUntil([&] {
                return chat->messsagesSource().last().body.text == QLatin1String("earlier") &&
                       chat->messsagesSource().last().status == Message::Status::Succeed;
            }));
        } else {
            // Stamped ten minutes before m1, yet it arrives last and is expected to stay behind
            // m2.
            ASSERT_TRUE(desk().write({{"to", user}, {"kind", 1}, {"body", "reply"}, {"id", user + "-reply"},
                                      {"time", double(now - 120000 - 600000)}}));
            ASSERT_TRUE(waitUntil([&] { return row(*chat, QStringLiteral("reply")); }));
        }
        // The message at the end of the list now has an older stamp than m1. A pull that looked
        // for older messages by time alone would find it and show it a second time.
        chat->tableViewDidTriggerHeaderRefresh();
        // What the desk writes next shows once the pull is applied.
        ASSERT_TRUE(desk().write({{"to", user}, {"kind", 1}, {"body", "after"}, {"id", user + "-after"}}));
        ASSERT_TRUE(waitUntil([&] { return row(*chat, QStringLiteral("after")); }));
        // A repeated message would make this list longer; the rows are compared as well, since
        // they are kept apart from the messages.
        EXPECT_EQ(texts(chat->messsagesSource()), c.after);
        QStringList shown = shape(*chat);
        shown.removeAll(QStringLiteral("T"));
        EXPECT_EQ(shown, c.after);
        EXPECT_TRUE(inStep(*chat));
        close(chat);
    }
}

// A restart with a kept log-in skips the log-in: the welcome waits until
// the client has signed in again and carries its token.
TEST_F(ServiceChatDeskTest, TheWelcomeComesAfterARestartWithAKeptLogIn)
{
    ASSERT_TRUE(desk().setWelcome(QStringLiteral("您好，有什么可以帮您？")));
    CustomerServiceClient &client = CustomerServiceClient::shared();
    restartClient();
    // Makes sure the client really is in the state under test: a log-in is known from before, so
    // the chat does not log in itself.
    ASSERT_TRUE(client.isLoggedInBefore());
    const int asked = int(desk().welcomes().size());
    HDMessageViewController *chat = open();
    ASSERT_TRUE(waitUntil([&] { return row(*chat, QStringLiteral("您好，有什么可以帮您？")); }));
    EXPECT_TRUE(client.isSignedIn());
    ASSERT_EQ(desk().welcomes().size(), asked + 1) << "asked once";
    // A request made before the client had signed in would carry an empty token and end right
    // after the equals sign.
    EXPECT_FALSE(desk().welcomes().last().endsWith(QStringLiteral("&token=")));
}

// The desk's receipt after the send's time-out: the failed row turns
// delivered, and its status button sends nothing again.
TEST_F(ServiceChatDeskTest, AReceiptAfterTheTimeOutTurnsAFailedRowDelivered)
{
    ASSERT_TRUE(desk().setWelcome(QStringLiteral("")));
    HDMessageViewController *chat = open();
    ASSERT_TRUE(desk().setSilent(true));
    CustomerServiceClient::shared().setOperationTimeoutMs(600);
    chat->sendTextMessage(QStringLiteral("到账了吗"));
    ASSERT_TRUE(waitUntil([&] { return rowIs(*chat, QStringLiteral("到账了吗"), Message::Status::Failed); }));
    const QString id = row(*chat, QStringLiteral("到账了吗"))->messageId;
    // The silent desk did get the message and only withheld its receipt, which is why the receipt
    // can still come later.
    ASSERT_TRUE(waitUntil([&] { return timesAtDesk(id) == 1; }));

    ASSERT_TRUE(desk().receipt(user, id));
    ASSERT_TRUE(waitUntil([&] { return rowIs(*chat, QStringLiteral("到账了吗"), Message::Status::Succeed); }));
    EXPECT_EQ(chat->messsagesSource().last().status, Message::Status::Succeed);
    const auto *cell = qobject_cast<HDBaseMessageCell *>(chat->tableView()->cellForRow({0, 1}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->model()->status(), int(Message::Status::Succeed));
    EXPECT_TRUE(inStep(*chat));

    ASSERT_TRUE(desk().setSilent(false));
    CustomerServiceClient::shared().setOperationTimeoutMs(20000);
    // On a failed row this button sends the message again; now that the row is delivered it must
    // do nothing.
    chat->statusButtonSelected(std::get<MessageModelPtr>(chat->dataArray().at(1)), nullptr);
    // Also serves as a barrier: when this message has been delivered, a repeat of the first one
    // would have reached the desk ahead of it and been counted.
    chat->sendTextMessage(QStringLiteral("下一条"));
    ASSERT_TRUE(waitUntil([&] { return rowIs(*chat, QStringLiteral("下一条"), Message::Status::Succeed); }));
    EXPECT_EQ(timesAtDesk(id), 1) << "sent once";
    EXPECT_EQ(texts(chat->messsagesSource()), (QStringList{"到账了吗", "下一条"}));
}

// The member leaves the chat while a send is under way and opens it again:
// the new chat shows the send's outcome when it comes.
TEST_F(ServiceChatDeskTest, AReopenedChatFollowsTheOutcomeOfASendUnderWay)
{
    struct Case {
        const char *name;
        bool delivered;  // else the send fails at its time-out
    };
    const Case cases[] = {{"the desk's receipt comes", true}, {"the time-out comes", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        user = visitor();
        ASSERT_TRUE(desk().setWelcome(QStringLiteral("")));
        ASSERT_TRUE(desk().setSilent(true));
        // Holds time still, so the send remains under way while the chat is closed and opened
        // again, however long that takes. The time-out comes when the test advances the clock.
        ManualClock clock;
        HDMessageViewController *first = open();
        first->sendTextMessage(QStringLiteral("还在吗"));
        ASSERT_TRUE(waitUntil([&] { return row(*first, QStringLiteral("还在吗")); }));
        const QString id = row(*first, QStringLiteral("还在吗"))->messageId;
        // The send must have reached the desk before the chat closes, so that the receipt below
        // refers to a message the desk knows.
        ASSERT_TRUE(waitUntil([&] { return timesAtDesk(id) == 1; }));
        close(first);

        HDMessageViewController *second = open();
        ASSERT_TRUE(waitUntil([&] { return row(*second, QStringLiteral("还在吗")); }));
        const Message::Status underWay = row(*second, QStringLiteral("还在吗"))->status;
        // Either status is accepted: the point is that the new chat shows a send that has not
        // ended, and not a failure.
        EXPECT_TRUE(underWay == Message::Status::Pending || underWay == Message::Status::Delivering);
        // The outcome is brought about after the second chat has opened, so it has to reach a chat
        // that did not start the send. The clock moves by 20000 ms, the full operation time-out
        // set in TearDown().
        if (c.delivered)
            ASSERT_TRUE(desk().receipt(user, id));
        else
            clock.advance(20000);
        const Message::Status outcome = c.delivered ? Message::Status::Succeed : Message::Status::Failed;
        ASSERT_TRUE(waitUntil([&] { return rowIs(*second, QStringLiteral("还在吗"), outcome); }));
        // One row for the message and its time row: the outcome changes the existing row and adds
        // no second one.
        EXPECT_EQ(shape(*second), (QStringList{"T", "还在吗"}));
        EXPECT_TRUE(inStep(*second));
        close(second);
        ASSERT_TRUE(desk().setSilent(false));
    }
}

// A rating goes to the desk and is never a row, also in a chat opened
// again while it is under way.
TEST_F(ServiceChatDeskTest, ARatingUnderWayIsNoRowOfTheChatOpenedAgain)
{
    ASSERT_TRUE(desk().setWelcome(QStringLiteral("")));
    storeHistory(1, 0, Clock::nowMs() - 3600000);
    ASSERT_TRUE(desk().setSilent(true));
    HDMessageViewController *first = open();
    ASSERT_TRUE(waitUntil([&] { return first->messsagesSource().size() == 1; }));
    // Calls the method that the rating screen calls on its delegate, so no rating screen is needed
    // here.
    first->commitSatisfactionWithControlArguments(
        {{"serviceSessionId", "s1"}, {"inviteId", "i1"}, {"summary", "5"}}, QStringLiteral("enquiry"), {});
    ASSERT_TRUE(waitUntil([&] {
        // A rating has no text to look for; it is recognised by the "weichat" entry in its ext.
        // The desk is silent, so the send is still open when the first chat closes.
        for (const QJsonValue &entry : desk().received())
            if (CustomerServiceWire::extFromText(entry.toObject().value("ext").toString()).contains("weichat"))
                return true;
        return false;
    })) << "the rating is under way";
    close(first);

    HDMessageViewController *second = open();
    // A row for the rating would be in place before the marker shows, so its absence can be
    // checked right after this.
    settle(*second);
    EXPECT_EQ(texts(second->messsagesSource()), (QStringList{"m1", marker}));
    // m1 is an hour old, so the marker has a time row of its own.
    EXPECT_EQ(shape(*second), (QStringList{"T", "m1", "T", marker}));
}
