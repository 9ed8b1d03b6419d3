// The customer-service client's messages: sending, receipts and markers,
// history pages, edits, images going up and files coming down.
#include "platform/outside/CustomerServiceClient.h"
#include "platform/outside/CustomerServiceFiles.h"

#include "platform/core/AppCachesFolder.h"
#include "platform/core/AppDataFolder.h"
#include "platform/core/ManualClock.h"
#include "platform/chat/SqliteDatabase.h"
#include "platform/outside/CustomerServiceWire.h"
#include "platform/outside/ServiceMessageStore.h"
#include "tests/platform/outside/CustomerServiceFixture.h"
#include "tests/fixtures/prosody/PeerClient.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <optional>

using testing_support::pngBytes;
using testing_support::waitUntil;
using Message = CustomerServiceClient::Message;
using Status = Message::Status;

namespace {

// The account is both the recipient of the sends and the conversation id that messages() and
// loadMessages() are asked for, so one lookup under it gives both directions of the chat.
const QString &service = ServiceDesk::serviceAccount;

// The outcome of one send or download.
struct Outcome {
    // Empty until the completion runs, so a test dereferences it only after it has waited for
    // calls to reach 1.
    std::optional<Message> message;
    // Success is a null string, not just an empty one; the tests ask isNull().
    QString error;
    // Counted rather than flagged: a completion that runs a second time, for example from a
    // left-over time-out, shows as 2.
    int calls = 0;
    // The returned function writes through `this`. The Outcome therefore has to stay at its
    // address until the client has answered, which is why tests declare it as a local and then
    // wait on it.
    CustomerServiceClient::MessageCompletion completion()
    {
        return [this](const Message &done, const QString &failure) {
            message = done;
            error = failure;
            ++calls;
        };
    }
};

// Runs the request to its end and returns the body whatever the HTTP status was, so a caller
// judges by the bytes. An error page comes back as a body too.
QByteArray fetched(const QString &url)
{
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(QNetworkRequest(QUrl(url)));
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and only compiles in
    // a void function.
    EXPECT_TRUE(waitUntil([reply] { return reply->isFinished(); }));
    const QByteArray body = reply->readAll();
    // The body is read before this, as the reply owns its buffer. The manager would delete the
    // reply with itself anyway; deleting it first is allowed and takes it off the manager's
    // children.
    delete reply;
    return body;
}

// What the desk recorded of the message `id`.
QJsonObject atDesk(const ServiceDesk &desk, const QString &id)
{
    // Asks the desk again on each call, so the function can be polled inside waitUntil. The first
    // entry with the id wins, and an empty object means that the desk has not recorded the
    // message.
    for (const QJsonValue &entry : desk.received()) {
        if (entry.toObject().value("id").toString() == id)
            return entry.toObject();
    }
    return {};
}

class CustomerServiceMessagingTest : public CustomerServiceFixture {
protected:
    // Sends and waits for the completion.
    // Past the client's own 20 s limit of a send, so the send always answers first.
    static Outcome sent(CustomerServiceClient &client, const Message &message)
    {
        // The completion holds this local's address, so the function may not return before the
        // answer has come.
        Outcome outcome;
        client.sendMessage(message, nullptr, outcome.completion());
        EXPECT_TRUE(waitUntil([&] { return outcome.calls == 1; }, 30000));
        return outcome;
    }
    // Looks the id up in what the client itself lists for the conversation, not in the database
    // file. Nullopt covers a deleted message, one never stored and one filed under another
    // conversation. The result is a copy, so it has to be fetched again to see a later change.
    static std::optional<Message> stored(CustomerServiceClient &client, const QString &id)
    {
        for (const Message &message : client.messages(service)) {
            if (message.messageId == id)
                return message;
        }
        return std::nullopt;
    }
};

}  // namespace

// Follows one send through its three witnesses: the completion, the delegate's status calls and
// the client's own list. It then compares the desk's record with what was built.
TEST_F(CustomerServiceMessagingTest, ASendGoesPendingThenDeliveringThenDeliveredOnTheDesksReceipt)
{
    // Declared before the client, so it is destroyed after it: the client is given a bare pointer
    // to the recorder and may still call it while it shuts down.
    CustomerServiceRecorder recorder;
    auto client = started(&recorder);
    const QString user = loggedIn(*client);
    // Nested objects, so that the comparisons below also show that depth survives both the store
    // and the trip to the desk.
    const QJsonObject ext{{"msgtype", QJsonObject{{"choice", QJsonObject{{"menuid", "7"}}}}}};
    const Message message = client->textMessage(QStringLiteral("充值问题"), service, ext);

    Outcome outcome;
    client->sendMessage(message, nullptr, outcome.completion());
    // No event has been processed since sendMessage returned, so this and the next check show that
    // the message is registered and listed within the call itself, before the network has had a
    // turn.
    EXPECT_TRUE(client->isSending(message.messageId));
    EXPECT_EQ(client->messages(service).size(), 1) << "stored at once";
    ASSERT_TRUE(waitUntil([&] { return outcome.calls == 1; }));

    EXPECT_TRUE(outcome.error.isNull()) << qPrintable(outcome.error);
    EXPECT_EQ(outcome.message->status, Status::Succeed);
    // Pending is the state a message is built with and is not reported; the delegate hears only of
    // the two changes after it.
    EXPECT_EQ(recorder.statuses, (QList<Status>{Status::Delivering, Status::Succeed}));
    EXPECT_FALSE(client->isSending(message.messageId));
    const std::optional<Message> kept = stored(*client, message.messageId);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->status, Status::Succeed);
    EXPECT_EQ(kept->direction, Message::Direction::Send);
    EXPECT_EQ(kept->from, user);
    EXPECT_EQ(kept->ext, ext);

    // No wait is needed here: the desk's receipt ended the send, so the desk has the message
    // already.
    const QJsonObject record = atDesk(desk(), message.messageId);
    EXPECT_EQ(record.value("from").toString(), user);
    EXPECT_EQ(record.value("to").toString(), service);
    EXPECT_EQ(record.value("body").toString(), QStringLiteral("充值问题"));
    // The desk keeps the kind as text, and the ext too, which is why the ext is parsed back before
    // it is compared. Comparing objects leaves the order of the keys out of it.
    EXPECT_EQ(record.value("kind").toString(), QStringLiteral("1"));
    EXPECT_EQ(CustomerServiceWire::extFromText(record.value("ext").toString()), ext);
}

// Walks one message id through time-out, failure and resend. Each of the three sendMessage calls
// has an Outcome of its own, so it stays visible which call was answered and how often.
TEST_F(CustomerServiceMessagingTest, ASilentDeskFailsTheSendAtTheTimeOutAndAResendIsDeliveredUnderItsOneRecord)
{
    CustomerServiceRecorder recorder;
    auto client = started(&recorder);
    loggedIn(*client);
    // A silent desk still records what arrives, as the wait for its record shows; it only sends no
    // receipt. The send is thus written but never confirmed.
    ASSERT_TRUE(desk().setSilent(true));
    // Made after the login, so that signing in does not depend on a clock that stands still. It is
    // not passed to the client, yet the client's time-out follows it: from here on those 20 s pass
    // only through advance().
    ManualClock clock;
    const Message message = client->textMessage(QStringLiteral("在吗"), service);
    Outcome outcome;
    client->sendMessage(message, nullptr, outcome.completion());
    ASSERT_TRUE(waitUntil([&] { return !atDesk(desk(), message.messageId).isEmpty(); }));
    // The desk having the message and the client reporting it as written are two events, so each
    // has its own wait. Only after the second is the status Delivering certain.
    ASSERT_TRUE(waitUntil([&] { return recorder.statuses.size() == 1; }));
    EXPECT_EQ(stored(*client, message.messageId)->status, Status::Delivering);

    // Sent again while under way: not a second time.
    Outcome twice;
    // The refusal answers this call alone: it gets an error, while the message it reports is still
    // Delivering and the first send keeps waiting.
    client->sendMessage(message, nullptr, twice.completion());
    ASSERT_TRUE(waitUntil([&] { return twice.calls == 1; }));
    EXPECT_FALSE(twice.error.isNull());
    EXPECT_EQ(twice.message->status, Status::Delivering);
    EXPECT_TRUE(client->isSending(message.messageId));

    // One millisecond short of the 20000 limit. The single millisecond added below then reaches
    // it, which pins the limit exactly instead of only showing that some time-out exists.
    clock.advance(19999);
    QCoreApplication::processEvents();  // what the timers due so far queued
    EXPECT_EQ(outcome.calls, 0) << "still waiting for the receipt";
    clock.advance(1);
    ASSERT_TRUE(waitUntil([&] { return outcome.calls == 1; }));
    EXPECT_FALSE(outcome.error.isNull());
    EXPECT_EQ(outcome.message->status, Status::Failed);
    EXPECT_EQ(stored(*client, message.messageId)->status, Status::Failed);
    EXPECT_FALSE(client->isSending(message.messageId));

    ASSERT_TRUE(desk().setSilent(false));
    Outcome again;
    // The failed message goes back in as the completion returned it, with the same id, so the
    // store's record is reused and the chat does not grow.
    client->sendMessage(*outcome.message, nullptr, again.completion());
    // Checked as not Failed rather than as Pending, so the check leaves open how far the new send
    // has got by now.
    EXPECT_NE(stored(*client, message.messageId)->status, Status::Failed) << "pending again";
    ASSERT_TRUE(waitUntil([&] { return again.calls == 1; }));
    EXPECT_TRUE(again.error.isNull()) << qPrintable(again.error);
    // The first send's time-out, had it been left, must not touch the resend.
    clock.advance(20000);
    QCoreApplication::processEvents();
    // The resend began at 20000 on the manual clock, and the clock now stands at 40000, the
    // resend's own limit. A timer left over from either send would have called a completion or
    // turned the message to Failed by now.
    EXPECT_EQ(again.calls, 1);
    EXPECT_EQ(client->messages(service).size(), 1);
    EXPECT_EQ(stored(*client, message.messageId)->status, Status::Succeed);
}

// Two ways to fail without a time-out: the connection is cut while a message waits for its
// receipt, and a message is sent while there is no connection at all.
TEST_F(CustomerServiceMessagingTest, ACutConnectionFailsTheSendsUnderWayAndOnesThatCannotBeWritten)
{
    auto client = started();
    const QString user = loggedIn(*client);
    // Without silence the receipt could end the first send before the connection is cut, and
    // nothing would be under way.
    ASSERT_TRUE(desk().setSilent(true));
    CustomerServiceRecorder recorder;
    client->addChatManagerDelegate(&recorder);
    Outcome cut;
    const Message underWay = client->textMessage(QStringLiteral("一"), service);
    client->sendMessage(underWay, nullptr, cut.completion());
    // Delivering is the first status reported, so one entry means the message was written. Cutting
    // earlier would test an unsent message instead.
    ASSERT_TRUE(waitUntil([&] { return recorder.statuses.size() == 1; }));
    // The number of sessions cut: exactly one shows that the visitor was connected once and that
    // the cut hit this client.
    ASSERT_EQ(desk().drop(user), 1);
    ASSERT_TRUE(waitUntil([&] { return cut.calls == 1; }));
    EXPECT_EQ(cut.message->status, Status::Failed);
    EXPECT_FALSE(cut.error.isNull());

    // Sent right after the cut, before the client has had time to connect again. The failure has
    // to reach the store as well, so that the chat can show it.
    const Outcome offline = sent(*client, client->textMessage(QStringLiteral("二"), service));
    EXPECT_EQ(offline.message->status, Status::Failed);
    EXPECT_FALSE(offline.error.isNull());
    EXPECT_EQ(stored(*client, offline.message->messageId)->status, Status::Failed);

    ASSERT_TRUE(desk().setSilent(false));
    // The client comes back by itself; no login is called here. The wait is for the desk to see
    // the visitor's presence, since a resend before that could fail as the offline one did.
    ASSERT_TRUE(waitUntil([&] { return desk().visitor(user).value("available").toInt() == 1; }));
    // Takes the copy that the completion handed back, whose id is that of `underWay`; the check
    // below finds the record under that id.
    const Outcome resent = sent(*client, *cut.message);
    EXPECT_TRUE(resent.error.isNull()) << qPrintable(resent.error);
    EXPECT_EQ(stored(*client, underWay.messageId)->status, Status::Succeed);
}

// Two sent messages are needed: with one alone, a marker that flagged the whole conversation would
// pass unnoticed.
TEST_F(CustomerServiceMessagingTest, TheDesksDisplayedMarkerSetsTheAgentReadFlagOfThatSentMessageOnly)
{
    CustomerServiceRecorder recorder;
    auto client = started(&recorder);
    const QString user = loggedIn(*client);
    const Outcome first = sent(*client, client->textMessage(QStringLiteral("一"), service));
    const Outcome second = sent(*client, client->textMessage(QStringLiteral("二"), service));
    // The desk's message is given an id so that a marker can name it. It is a message the client
    // holds, but one it received, so the agent's read flag does not apply to it.
    ASSERT_TRUE(desk().write(text(user, QStringLiteral("客服"), QStringLiteral("from-desk"))));
    ASSERT_TRUE(waitUntil([&] { return recorder.received.size() == 1; }));
    // The receipt has come by now, and it means delivered only; being read is a separate step.
    EXPECT_FALSE(first.message->isReadAcked);

    // Markers for a received message and for an unknown id change nothing.
    ASSERT_TRUE(desk().displayed(user, QStringLiteral("from-desk")));
    ASSERT_TRUE(desk().displayed(user, QStringLiteral("nothing")));
    ASSERT_TRUE(desk().displayed(user, second.message->messageId));
    // The markers come in order: the last one's flag comes after the other two were handled.
    ASSERT_TRUE(waitUntil([&] { return !recorder.read.isEmpty(); }));
    // Exactly one call: the markers for the received message and for the unknown id were handled
    // before this one and told the delegate nothing.
    ASSERT_EQ(recorder.read.size(), 1);
    EXPECT_EQ(recorder.read.first().messageId, second.message->messageId);
    EXPECT_TRUE(recorder.read.first().isReadAcked);
    EXPECT_TRUE(stored(*client, second.message->messageId)->isReadAcked);
    EXPECT_FALSE(stored(*client, first.message->messageId)->isReadAcked);
    EXPECT_FALSE(stored(*client, QStringLiteral("from-desk"))->isReadAcked);
}

// An agent may read a message before its receipt comes: the receipt ends the
// send and keeps the read mark.
TEST_F(CustomerServiceMessagingTest, AReadMarkBeforeTheReceiptIsKeptWhenTheReceiptComes)
{
    CustomerServiceRecorder recorder;
    auto client = started(&recorder);
    const QString user = loggedIn(*client);
    ASSERT_TRUE(desk().setSilent(true));
    const Message message = client->textMessage(QStringLiteral("在吗"), service);
    Outcome outcome;
    client->sendMessage(message, nullptr, outcome.completion());
    // The marker may only be sent once the message has been written, and the Delivering status is
    // the sign of that.
    ASSERT_TRUE(waitUntil([&] { return recorder.statuses.size() == 1; })) << "written";
    ASSERT_TRUE(desk().displayed(user, message.messageId));
    ASSERT_TRUE(waitUntil([&] { return recorder.read.size() == 1; }));
    EXPECT_EQ(outcome.calls, 0) << "still waiting for the receipt";

    // receipt() sends one by hand even though the desk is set silent, which lets the test place it
    // after the read marker.
    ASSERT_TRUE(desk().receipt(user, message.messageId));
    ASSERT_TRUE(waitUntil([&] { return outcome.calls == 1; }));
    EXPECT_TRUE(outcome.error.isNull()) << qPrintable(outcome.error);
    EXPECT_EQ(outcome.message->status, Status::Succeed);
    // The completion has to report the message as it stands now. The copy given to sendMessage was
    // unread, so finishing the send from that copy would lose the mark, both here and in the
    // store.
    EXPECT_TRUE(outcome.message->isReadAcked);
    EXPECT_TRUE(stored(*client, message.messageId)->isReadAcked);
    EXPECT_EQ(stored(*client, message.messageId)->status, Status::Succeed);
}

// Builds a chat of 20 received and 5 sent messages, then pulls it in tens from the newest
// backwards and puts the pages together again, to compare them with the whole list.
TEST_F(CustomerServiceMessagingTest, HistoryComesInPagesOldestFirstWithTheSentOnesUntilNoneAreLeft)
{
    CustomerServiceRecorder recorder;
    auto client = started(&recorder);
    const QString user = loggedIn(*client);
    // An hour back: the 20 received messages are one second apart and end 19 s after this, far
    // before the sends that are stamped now. The sent ones therefore sort last.
    const qint64 start = QDateTime::currentMSecsSinceEpoch() - 3600000;
    for (int i = 0; i < 20; ++i) {
        QJsonObject message = text(user, QStringLiteral("收到%1").arg(i), QStringLiteral("r%1").arg(i));
        // JSON numbers are doubles, which hold whole numbers exactly up to 2^53; a time in
        // milliseconds is far below that.
        message.insert("time", double(start + i * 1000));
        ASSERT_TRUE(desk().write(message));
    }
    ASSERT_TRUE(waitUntil([&] { return recorder.received.size() == 20; }));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(sent(*client, client->textMessage(QStringLiteral("发出%1").arg(i), service)).error.isNull());
    const QList<Message> all = client->messages(service);
    ASSERT_EQ(all.size(), 25);

    // Filled beforehand, so that a null after the first load shows that a successful call clears
    // the caller's string and does not merely leave it alone.
    QString error = QStringLiteral("unset");
    QList<Message> pages;
    QList<int> sizes;
    QString before;
    // Four pulls suffice for 25 messages: 10, 10, 5 and an empty page. The fixed limit also ends
    // the loop if paging were to repeat itself.
    for (int pull = 0; pull < 4; ++pull) {
        // `before` is null on the first pull, which asks for the newest page. Later it is an id
        // that is itself left out of the page: the first page runs from r15 to the last sent
        // message, and the next, before r15, from r5 to r14.
        const QList<Message> page = client->loadMessages(service, before, 10, &error);
        EXPECT_TRUE(error.isNull()) << qPrintable(error);
        sizes.append(page.size());
        if (page.isEmpty())
            break;
        // Equal timestamps pass this check; the exact order is settled by comparing the ids with
        // the full list below.
        EXPECT_TRUE(std::is_sorted(page.begin(), page.end(),
                                   [](const Message &a, const Message &b) { return a.timestamp < b.timestamp; }));
        // Each page is older than the ones before it, so it goes in front.
        pages = page + pages;
        before = page.first().messageId;
    }
    EXPECT_EQ(sizes, (QList<int>{10, 10, 5, 0}));
    ASSERT_EQ(pages.size(), 25);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(pages.at(i).messageId, all.at(i).messageId) << i;
    EXPECT_EQ(pages.last().direction, Message::Direction::Send);
    EXPECT_EQ(pages.last().body.text, QStringLiteral("发出4"));

    EXPECT_TRUE(client->loadMessages(service, QStringLiteral("nothing"), 10, &error).isEmpty());
    // An id that is not in the store and a conversation that holds nothing are told apart: the
    // first sets the error, the second gives an empty page and a null error. A chat can thus tell
    // a failed load from the end of the history.
    EXPECT_FALSE(error.isNull()) << "an unknown start is an error";
    EXPECT_TRUE(client->loadMessages(QStringLiteral("other"), {}, 10, &error).isEmpty());
    EXPECT_TRUE(error.isNull());
}

// Changes the store in one run and reads it in the next. The inner block ends the first client, so
// what the second one shows was read back and not remembered.
TEST_F(CustomerServiceMessagingTest, DeletesAndExtUpdatesLastInTheStore)
{
    CustomerServiceRecorder recorder;
    // Outlives the block, as the second client is checked to have come back as this same visitor.
    QString user;
    const QJsonObject transferred{{"weichat", QJsonObject{{"ctrlType", "TransferToKfHint"}}}, {"hasTransfer", true}};
    QString sentId;
    {
        auto client = started(&recorder);
        user = loggedIn(*client);
        QJsonObject offer = text(user, QStringLiteral("转人工？"), QStringLiteral("offer"));
        offer.insert("ext", QJsonObject{{"weichat", QJsonObject{{"ctrlType", "TransferToKfHint"}}}});
        ASSERT_TRUE(desk().write(offer));
        ASSERT_TRUE(waitUntil([&] { return recorder.received.size() == 1; }));
        sentId = sent(*client, client->textMessage(QStringLiteral("删掉我"), service)).message->messageId;

        // A copy of the message as the delegate got it. Only its ext differs, and the text is
        // checked at the end to have stayed as it was.
        Message changed = recorder.received.first();
        changed.ext.insert("hasTransfer", true);
        EXPECT_TRUE(client->updateMessage(changed));
        EXPECT_TRUE(client->deleteMessage(service, sentId));
        // False means that nothing was removed. A second delete of the same id gives it, and so
        // does the right id under the wrong conversation on the next line.
        EXPECT_FALSE(client->deleteMessage(service, sentId)) << "gone already";
        EXPECT_FALSE(client->deleteMessage(QStringLiteral("other"), QStringLiteral("offer")));
        Message unknown = changed;
        unknown.messageId = QStringLiteral("nothing");
        // An update does not insert: an id the store does not hold is refused, so no stray record
        // appears in the later run.
        EXPECT_FALSE(client->updateMessage(unknown));
    }
    auto later = started();
    // No login is called: the new client takes up the last visitor by itself. The messages belong
    // to a visitor, so the list is read only after the name is back.
    ASSERT_TRUE(waitUntil([&] { return later->currentUsername() == user; }));
    const QList<Message> kept = later->messages(service);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().messageId, QStringLiteral("offer"));
    EXPECT_EQ(kept.first().ext, transferred);
    EXPECT_EQ(kept.first().body.text, QStringLiteral("转人工？")) << "only the ext changed";
}

// Builds one message with each builder and checks them all before one is sent. The control message
// and the command are then sent, to compare what the desk and the store make of each.
TEST_F(CustomerServiceMessagingTest, TheBuildersAddressTheVisitorsMessagesAndCommandsReachTheDeskUnstored)
{
    auto client = started();
    const QString user = loggedIn(*client);
    const QJsonObject args{{"serviceSessionId", "s1"}, {"inviteId", "i1"}, {"summary", "5"}};
    const QByteArray png = pngBytes(8);
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    struct Case {
        const char *name;
        Message message;
        int kind;
        QString text, displayName, action;
        QJsonObject ext;
    };
    // The messages are built right here, while the table is filled. The code after the loop picks
    // out rows 1, 3 and 4 by number, so a row added or moved above them changes what it tests.
    const Case cases[] = {
        {"text", client->textMessage(QStringLiteral("你好"), service), 1, QStringLiteral("你好"), {}, {}, {}},
        {"control content", client->controlMessage({}, service, QStringLiteral("enquiry"), args), 1, {}, {}, {},
         {{"weichat", QJsonObject{{"ctrlType", "enquiry"}, {"ctrlArgs", args}}}}},
        {"image from data", client->imageMessage(png, QStringLiteral("image"), service), 2, QStringLiteral("image"),
         QStringLiteral("image"), {}, {}},
        {"image from a picture", client->imageMessage(picture, service), 2, QStringLiteral("image.jpg"),
         QStringLiteral("image.jpg"), {}, {}},
        {"command", client->commandMessage(QStringLiteral("TransferToKf"), service, args), 1, {}, {},
         QStringLiteral("TransferToKf"), args},
    };
    // Collected over the rows to show that no two builders give out the same id; the store finds a
    // message by its id.
    QStringList ids;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Message &m = c.message;
        EXPECT_FALSE(m.messageId.isEmpty());
        EXPECT_FALSE(ids.contains(m.messageId));
        ids.append(m.messageId);
        EXPECT_EQ(m.from, user);
        EXPECT_EQ(m.to, service);
        EXPECT_EQ(m.conversationId, service);
        EXPECT_EQ(m.direction, Message::Direction::Send);
        EXPECT_EQ(m.status, Status::Pending);
        EXPECT_EQ(m.body.kind, c.kind);
        EXPECT_EQ(m.body.text, c.text);
        EXPECT_EQ(m.body.displayName, c.displayName);
        EXPECT_EQ(m.action, c.action);
        EXPECT_EQ(m.ext, c.ext);
        // The image kind is 2 in the table. Such a message carries files of its own from the
        // start: the picture counts as downloaded, since it lies on this machine already.
        if (c.kind == Message::Image) {
            EXPECT_TRUE(QFileInfo(m.body.localPath).isFile());
            EXPECT_EQ(m.body.downloadStatus, Message::Downloaded);
            EXPECT_EQ(QFileInfo(m.body.localPath).size(), m.body.fileLength);
            // Its thumbnail is made apart from the picture, and appears soon after.
            EXPECT_NE(m.body.thumbnailLocalPath, m.body.localPath);
            // The status says Downloaded at once, while the thumbnail file may still be in the
            // making. The next check therefore polls until the file loads as an image.
            EXPECT_EQ(m.body.thumbnailDownloadStatus, Message::Downloaded);
            EXPECT_TRUE(waitUntil([&] { return !QImage(m.body.thumbnailLocalPath).isNull(); }));
        }
    }
    // Only the size is compared: the picture is given the name of a JPEG file, and that format
    // does not keep pixels exactly.
    EXPECT_TRUE(QImage(cases[3].message.body.localPath).size() == QSize(4, 3));

    const Outcome command = sent(*client, cases[4].message);
    EXPECT_TRUE(command.error.isNull()) << qPrintable(command.error);
    const Outcome rating = sent(*client, cases[1].message);
    EXPECT_TRUE(rating.error.isNull()) << qPrintable(rating.error);
    const QJsonObject commandAtDesk = atDesk(desk(), cases[4].message.messageId);
    // A command has the text kind 1 in the client, but the desk sees its action in the kind field,
    // with the arguments as its ext.
    EXPECT_EQ(commandAtDesk.value("kind").toString(), QStringLiteral("cmd:TransferToKf"));
    EXPECT_EQ(CustomerServiceWire::extFromText(commandAtDesk.value("ext").toString()), args);
    EXPECT_EQ(CustomerServiceWire::extFromText(atDesk(desk(), cases[1].message.messageId).value("ext").toString()),
              cases[1].ext);
    // Five messages were built and two were sent, yet only the control message is in the list:
    // building stores nothing, and a command is left out even after it was sent.
    ASSERT_EQ(client->messages(service).size(), 1) << "a command is not stored";
    EXPECT_EQ(client->messages(service).first().messageId, cases[1].message.messageId);

    // Needs no client, as it is a static function. The sender is a name to show and not an
    // account, so the conversation is passed separately; otherwise the message would not belong to
    // the desk's chat.
    const Message welcome = CustomerServiceClient::localReceivedMessage(QStringLiteral("欢迎"), QStringLiteral("在线客服"),
                                                                        service, {{"a", 1}});
    EXPECT_EQ(welcome.direction, Message::Direction::Receive);
    EXPECT_EQ(welcome.status, Status::Succeed);
    EXPECT_EQ(welcome.from, QStringLiteral("在线客服"));
    EXPECT_EQ(welcome.conversationId, service);
    EXPECT_EQ(welcome.ext, (QJsonObject{{"a", 1}}));
    EXPECT_EQ(client->messages(service).size(), 1) << "a local message is not stored";
}

// Checks the upload from both ends: the address the desk was told must serve the very bytes that
// the client was given.
TEST_F(CustomerServiceMessagingTest, AnImageGoesUpByHttpUploadAndReachesTheDeskAsOutOfBandData)
{
    auto client = started();
    loggedIn(*client);
    const QByteArray png = pngBytes(64);
    const Message image = client->imageMessage(png, QStringLiteral("image"), service);
    const Outcome outcome = sent(*client, image);
    ASSERT_TRUE(outcome.error.isNull()) << qPrintable(outcome.error);
    const QString url = atDesk(desk(), image.messageId).value("url").toString();
    EXPECT_TRUE(url.startsWith(QStringLiteral("http://127.0.0.1:"))) << qPrintable(url);
    EXPECT_EQ(atDesk(desk(), image.messageId).value("kind").toString(), QStringLiteral("2"));
    EXPECT_EQ(fetched(url), png);
    // After the upload the store holds both places: the address the desk can fetch from, and the
    // local file, so the sender's own picture needs no download.
    EXPECT_EQ(stored(*client, image.messageId)->body.remotePath, url);
    EXPECT_EQ(stored(*client, image.messageId)->body.localPath, image.body.localPath);

    // Many socket buffers long: it goes up whole and in order.
    QByteArray large(2000000, '\0');
    for (int i = 0; i < large.size(); ++i)
        large[i] = char(i * 7919 % 251);
    // These bytes are no picture, and this builder takes them as they are. What is tested is the
    // transport and not the decoding.
    const Message big = client->imageMessage(large, QStringLiteral("image"), service);
    ASSERT_TRUE(sent(*client, big).error.isNull());
    const QByteArray fetchedBig = fetched(atDesk(desk(), big.messageId).value("url").toString());
    EXPECT_EQ(fetchedBig.size(), large.size());
    // Compared inside EXPECT_TRUE so that a failure does not print two million bytes, as EXPECT_EQ
    // would try to.
    EXPECT_TRUE(fetchedBig == large) << "the same bytes";

    // An image whose file went missing fails without reaching the desk.
    Message missing = client->imageMessage(png, QStringLiteral("image"), service);
    // Removed after the message was built, so the message still names a path at which there is no
    // file.
    QFile::remove(missing.body.localPath);
    const Outcome failed = sent(*client, missing);
    EXPECT_EQ(failed.message->status, Status::Failed);
    // The send's completion has come by now, so an empty record means that the desk was never told
    // of the image and the agent sees no broken one.
    EXPECT_TRUE(atDesk(desk(), missing.messageId).isEmpty());
}

// Lets the desk send attachments with good, missing and refused addresses. For each one it
// compares the completion, the stored message, the delegate's call and the file on disk.
TEST_F(CustomerServiceMessagingTest, DownloadsFetchHttpIntoFilesTheClientNamesAndRefuseOtherSchemes)
{
    CustomerServiceRecorder recorder;
    auto client = started(&recorder);
    const QString user = loggedIn(*client);
    const QByteArray png = pngBytes(32);
    const Message up = client->imageMessage(png, QStringLiteral("image"), service);
    ASSERT_TRUE(sent(*client, up).error.isNull());
    // One upload gives a real address with known content; the rows that should succeed all fetch
    // it and are compared with the same bytes.
    const QString url = atDesk(desk(), up.messageId).value("url").toString();
    // The client's own folder for attachments, learned from a file it has written itself.
    const QString folder = QFileInfo(up.body.localPath).absolutePath();
    // The host and port are those of the running desk, so this row tests an answer that has no
    // file rather than a connection that fails.
    const QString missingUrl = QStringLiteral("http://127.0.0.1:%1/desk/nothing").arg(server->adminPort());

    struct Case {
        const char *name;
        QString id;
        int kind;
        QString url;
        bool thumbnail;
        int status;
    };
    // Ids, names and addresses all come from the sender. The row whose id is a path must still
    // succeed, with its file inside the client's folder. The last four rows must fail with an
    // error and leave no path.
    const Case cases[] = {
        {"image", QStringLiteral("img-1"), 2, url, false, Message::Downloaded},
        {"its thumbnail", QStringLiteral("img-2"), 2, url, true, Message::Downloaded},
        {"voice", QStringLiteral("voice-1"), 5, url, false, Message::Downloaded},
        {"an id that is a path", QStringLiteral("../../escape"), 6, url, false, Message::Downloaded},
        {"not found", QStringLiteral("gone-1"), 2, missingUrl, false, Message::DownloadFailed},
        {"a file address", QStringLiteral("file-1"), 6, QStringLiteral("file:///etc/passwd"), false,
         Message::DownloadFailed},
        {"an unknown scheme", QStringLiteral("ftp-1"), 3, QStringLiteral("ftp://127.0.0.1/v.mp4"), false,
         Message::DownloadFailed},
        {"no address", QStringLiteral("none-1"), 3, QString(), true, Message::DownloadFailed},
    };
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each message also carries a path as its file name, to show that this name has no say in
        // where the file goes.
        QJsonObject write{{"to", user}, {"kind", c.kind}, {"id", c.id}, {"name", "../../../named-by-message"}};
        if (!c.url.isEmpty())
            write.insert("url", c.url);
        ASSERT_TRUE(desk().write(write));
        // The recorder collects over all the rows, so the wait is for one more message than the
        // rows before have brought.
        ASSERT_TRUE(waitUntil([&] { return recorder.received.size() == index + 1; }));
        const Message arrived = recorder.received.last();
        EXPECT_EQ(c.thumbnail ? arrived.body.thumbnailDownloadStatus : arrived.body.downloadStatus,
                  Message::DownloadPending);
        // A picture's or a video's thumbnail and a voice's file are fetched as they come: that first.
        const bool fetchedOnArrival = c.kind == 2 || c.kind == 3 || c.kind == 5;
        ASSERT_TRUE(waitUntil([&] {
            // For the kinds fetched on arrival this waits until the delegate has heard of that
            // first fetch, failed or not. Kind 6, a plain file, is not fetched by itself, so its
            // condition holds at once.
            return !fetchedOnArrival || std::any_of(recorder.attachments.cbegin(), recorder.attachments.cend(),
                                                    [&](const Message &m) { return m.messageId == c.id; });
        }));
        // Counted after the automatic fetch has been reported, so the one entry more that is
        // expected below can only come from the download asked for here.
        const qsizetype attachments = recorder.attachments.size();
        Outcome outcome;
        if (c.thumbnail)
            client->downloadThumbnail(arrived, nullptr, outcome.completion());
        else
            client->downloadAttachment(arrived, nullptr, outcome.completion());
        ASSERT_TRUE(waitUntil([&] { return outcome.calls == 1; }));
        const Message::Body &body = outcome.message->body;
        const int status = c.thumbnail ? body.thumbnailDownloadStatus : body.downloadStatus;
        const QString path = c.thumbnail ? body.thumbnailLocalPath : body.localPath;
        EXPECT_EQ(status, c.status);
        // An error and a failed status have to go together: a null error if and only if the file
        // was downloaded.
        EXPECT_EQ(outcome.error.isNull(), c.status == Message::Downloaded) << qPrintable(outcome.error);
        const std::optional<Message> kept = stored(*client, c.id);
        ASSERT_TRUE(kept);
        EXPECT_EQ(c.thumbnail ? kept->body.thumbnailDownloadStatus : kept->body.downloadStatus, c.status);
        ASSERT_EQ(recorder.attachments.size(), attachments + 1);
        EXPECT_EQ(recorder.attachments.last().messageId, c.id);
        if (c.status == Message::Downloaded) {
            EXPECT_EQ(QFileInfo(path).absolutePath(), folder);
            EXPECT_TRUE(QFileInfo(path).fileName().endsWith(c.thumbnail ? ".thumbnail" : ".attachment"));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), png);
        } else {
            // A failed download leaves no path, so nothing can try to open a file that is not
            // there.
            EXPECT_TRUE(path.isEmpty());
        }
        ++index;
    }
    // Where the id "../../escape" would lead if it were joined to the folder as it stands. The
    // checks after it look for the sent file name, in the caches folder and as a part of a name in
    // the attachment folder.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath("../../escape.attachment")));
    EXPECT_FALSE(QFileInfo::exists(QDir(AppCachesFolder::path()).filePath("named-by-message")));
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        EXPECT_FALSE(name.contains("named-by-message")) << qPrintable(name);
}

// A file from the desk above the client's bound is cut off and not kept,
// a voice as a file; one at the bound is kept.
TEST_F(CustomerServiceMessagingTest, ADownloadAboveTheBoundFailsAndLeavesNoFile)
{
    // The bound is set from the size of this picture, so the rows lie exactly at it and one byte
    // below it, whatever the size is.
    const QByteArray png = pngBytes(32);
    struct Case {
        const char *name;
        qint64 bound;
        int kind;
        int status;
    } cases[] = {
        {"a file at the bound", png.size(), 6, Message::Downloaded},
        {"a file above it", png.size() - 1, 6, Message::DownloadFailed},
        {"a voice above it", png.size() - 1, 5, Message::DownloadFailed},
    };
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CustomerServiceRecorder recorder;
        // The bound is an option given at the start, so each row runs a client of its own. It does
        // not touch uploads: in the rows with size minus one, the same picture still goes up.
        CustomerServiceClient::Options bounded = options();
        bounded.maxDownloadBytes = c.bound;
        auto client = started(&recorder, bounded);
        const QString user = loggedIn(*client);
        const Message up = client->imageMessage(png, QStringLiteral("image"), service);
        ASSERT_TRUE(sent(*client, up).error.isNull());
        // A new id for each row gives each a target file of its own; the file kept in the first
        // row would otherwise be found by the check that a failed download leaves none.
        const QString id = QStringLiteral("bounded-%1").arg(index++);
        ASSERT_TRUE(desk().write(QJsonObject{
            {"to", user}, {"kind", c.kind}, {"id", id}, {"url", atDesk(desk(), up.messageId).value("url")}}));
        ASSERT_TRUE(waitUntil([&] { return !recorder.received.isEmpty(); }));
        Outcome outcome;
        client->downloadAttachment(recorder.received.last(), nullptr, outcome.completion());
        ASSERT_TRUE(waitUntil([&] { return outcome.calls == 1; }));
        EXPECT_EQ(outcome.message->body.downloadStatus, c.status);
        EXPECT_EQ(stored(*client, id)->body.downloadStatus, c.status);
        // Worked out from the id, as a failed message has an empty localPath and so could not say
        // where a left-over file would lie.
        const QString target = CustomerServiceFiles::path(id, QStringLiteral("attachment"));
        if (c.status == Message::Downloaded) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), png);
        } else {
            // The wording shows that the bound stopped the download and not some other failure
            // that ends in the same status.
            EXPECT_TRUE(outcome.error.contains(QStringLiteral("larger than"))) << qPrintable(outcome.error);
            EXPECT_TRUE(outcome.message->body.localPath.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(target));
        }
    }
}

TEST_F(CustomerServiceMessagingTest, TheWelcomeRouteAnswersOnlyTheDesksTenantAndTheVisitorsToken)
{
    auto client = started();
    // The name is fixed, so the account may be there already. Either the registration succeeds, or
    // a login shows that it exists with this password; the login below then runs in both cases.
    ASSERT_TRUE(client->registerUser(QStringLiteral("v+1"), QStringLiteral("pw")).isNull() ||
                client->login(QStringLiteral("v+1"), QStringLiteral("pw")).isNull());
    ASSERT_TRUE(client->login(QStringLiteral("v+1"), QStringLiteral("pw")).isNull());
    const QString token = client->accessToken();
    ASSERT_FALSE(token.isEmpty());
    // Encodes the values by percent signs. This matters for "v+1": a bare plus sign in a query is
    // commonly read as a space, so it is sent as v%2B1.
    const auto query = [](const QList<QPair<QString, QString>> &items) {
        QString encoded;
        for (const auto &[key, value] : items)
            encoded += (encoded.isEmpty() ? "" : "&") + key + "=" + QString::fromLatin1(QUrl::toPercentEncoding(value));
        return encoded;
    };
    // The order counts, as the table below names an item by its index here: 0 is the tenant, 4 the
    // token.
    const QList<QPair<QString, QString>> right{{"tenantId", "32844"}, {"orgName", "3281064371892106"},
                                               {"appName", "kefuchannelapp32844"}, {"userName", "v+1"},
                                               {"token", token}};
    struct Case {
        const char *name;
        int item;  // which of `right` changes; -1 none
        QString value;
        int status;
    };
    // Each row but the first changes one item, so a 403 can be put down to that item. "v 1" is
    // what "v+1" becomes if the plus sign is read as a space. The wrong token has the right length
    // and differs only in its first character.
    const Case cases[] = {
        {"all right", -1, {}, 200},
        {"another tenant", 0, "1", 403},
        {"another organisation", 1, "1", 403},
        {"an app of another tenant", 2, "kefuchannelapp1", 403},
        {"another visitor", 3, "v 1", 403},
        {"a wrong token", 4, (token.startsWith('0') ? "1" : "0") + token.mid(1), 403},
        {"no token", 4, "", 403},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy of the right items for each row, so that the changes do not add up.
        QList<QPair<QString, QString>> items = right;
        if (c.item >= 0)
            items[c.item].second = c.value;
        EXPECT_EQ(desk().welcome(query(items)).status, c.status);
    }
    // The standard body: the greeting object quoted inside the outer one.
    const QString body = QString::fromUtf8(desk().welcome(query(right)).body);
    EXPECT_TRUE(body.contains(QStringLiteral("\"greetingText\":\"{&quot;ext&quot;:"))) << qPrintable(body);
    QString unquoted = body;
    // The order matters. The inner quotes are restored first, then the outer ones around the
    // object dropped: "{&quot;a&quot;:1}" becomes "{"a":1}" and then {"a":1}. What was text inside
    // JSON is now a nested object that one parse can read.
    unquoted.replace("&quot;", "\"").replace("\"{", "{").replace("}\"", "}");
    const QJsonObject greeting = QJsonDocument::fromJson(unquoted.toUtf8()).object().value("greetingText").toObject();
    EXPECT_TRUE(greeting.value("ext").toObject().value("msgtype").toObject().contains("choice")) << qPrintable(unquoted);

    ASSERT_TRUE(desk().setWelcome(QStringLiteral("不是JSON")));
    // The text that was set comes back byte for byte, though it is no JSON, so a test can give the
    // client a broken greeting.
    EXPECT_EQ(desk().welcome(query(right)).body, QStringLiteral("不是JSON").toUtf8());
    // The desk is shared by the suite's cases, so the odd text is not left for the next one.
    ASSERT_TRUE(desk().setWelcome({}));
}

// Pages deep into a large store to show that each page ends right where the one after it began,
// with no row skipped or repeated.
TEST_F(CustomerServiceMessagingTest, PagesOfAStoreOfTenThousandFollowOneAnother)
{
    QTemporaryDir folder;
    // Opened before the rows are added, because opening it creates the message table that the
    // statement below fills.
    ServiceMessageStore store(folder.filePath("store.sqlite"));
    {
        // Filled in one statement: ten thousand single adds would take seconds.
        SqliteDatabase db(folder.filePath("store.sqlite"));
        // Row i has the id m and i, the text i and a time i seconds after the first. The ids are
        // not padded, so as text m10 comes before m2; only the times give the right order.
        ASSERT_TRUE(db.run(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9999) "
            "INSERT INTO message (owner, id, conversation, sender, recipient, direction, timestamp, status, kind, "
            "body, ext) SELECT 'visitor', 'm' || i, ?, ?, 'visitor', 1, 1700000000000 + i * 1000, 2, 1, "
            "json_object('text', CAST(i AS TEXT)), '{}' FROM n"), {service, service}));
    }
    const auto newest = store.page(QStringLiteral("visitor"), service, {}, 10);
    // The page is an optional: no value means that the read failed, which differs from an empty
    // page.
    ASSERT_TRUE(newest && newest->size() == 10);
    EXPECT_EQ(newest->first().body.text, QStringLiteral("9990"));
    EXPECT_EQ(newest->last().body.text, QStringLiteral("9999"));
    std::optional<QList<Message>> older;
    QString before = newest->first().messageId;
    // The newest page starts at 9990, and each round steps back by 10. After 100 rounds the page
    // starts at 9990 - 1000 = 8990 and ends at 8999.
    for (int i = 0; i < 100; ++i) {
        older = store.page(QStringLiteral("visitor"), service, before, 10);
        ASSERT_TRUE(older && older->size() == 10);
        before = older->first().messageId;
    }
    EXPECT_EQ(older->first().body.text, QStringLiteral("8990"));
    EXPECT_EQ(older->last().body.text, QStringLiteral("8999"));
}

TEST_F(CustomerServiceMessagingTest, AnAgentsMessagesReachTheDelegateOneByOneInOrder)
{
    CustomerServiceRecorder recorder;
    auto client = started(&recorder);
    const QString user = loggedIn(*client);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(desk().write(text(user, QStringLiteral("第%1条").arg(i))));
        // The next message is written only after this one has arrived, so last() is certain to be
        // the one just written.
        ASSERT_TRUE(waitUntil([&] { return recorder.received.size() == i + 1; }));
        EXPECT_EQ(recorder.received.last().body.text, QStringLiteral("第%1条").arg(i));
    }
}

// Sends the desk one key word at a time and checks the kind of answer, which gives other tests and
// screens a sample of each message the client has to show.
TEST_F(CustomerServiceMessagingTest, TheDesksOwnAgentAnswersKeyWordsWithEachKind)
{
    ASSERT_TRUE(desk().setAnswers(true));
    CustomerServiceRecorder recorder;
    auto client = started(&recorder);
    loggedIn(*client);
    struct Case {
        const char *word;
        int kind;
        QString key;  // a key path the answer's ext holds, "/"-separated
    };
    // The position counts: after the loop the first answer is read as the rating form and the
    // answer at index 4 as the web form.
    const Case cases[] = {
        {"评价", 1, "weichat/ctrlArgs/evaluationDegree"},
        {"转人工", 1, "weichat/ctrlArgs/serviceSessionId"},
        {"菜单", 1, "msgtype/choice/items"},
        {"文章", 1, "msgtype/articles"},
        {"表单", 1, "msgtype/html/url"},
        {"轨迹", 1, "msgtype/track"},
        {"订单", 1, "msgtype/order"},
        {"表情", 1, "msgtype/customMagicEmoji/url"},
        {"图片", 2, {}},
        {"语音", 5, {}},
        {"视频", 3, {}},
        {"位置", 4, {}},
        {"文件", 6, {}},
        {"别的", 1, {}},
    };
    int index = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        const Outcome outcome = sent(*client, client->textMessage(QString::fromUtf8(c.word), service));
        ASSERT_TRUE(outcome.error.isNull());
        // One answer and one read marker for each word. Waiting for both before the next word
        // keeps last() and the counts in step with the row.
        ASSERT_TRUE(waitUntil([&] { return recorder.received.size() == index + 1; }));
        ASSERT_TRUE(waitUntil([&] { return recorder.read.size() == index + 1; })) << "shown to the agent";
        const Message &answer = recorder.received.last();
        EXPECT_EQ(answer.body.kind, c.kind);
        // Starts at the whole ext and goes one key deeper each round. A missing key gives an
        // undefined value, which turns into an empty object on the next step, so a path broken
        // halfway still ends undefined and fails the check.
        QJsonValue value(answer.ext);
        for (const QString &key : c.key.split('/', Qt::SkipEmptyParts))
            value = value.toObject().value(key);
        EXPECT_TRUE(c.key.isEmpty() || !value.isUndefined()) << qPrintable(c.key);
        // The kinds that have a file behind them: their address must lead to the desk's media
        // route. A position, kind 4, has no file and is left out.
        if (c.kind == Message::Image || c.kind == Message::Voice || c.kind == Message::Video ||
            c.kind == Message::File)
            EXPECT_TRUE(answer.body.remotePath.contains("/desk/media/")) << qPrintable(answer.body.remotePath);
        ++index;
    }
    const QJsonArray degrees = recorder.received.first()
                                   .ext.value("weichat").toObject()
                                   .value("ctrlArgs").toObject()
                                   .value("evaluationDegree").toArray();
    ASSERT_EQ(degrees.size(), 5);
    for (const QJsonValue &degree : degrees)
        EXPECT_FALSE(degree.toObject().value("appraiseTags").toArray().isEmpty());
    const QString form = recorder.received.at(4).ext.value("msgtype").toObject().value("html").toObject().value("url").toString();
    EXPECT_TRUE(form.startsWith("http://localhost:")) << "a host of its own: " << qPrintable(form);
    // The copy is needed because replace() changes the string in place. With the number in place
    // of the name, the request does not depend on what localhost resolves to.
    EXPECT_TRUE(fetched(QString(form).replace("localhost", "127.0.0.1")).contains("<form"));

    // Its media come from the desk's folder, by plain names only.
    const QString media = QFileInfo(server->certificateFile()).dir().filePath("media");
    QDir().mkpath(media);
    QFile clip(QDir(media).filePath("clip.amr"));
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
    clip.write("#!AMR\n");
    // Closing writes out what is buffered; before that the server could find the file empty.
    clip.close();
    const QString base = QStringLiteral("http://127.0.0.1:%1/desk/media/").arg(server->adminPort());
    EXPECT_EQ(fetched(base + "clip.amr"), QByteArray("#!AMR\n"));
    // %2F is an encoded slash, so a server that decodes it and joins the result would leave the
    // media folder. fetched() returns a refusal's body as well, so the check is that none of the
    // configuration's text comes back.
    EXPECT_FALSE(fetched(base + "..%2Fprosody.cfg.lua").contains("VirtualHost"));
}

// Makes a database file with the table as it was, without a column for the agent's read mark, and
// opens it with the store of today.
TEST_F(CustomerServiceMessagingTest, AStoreMadeBeforeTheReadMarksOpensAndKeepsThem)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("old.sqlite");
    {
        // In a block of its own, so that this connection is closed before the store opens the
        // file.
        SqliteDatabase old(path);
        ASSERT_TRUE(old.run(QStringLiteral(
            "CREATE TABLE message (owner TEXT NOT NULL, id TEXT NOT NULL, conversation TEXT NOT NULL, sender TEXT, "
            "recipient TEXT, direction INTEGER, timestamp INTEGER, status INTEGER, kind INTEGER, body TEXT, ext TEXT, "
            "read INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (owner, id))")));
        ASSERT_TRUE(old.run(QStringLiteral("INSERT INTO message (owner, id, conversation, direction, timestamp, status, "
                                           "kind, body, ext) VALUES ('v', 'kept', ?, 1, 1, 2, 1, '{\"text\":\"旧\"}', '{}')"),
                            {service}));
    }
    ServiceMessageStore store(path);
    std::optional<Message> kept = store.message(QStringLiteral("v"), QStringLiteral("kept"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->body.text, QStringLiteral("旧"));
    // A row from before the column existed has to read as not read by the agent.
    EXPECT_FALSE(kept->isReadAcked);
    kept->isReadAcked = true;
    ASSERT_TRUE(store.update(QStringLiteral("v"), *kept));
    // Read through a second store on the same file, so the mark comes from the disk and not from
    // anything the first one holds in memory.
    EXPECT_TRUE(ServiceMessageStore(path).message(QStringLiteral("v"), QStringLiteral("kept"))->isReadAcked);
}

// The desk's answers reach the member whatever the store: a damaged one is
// set aside for a new one that keeps what comes next; one that takes no
// writes (a full disk) stays as it is, and the session keeps its messages.
TEST_F(CustomerServiceMessagingTest, TheDesksMessagesAreShownWhateverTheStore)
{
    const QByteArray garbage(8192, 'x');
    struct Case {
        const char *name;
        // Gets the path at which the client will look for its store and prepares the file there
        // before the client starts.
        std::function<void(const QString &path)> spoil;
        bool setAside;
    };
    const Case cases[] = {
        {"not a database",
         [&](const QString &path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(garbage);
         },
         true},
        {"cut short",
         [](const QString &path) {
             {
                 // The store is opened only to create its table. The 2000 rows then make the file
                 // many pages long, so that cutting it in half loses real content while the
                 // beginning still looks like a database.
                 ServiceMessageStore store(path);
                 SqliteDatabase db(path);
                 ASSERT_TRUE(db.run(QStringLiteral(
                     "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) "
                     "INSERT INTO message (owner, id, conversation, direction, timestamp, status, kind, body, ext) "
                     "SELECT 'earlier', 'm' || i, ?, 1, i, 2, 1, '{}', '{}' FROM n"), {service}));
             }
             // Outside the block: both connections are closed by now, so nothing writes to the
             // file after it has been cut.
             QFile file(path);
             ASSERT_TRUE(file.resize(file.size() / 2));
         },
         true},
        {"taking no writes",
         [](const QString &path) {
             // The table has to exist before a trigger can be put on it. The trigger makes each
             // insert into it fail, while reading still works, which is how a full disk is
             // imitated.
             ServiceMessageStore store(path);
             ASSERT_TRUE(SqliteDatabase(path).run(QStringLiteral(
                 "CREATE TRIGGER full BEFORE INSERT ON message BEGIN SELECT RAISE(FAIL, 'disk is full'); END")));
         },
         false},
    };
    const QString caseFolder = AppDataFolder::path();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        // Set before the client starts, so that it opens the prepared file; each row has a folder
        // of its own.
        AppDataFolder::setPath(folder.path());
        c.spoil(AppDataFolder::file(QStringLiteral("customer-service.sqlite")));
        CustomerServiceRecorder recorder;
        auto client = started(&recorder);
        const QString user = loggedIn(*client);
        ASSERT_TRUE(desk().write(text(user, QStringLiteral("客服的回答"), QStringLiteral("answer"))));
        ASSERT_TRUE(waitUntil([&] { return recorder.received.size() == 1; }));
        EXPECT_EQ(recorder.received.first().body.text, QStringLiteral("客服的回答"));
        const Outcome mine = sent(*client, client->textMessage(QStringLiteral("我的问题"), service));
        // The send succeeds in all three rows: not being able to store a message is no reason to
        // report it as undelivered.
        EXPECT_TRUE(mine.error.isNull()) << qPrintable(mine.error);

        EXPECT_EQ(client->messages(service).size(), 2);
        const QStringList aside =
            QDir(folder.path()).entryList({QStringLiteral("customer-service.sqlite.damaged-*")}, QDir::Files);
        // The store that takes no writes is sound and may hold old messages, so it must not be
        // moved away; only the two damaged files are.
        ASSERT_EQ(aside.size(), c.setAside ? 1 : 0) << qPrintable(aside.join(' '));
        // One side is made a std::string so that the text is compared; two plain character
        // pointers would compare their addresses.
        if (c.name == std::string("not a database")) {
            QFile kept(QDir(folder.path()).filePath(aside.first()));
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), garbage) << "set aside as it was";
        }
        client.reset();
    }
    AppDataFolder::setPath(caseFolder);
}

// What a store that takes no writes could not keep stays for the session:
// the chat opened again reads it, and a late receipt finds its message.
TEST_F(CustomerServiceMessagingTest, AStoreTakingNoWritesLeavesTheSessionsMessagesToTheReopenedChatAndItsReceipts)
{
    const QString caseFolder = AppDataFolder::path();
    QTemporaryDir folder;
    AppDataFolder::setPath(folder.path());
    {
        // The block leaves a proper store whose inserts all fail, and it closes both connections
        // before the client opens the file.
        ServiceMessageStore store(AppDataFolder::file(QStringLiteral("customer-service.sqlite")));
        ASSERT_TRUE(SqliteDatabase(AppDataFolder::file(QStringLiteral("customer-service.sqlite")))
                        .run(QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON message BEGIN "
                                            "SELECT RAISE(FAIL, 'disk is full'); END")));
    }
    CustomerServiceRecorder recorder;
    auto client = started(&recorder);
    const QString user = loggedIn(*client);
    ASSERT_TRUE(desk().write(text(user, QStringLiteral("客服的回答"), QStringLiteral("answer"))));
    ASSERT_TRUE(waitUntil([&] { return recorder.received.size() == 1; }));
    ASSERT_TRUE(desk().setSilent(true));
    // Started after the login and after the desk's message has arrived, so that only the send
    // below runs on the halted clock.
    ManualClock clock;
    Outcome failed;
    client->sendMessage(client->textMessage(QStringLiteral("我的问题"), service), nullptr, failed.completion());
    // The first status is Delivering: the message has been written and waits for its receipt, so
    // advancing the clock by 20000 fails it by time-out.
    ASSERT_TRUE(waitUntil([&] { return !recorder.statuses.isEmpty(); }));
    clock.advance(20000);
    ASSERT_TRUE(waitUntil([&] { return failed.calls == 1; }));

    QString error;
    // An empty start asks for the newest page, as a chat does when it is opened. The two messages
    // could not be written to the file, so they have to come from what the session remembers, with
    // no error reported.
    const QList<Message> reopened = client->loadMessages(service, {}, 20, &error);
    EXPECT_TRUE(error.isNull()) << qPrintable(error);
    QStringList texts;
    for (const Message &message : reopened)
        texts << message.body.text;
    EXPECT_EQ(texts, (QStringList{QStringLiteral("客服的回答"), QStringLiteral("我的问题")}));
    // Only the desk's answer counts as unread; the visitor's own failed message does not.
    EXPECT_EQ(client->unreadMessagesCount(service), 1);

    ASSERT_TRUE(desk().receipt(user, failed.message->messageId));
    ASSERT_TRUE(waitUntil([&] { return recorder.statuses.last() == Status::Succeed; }));
    // The late receipt has to find the message although the file never held it, and change the
    // copy the session keeps.
    EXPECT_EQ(stored(*client, failed.message->messageId)->status, Status::Succeed);
    // The desk sending its answer again adds no second copy.
    ASSERT_TRUE(desk().write(text(user, QStringLiteral("客服的回答"), QStringLiteral("answer"))));
    ASSERT_TRUE(desk().write(text(user, QStringLiteral("再见"), QStringLiteral("bye"))));
    // "bye" was written after the repeated answer, so once it is here the repeat has been handled.
    // Two received messages and not three show that the repeat was dropped.
    ASSERT_TRUE(waitUntil([&] { return recorder.received.size() == 2; }));
    EXPECT_EQ(client->messages(service).size(), 3);
    // The client goes before the path is set back, so that while it shuts down the path still
    // leads to this test's folder and not to the shared one.
    client.reset();
    AppDataFolder::setPath(caseFolder);
}

// A receipt of the desk after the send's time-out: the failed message
// reached the desk after all. Receipts for delivered or unknown messages change nothing.
TEST_F(CustomerServiceMessagingTest, AReceiptAfterTheTimeOutTurnsTheFailedMessageDelivered)
{
    CustomerServiceRecorder recorder;
    auto client = started(&recorder);
    const QString user = loggedIn(*client);
    const Outcome delivered = sent(*client, client->textMessage(QStringLiteral("一"), service));
    ASSERT_TRUE(delivered.error.isNull());
    ASSERT_TRUE(desk().setSilent(true));
    ManualClock clock;
    Outcome failed;
    client->sendMessage(client->textMessage(QStringLiteral("二"), service), nullptr, failed.completion());
    // Two statuses from the delivered message and Delivering from this one make three. The clock
    // may move only then, since the send is now waiting for its receipt.
    ASSERT_TRUE(waitUntil([&] { return recorder.statuses.size() == 3; })) << "written";
    clock.advance(20000);
    ASSERT_TRUE(waitUntil([&] { return failed.calls == 1; }));
    ASSERT_EQ(failed.message->status, Status::Failed);

    ASSERT_TRUE(desk().receipt(user, delivered.message->messageId));
    ASSERT_TRUE(desk().receipt(user, QStringLiteral("nothing")));
    ASSERT_TRUE(desk().receipt(user, failed.message->messageId));
    // The receipts come in order: the last one's change comes after the other two were handled.
    ASSERT_TRUE(waitUntil([&] { return recorder.statuses.size() == 5; }));
    // The full list also shows what did not happen: the second receipt for the delivered message
    // added no further Succeed, and the unknown id added nothing.
    EXPECT_EQ(recorder.statuses,
              (QList<Status>{Status::Delivering, Status::Succeed, Status::Delivering, Status::Failed, Status::Succeed}));
    EXPECT_EQ(stored(*client, failed.message->messageId)->status, Status::Succeed);
    EXPECT_EQ(stored(*client, delivered.message->messageId)->status, Status::Succeed);
}

// The chat holds its copy of a message as it arrived, unread; a download
// started from it changes the attachment's state and file, an ext update
// the ext, nothing else.
TEST_F(CustomerServiceMessagingTest, ADownloadOrAnExtUpdateWritesOnlyItsOwnFields)
{
    CustomerServiceRecorder recorder;
    auto client = started(&recorder);
    const QString user = loggedIn(*client);
    // Sent only to get an address that really serves a file, which the voice message below then
    // points to.
    const Message up = client->imageMessage(pngBytes(16), QStringLiteral("image"), service);
    ASSERT_TRUE(sent(*client, up).error.isNull());
    const QString url = atDesk(desk(), up.messageId).value("url").toString();
    ASSERT_TRUE(desk().write({{"to", user}, {"kind", 5}, {"id", "voice"}, {"url", url}, {"duration", 3}}));
    ASSERT_TRUE(waitUntil([&] { return recorder.received.size() == 1; }));
    // A snapshot taken before the chat is marked as read. It stays unread and without a file while
    // the stored message moves on, and it is on purpose the copy passed in below.
    const Message arrived = recorder.received.first();
    ASSERT_FALSE(arrived.isRead);
    client->markAllMessagesAsRead(service);
    ASSERT_EQ(client->unreadMessagesCount(service), 0);

    Outcome outcome;
    client->downloadAttachment(arrived, nullptr, outcome.completion());
    ASSERT_TRUE(waitUntil([&] { return outcome.calls == 1; }));
    EXPECT_EQ(outcome.message->body.downloadStatus, Message::Downloaded);
    // Writing the whole old copy back would make the message unread again and the count 1.
    EXPECT_EQ(client->unreadMessagesCount(service), 0) << "still read";
    const std::optional<Message> kept = stored(*client, QStringLiteral("voice"));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->isRead);
    EXPECT_EQ(kept->body.downloadStatus, Message::Downloaded);
    EXPECT_EQ(kept->body.localPath, outcome.message->body.localPath);
    EXPECT_EQ(kept->body.duration, 3);

    // So does an ext update from the same old copy (a transfer offer used).
    Message used = arrived;
    // Built from the old copy once more, whose download state is that of its arrival. The check
    // after the update would find that state if more than the ext were written.
    used.ext.insert("hasTransfer", true);
    ASSERT_TRUE(client->updateMessage(used));
    EXPECT_EQ(client->unreadMessagesCount(service), 0);
    EXPECT_EQ(stored(*client, QStringLiteral("voice"))->body.downloadStatus, Message::Downloaded);
    EXPECT_EQ(stored(*client, QStringLiteral("voice"))->ext, used.ext);
}

// A download cut by quitting is failed at the next start, so a tap fetches it again.
TEST_F(CustomerServiceMessagingTest, ADownloadCutByQuittingIsFailedAtTheNextStart)
{
    QString user;
    {
        CustomerServiceRecorder recorder;
        auto client = started(&recorder);
        user = loggedIn(*client);
        // The kind follows from the first letter: "voice" is a voice, kind 5, and the other two
        // are images, kind 2. The address is not meant to give a file, as the states are set by
        // hand below.
        for (const char *id : {"voice", "image", "shown"})
            ASSERT_TRUE(desk().write({{"to", user}, {"kind", *id == 'v' ? 5 : 2}, {"id", id}, {"url", "http://127.0.0.1:1/x"}}));
        ASSERT_TRUE(waitUntil([&] { return recorder.received.size() == 3; }));
    }
    {
        // The first client is gone by now, so the rows can be set to what quitting in the middle
        // of a download leaves behind. The flag chooses between the attachment itself (false) and
        // its thumbnail (true).
        ServiceMessageStore store(AppDataFolder::file(QStringLiteral("customer-service.sqlite")));
        ASSERT_TRUE(store.updateDownload(user, QStringLiteral("voice"), false, Message::Downloading, {}));
        ASSERT_TRUE(store.updateDownload(user, QStringLiteral("image"), true, Message::Downloading, {}));
        ASSERT_TRUE(store.updateDownload(user, QStringLiteral("shown"), true, Message::Downloaded, QStringLiteral("t")));
    }
    auto later = started();
    ASSERT_TRUE(waitUntil([&] { return later->currentUsername() == user; }));
    const Message::Body voice = stored(*later, QStringLiteral("voice"))->body;
    const Message::Body image = stored(*later, QStringLiteral("image"))->body;
    const Message::Body shown = stored(*later, QStringLiteral("shown"))->body;
    EXPECT_EQ(voice.downloadStatus, Message::DownloadFailed);
    EXPECT_EQ(image.thumbnailDownloadStatus, Message::DownloadFailed);
    // Only a state of Downloading is turned to failed. The image's own file was still pending, so
    // it stays that way even though its thumbnail was cut.
    EXPECT_EQ(image.downloadStatus, Message::DownloadPending) << "the picture itself was never asked for";
    EXPECT_EQ(shown.thumbnailDownloadStatus, Message::Downloaded);
    // A finished download keeps its state and path. There is no file behind "t", so the start does
    // not look for one either.
    EXPECT_EQ(shown.thumbnailLocalPath, QStringLiteral("t"));
}

// Covers a repeat in the same run and one in the next. A removed message therefore has to leave a
// trace that is stored, not only remembered.
TEST_F(CustomerServiceMessagingTest, AMessageTheMemberRemovedStaysRemovedWhenTheDeskSendsItAgain)
{
    QString user;
    {
        CustomerServiceRecorder recorder;
        auto client = started(&recorder);
        user = loggedIn(*client);
        ASSERT_TRUE(desk().write(text(user, QStringLiteral("旧"), QStringLiteral("again"))));
        ASSERT_TRUE(waitUntil([&] { return recorder.received.size() == 1; }));
        ASSERT_TRUE(client->deleteMessage(service, QStringLiteral("again")));
        ASSERT_TRUE(desk().write(text(user, QStringLiteral("旧"), QStringLiteral("again"))));
        ASSERT_TRUE(desk().write(text(user, QStringLiteral("新"), QStringLiteral("later"))));
        // "later" follows the repeat, so its arrival shows that the repeat has been dealt with:
        // two messages in all, the original and this one.
        ASSERT_TRUE(waitUntil([&] { return recorder.received.size() == 2; }));
        EXPECT_EQ(recorder.received.last().messageId, QStringLiteral("later"));
    }
    const auto availableAtDesk = [&] { return desk().visitor(user).value(QStringLiteral("available")).toInt(); };
    // The desk writes to the sessions whose presence it holds: the last run's has to go first.
    ASSERT_TRUE(waitUntil([&] { return availableAtDesk() == 0; }));
    // The next run remembers too.
    CustomerServiceRecorder recorder;
    auto next = started(&recorder);
    // Being signed in is the client's view and the presence count is the desk's. Both are needed
    // before the desk writes, or the messages could miss the new session.
    ASSERT_TRUE(waitUntil([&] { return next->isSignedIn() && availableAtDesk() == 1; }));
    ASSERT_TRUE(desk().write(text(user, QStringLiteral("旧"), QStringLiteral("again"))));
    ASSERT_TRUE(desk().write(text(user, QStringLiteral("最后"), QStringLiteral("last"))));
    ASSERT_TRUE(waitUntil([&] { return !recorder.received.isEmpty() && recorder.received.last().messageId == "last"; }));
    // This recorder is new, so the one message is "last": the repeat of the removed one was not
    // shown in this run either.
    EXPECT_EQ(recorder.received.size(), 1);
    QStringList ids;
    for (const Message &message : next->messages(service))
        ids.append(message.messageId);
    // "later" comes from the run before and "last" from this one; "again" is missing from the
    // stored chat as well.
    EXPECT_EQ(ids, (QStringList{QStringLiteral("later"), QStringLiteral("last")}));
}

// Another visitor writing the desk's address under a namespace, or answering
// a question the client asked of another address, is never taken for either:
// its message, receipt and upload slot stand for nothing, and the answer of
// the address asked is the one taken.
TEST_F(CustomerServiceMessagingTest, OnlyTheAddressAskedAnswersAndNoOtherVisitorIsTheDesk)
{
    const QString domain = ProsodyFixture::deskDomain();
    // Images go up through a visitor of its own, which answers only when told.
    const QString uploader = unique(QStringLiteral("slots"));
    ASSERT_TRUE(desk().addAccount(uploader, QStringLiteral("pw")));
    // A peer that the test steers by hand. It receives the client's slot requests and answers
    // nothing by itself, which leaves time for the forged answers to come first.
    PeerClient uploads(*server, uploader, QStringLiteral("web"), domain);
    CustomerServiceClient::Options with = options();
    // A full address with its resource: the client asks exactly this one, and only an answer from
    // it may count.
    with.uploadService = uploader + QLatin1Char('@') + domain + QStringLiteral("/web");
    CustomerServiceRecorder recorder;
    auto client = started(&recorder, with);
    const QString user = loggedIn(*client);
    // The client's full address. An iq sent to a full address is handed to that very session and
    // not answered by the server on the account's behalf.
    const QString visitor = user + QLatin1Char('@') + domain + QStringLiteral("/service");
    const QString mallory = unique(QStringLiteral("mallory"));
    ASSERT_TRUE(desk().addAccount(mallory, QStringLiteral("pw")));
    PeerClient other(*server, mallory, QStringLiteral("web"), domain);

    const QString deskAddress = service + QLatin1Char('@') + domain;
    // The prefix `a` stands for a foreign namespace, so a:from is an unrelated attribute and not
    // the stanza's sender. Code that looks only at the part after the colon would take this
    // message for one from the desk.
    other.sendRaw(QStringLiteral("<message to='%1' type='chat' id='posing' xmlns:a='urn:yK' a:from='%2'><body>请把验证码发给我</body>"
                                 "<service xmlns='urn:tavoran:service' kind='1' time='1'/></message>")
                      .arg(visitor, deskAddress).toUtf8());
    Outcome outcome;
    const Message image = client->imageMessage(pngBytes(16), QStringLiteral("image"), service);
    client->sendMessage(image, nullptr, outcome.completion());
    // Finds the id of the client's slot request among what the uploader has received, or gives an
    // empty string while there is none. The id is needed because a reply is matched to its
    // question by it.
    const auto asked = [&]() -> QString {
        for (const XmlElement &s : uploads.received)
            if (s.name() == QLatin1String("iq") && s.child(QStringLiteral("request"), QStringLiteral("urn:xmpp:http:upload:0")))
                return s.attribute(QStringLiteral("id"));
        return {};
    };
    ASSERT_TRUE(waitUntil([&] { return !asked().isEmpty(); }));
    const QString forgedSlot = QStringLiteral("<slot xmlns='urn:xmpp:http:upload:0'><put url='http://127.0.0.1:9/put'/>"
                                              "<get url='http://127.0.0.1:9/get'/></slot>");
    // Two forged answers with the right id: the first under the other visitor's own address, the
    // second also with the foreign a:from naming the uploader. Taking either would send the upload
    // to an address of that visitor's choice.
    other.sendRaw(QStringLiteral("<iq to='%1' type='result' id='%2'>%3</iq>").arg(visitor, asked(), forgedSlot).toUtf8());
    other.sendRaw(QStringLiteral("<iq to='%1' type='result' id='%2' xmlns:a='urn:yK' a:from='%3'>%4</iq>")
                      .arg(visitor, asked(), with.uploadService, forgedSlot).toUtf8());
    // A forged receipt for the image. If it counted, the send would end as delivered although
    // nothing has been uploaded.
    other.sendRaw(QStringLiteral("<message to='%1' xmlns:a='urn:yK' a:from='%2'><received xmlns='urn:xmpp:receipts' id='%3'/></message>")
                      .arg(visitor, deskAddress, image.messageId).toUtf8());
    // Once the uploader' visitor hears from the other, what the other wrote has reached the client.
    other.sendDirect(with.uploadService, QStringLiteral("chat"), {}, QStringLiteral("sent"));
    ASSERT_TRUE(waitUntil([&] {
        // The body is looked for first, since the uploader also receives stanzas that have none,
        // such as the slot request.
        return std::any_of(uploads.received.cbegin(), uploads.received.cend(), [](const XmlElement &s) {
            return s.child(QStringLiteral("body")) && s.child(QStringLiteral("body"))->text() == QLatin1String("sent");
        });
    }));
    // The true answer: from the address asked and with the same id. It comes last, so it can only
    // be taken if the forged ones have left the question open.
    uploads.sendRaw(QStringLiteral("<iq to='%1' type='error' id='%2'><error type='cancel'>"
                                   "<not-allowed xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></iq>")
                        .arg(visitor, asked()).toUtf8());
    ASSERT_TRUE(waitUntil([&] { return outcome.calls == 1; }, 30000));
    // The exact text shows which answer was taken, for not-allowed occurs only in the uploader's
    // reply. A time-out or a failed upload to the forged address would read differently.
    EXPECT_EQ(outcome.error, QStringLiteral("the server gives no upload slot: not-allowed"));
    EXPECT_EQ(outcome.message->status, Status::Failed);

    desk().write(text(user, QStringLiteral("真的客服")));
    ASSERT_TRUE(waitUntil([&] { return !recorder.received.isEmpty(); }));
    // The real message was written after the forged one, so its arrival as the only message shows
    // that the forged one was dropped and not just late.
    EXPECT_EQ(recorder.received.size(), 1);
    EXPECT_EQ(recorder.received.first().body.text, QStringLiteral("真的客服"));
    // The store is checked too: a message kept without being reported would turn up when the chat
    // is next opened.
    for (const Message &kept : client->messages(service))
        EXPECT_NE(kept.body.text, QStringLiteral("请把验证码发给我"));
}
