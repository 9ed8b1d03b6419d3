// The client service chat's frame: where its toolbar, strip and table sit,
// and what it does to the app-wide service flags and the floating button.
#include "Common/AppState.h"
#include "customer_service/HDMessageViewController.h"
#include "customer_service/SCFreshView.h"
#include "platform/chatkit/ChatToolbar.h"
#include "platform/chatkit/MessageCell.h"
#include "customer_service/SuspensionAssistiveTouch.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/TableView.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/customer_service/MessageRowChecks.h"
#include "tests/platform/chatkit/ChatKitFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPointer>

namespace {

// Gives each case instant animations, so frames and alpha can be read straight after a push, a pop
// or a tap with no wait for an animation to end. The cases change three process-wide things, the
// animation switch, the screen height and the shared AppState, and TearDown puts all three back.
class ServiceChatScreenTest : public ::testing::Test {
protected:
    void SetUp() override { Animation::setInstant(true); }
    // Runs also when an ASSERT has left a case early, so a tall screen set halfway through a loop
    // can't reach the next case.
    void TearDown() override
    {
        Animation::setInstant(false);
        Screen::setTall(false);
        AppState::shared()->resetForTesting();
    }
};

}  // namespace

// Makes a new root and a new chat for each height and reads the frames right after the push, so
// the layout must be complete by then.
TEST_F(ServiceChatScreenTest, OnTheTallScreenTheToolbarSitsAboveAWhiteStripAndTheTableEndsAboveIt)
{
    struct Case {
        bool tall;
        qreal toolbarTop;
        qreal tableTop;
        qreal tableBottom;
    };
    // The edges are what is left of the screen's height. Short: 667 - 50 = 617. Tall: 812 - 50 -
    // 30 = 732, which leaves 50 points for the toolbar down to 782, where the 30-point strip
    // starts. In both cases the table's bottom equals the toolbar's top, so the two neither
    // overlap nor leave a gap.
    const Case cases[] = {
        {false, 667 - 50, 64, 667 - 50},
        {true, 812 - 50 - 30, 88, 812 - 50 - 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tall ? "812 points high" : "667 points high");
        // The height is chosen before the root and the chat are made, so both are built for it.
        Screen::setTall(c.tall);
        NavigationController *navigation = view_testing::showNavigationRoot();
        auto *chat = HDMessageViewController::initWithConversationChatter(QStringLiteral("zczcigjpeugvbzc_440594"));
        navigation->pushViewController(chat, false);
        EXPECT_DOUBLE_EQ(chat->chatToolbar()->frame().top(), c.toolbarTop);
        EXPECT_DOUBLE_EQ(chat->tableView()->frame().top(), c.tableTop);
        EXPECT_DOUBLE_EQ(chat->tableView()->frame().bottom(), c.tableBottom);
        if (c.tall) {
            ASSERT_NE(chat->iponexBottomView(), nullptr);
            EXPECT_EQ(chat->iponexBottomView()->frame(), QRectF(0, 812 - 30, Screen::width(), 30));
        } else {
            // On the short screen the strip is not made at all, so code that uses it has to allow
            // for null.
            EXPECT_EQ(chat->iponexBottomView(), nullptr);
        }
        EXPECT_TRUE(chat->visitorWaitCountLabel()->isHidden());
        if (!c.tall)
            view_testing::saveShot(QStringLiteral("service-chat-empty"));
        navigation->popToRootViewController(false);
    }
    // An empty conversation id gives null instead of a chat, so a caller has to check before
    // pushing the result.
    EXPECT_EQ(HDMessageViewController::initWithConversationChatter({}), nullptr);
}

// Follows one chat through being pushed, covered and popped. The button's alpha and isInKeFuVC
// last as long as the chat exists, while the waiting flag is cleared at single moments and can be
// raised again in between.
TEST_F(ServiceChatScreenTest, TheChatHidesTheFloatingButtonWhileItExistsAndClearsTheWaitingFlag)
{
    NavigationController *navigation = view_testing::showNavigationRoot();
    // The case makes this button and deletes it itself in the last line, once the chat no longer
    // needs it.
    auto *floating = new SuspensionAssistiveTouch(QRectF(Screen::width() - 50, 300, 50, 50));
    AppState::shared()->assistiveTouch = floating;
    // The dotted image and the raised flag are set before the chat is made, so the checks below
    // see the chat clear them and can't pass on values that were never there.
    const QImage redDot = Images::named(QStringLiteral("img_touzhu_gn_button_kefuxf_hongdian"));
    floating->touchButton()->setBackgroundImage(redDot, Button::State::Normal);
    AppState::shared()->isHaveKeFuMessage = true;

    // The pointer turns null when the chat is destroyed, which is how the case can wait for its
    // end.
    QPointer<HDMessageViewController> chat = new HDMessageViewController(QStringLiteral("zczcigjpeugvbzc_440594"));
    navigation->pushViewController(chat, false);
    EXPECT_TRUE(AppState::shared()->isInKeFuVC);
    EXPECT_FALSE(AppState::shared()->isHaveKeFuMessage);
    EXPECT_EQ(floating->alpha(), 0);
    EXPECT_EQ(Images::nameOf(floating->touchButton()->backgroundImage(Button::State::Normal)),
              QStringLiteral("img_touzhu_gn_button_kefuxf")) << "no red dot";

    // Covered by another screen: still the open chat, the flag cleared again.
    AppState::shared()->isHaveKeFuMessage = true;
    // The flag was raised again just before this push, so the clearing checked next has to come
    // from the chat being covered. The chat still exists underneath, hence isInKeFuVC stays true
    // and the button stays hidden.
    navigation->pushViewController(new ViewController, false);
    EXPECT_TRUE(AppState::shared()->isInKeFuVC);
    EXPECT_FALSE(AppState::shared()->isHaveKeFuMessage);
    EXPECT_EQ(floating->alpha(), 0);

    navigation->popToRootViewController(false);
    // The chat may be destroyed some time after the pop returns. The flag and the button's alpha
    // are restored by the chat's end, so they are read only after the pointer is null, and the
    // button must live until then.
    ASSERT_TRUE(testing_support::waitUntil([&] { return chat.isNull(); }));
    EXPECT_FALSE(AppState::shared()->isInKeFuVC);
    EXPECT_EQ(floating->alpha(), 1);
    delete floating;
}

// Adds nineteen messages, pages through the table from top to bottom and checks each message cell
// against its own model, then collects the ids seen to prove that no row was skipped. The pull is
// checked last, since it moves the table's inset and offset.
TEST_F(ServiceChatScreenTest, EveryKindOfRowShowsOnItsSidePendingAndFailedRowsShowTheirStateAndThePullShowsTheDrop)
{
    using namespace chatkit_fixtures;
    using Message = CustomerServiceClient::Message;
    NavigationController *navigation = view_testing::showNavigationRoot();
    auto *chat = new HDMessageViewController(QStringLiteral("zczcigjpeugvbzc_440594"));
    navigation->pushViewController(chat, false);

    // The image rows need a real file on disk, so one is written before the messages that point to
    // it.
    ASSERT_TRUE(QDir().mkpath(testing_support::dataFolder()));
    const QString picture = QDir(testing_support::dataFolder()).filePath(QStringLiteral("picture.png"));
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(testing_support::pngBytes(120));
    file.close();
    // An avatar address with no scheme and a space in the file name. It is on the local machine,
    // so no outside host is asked for it.
    const QJsonObject agent{{"weichat", QJsonObject{{"agent", QJsonObject{{"avatar", "//127.0.0.1:1/a b.png"}}}}}};
    QList<Message> messages{
        message(Message::Text, false, agent, QStringLiteral("您好，请看 https://example.invalid/help 的说明")),
        message(Message::Text, true, {}, QStringLiteral("我的充值还没到账")),
        message(Message::Text, false, menuExt(true)),
        message(Message::Text, false, menuExt(false)),
        message(Message::Text, true, trackExt()),
        message(Message::Text, false, orderExt()),
        message(Message::Text, false, invitationExt()),
        message(Message::Text, false, formExt()),
        message(Message::Text, false, articlesExt(3)),
        message(Message::Text, false, bigEmojiExt()),
        message(Message::Text, false, transferExt()),
        message(Message::Image, false),
        message(Message::Image, true),
        message(Message::Video, false),
        message(Message::Location, false),
        message(Message::Voice, false),
        message(Message::File, false),
        message(Message::Text, true, {}, QStringLiteral("正在发送的消息")),
        message(Message::Text, true, {}, QStringLiteral("发送失败的消息")),
    };
    // Stamps start an hour back and rise by 40 seconds: the last, number 18, lies 720 seconds or
    // 12 minutes after the start, so none is in the future and time order equals list order.
    const qint64 start = QDateTime::currentMSecsSinceEpoch() - 3600000;
    for (int i = 0; i < messages.size(); ++i) {
        Message &m = messages[i];
        // Each id is unique, as the final comparison counts rows by id.
        m.messageId = QStringLiteral("shot-%1").arg(i);
        m.conversationId = QStringLiteral("zczcigjpeugvbzc_440594");
        m.timestamp = start + i * 40000;
        m.status = Message::Status::Succeed;
        if (m.body.kind == Message::Image) {
            m.body.localPath = m.body.thumbnailLocalPath = picture;
            m.body.downloadStatus = m.body.thumbnailDownloadStatus = Message::Downloaded;
        }
    }
    // Picked by position: the last two entries are the sent texts meant for these states, so a
    // message added after them would take the state over.
    messages[messages.size() - 2].status = Message::Status::Pending;
    messages.last().status = Message::Status::Failed;
    for (const Message &m : messages)
        chat->addMessageToDataSource(m);
    // Added messages reach the list later, so the table is read only once the number is complete.
    ASSERT_TRUE(testing_support::waitUntil([&] { return chat->messsagesSource().size() == messages.size(); }));

    TableView *table = chat->tableView();
    QStringList seen;
    int shot = 0;
    // Steps by the table's height less 60, so neighbouring pages share 60 points. On the short
    // screen the table is 617 - 64 = 553 high and a step is 493. The offset is held at the
    // maximum, and the loop ends only after a page drawn there, so the bottom rows are always
    // covered.
    for (qreal y = table->minimumContentOffset().y();; y += table->frame().height() - 60) {
        table->setContentOffset(QPointF(0, qMin(y, table->maximumContentOffset().y())));
        // Lays out the cells for the new offset before the picture is saved and the visible cells
        // are read.
        table->layoutIfNeeded();
        view_testing::saveShot(QStringLiteral("service-chat-rows-%1").arg(++shot));
        for (TableViewCell *shown : table->visibleCells()) {
            auto *cell = qobject_cast<MessageCell *>(shown);
            // Time rows are other cells and are passed over.
            if (!cell)
                continue;
            const Message &m = cell->model()->message;
            if (!seen.contains(m.messageId))
                seen << m.messageId;
            EXPECT_TRUE(drawnOnItsSide(*cell));
            const bool pending = m.status == Message::Status::Pending;
            // Shown and spinning have to hold together for the pending row; for any other row it
            // is enough that one of them is false.
            EXPECT_EQ(view_testing::isShown(cell->activity()) && cell->activity()->isAnimating(), pending) << m.messageId.toStdString();
            EXPECT_EQ(view_testing::isShown(cell->statusButton()), m.status == Message::Status::Failed)
                << m.messageId.toStdString();
        }
        if (y >= table->maximumContentOffset().y())
            break;
    }
    // Both lists are sorted as text, which puts shot-10 before shot-2. That doesn't matter as long
    // as both are sorted alike, and a failure then prints the ids that are missing.
    seen.sort();
    QStringList all;
    for (const Message &m : messages)
        all << m.messageId;
    all.sort();
    EXPECT_EQ(seen.join(' ').toStdString(), all.join(' ').toStdString()) << "every row shows on some page";

    // Mid-pull at the top, as the member sees it.
    table->setContentInset(QMarginsF(0, 75, 0, 0));
    // The inset of 75 makes room above the rows for the offset of -75, and the drop is then handed
    // the same offset directly, so its height follows from a known pull.
    table->setContentOffset(QPointF(0, -75));
    chat->heard()->observeValueForKeyPath(-75);
    table->layoutIfNeeded();
    view_testing::saveShot(QStringLiteral("service-chat-drop-mid-pull"));
    SCFreshView *drop = chat->heard();
    EXPECT_TRUE(view_testing::isShown(drop));
    EXPECT_EQ(drop->CSHeight(), 75 - SCFreshView::restHeight) << "the drop stretches with the pull";
    EXPECT_FALSE(drop->isfreshing()) << "short of the threshold";
    EXPECT_FALSE(view_testing::isShown(drop->act()));
    EXPECT_TRUE(drawsSomething(*drop)) << "the drop";
}

// Taps the same view twice, tagged 1991 and then 0, so nothing but the tag can explain the
// different outcome.
TEST_F(ServiceChatScreenTest, ATapOnTheListClosesTheMorePanelButNotOnAFormBubble)
{
    NavigationController *navigation = view_testing::showNavigationRoot();
    auto *chat = new HDMessageViewController(QStringLiteral("zczcigjpeugvbzc_440594"));
    navigation->pushViewController(chat, false);
    auto *toolbar = qobject_cast<ChatToolbar *>(chat->chatToolbar());
    ASSERT_NE(toolbar, nullptr);
    ASSERT_TRUE(view_testing::tap(toolbar->moreButton()));
    // Has to hold first, or the closing checked at the end would prove nothing.
    ASSERT_TRUE(toolbar->isMoreViewShown());

    // A form bubble (tag 1991) keeps the tap for itself.
    auto *form = new View(QRectF(20, 100, 200, 80));
    form->setTag(1991);
    // Placed inside the table, so a tap on it is also a tap on the list.
    chat->tableView()->addSubview(form);
    ASSERT_TRUE(view_testing::tap(form));
    EXPECT_TRUE(toolbar->isMoreViewShown());

    form->setTag(0);
    ASSERT_TRUE(view_testing::tap(form));
    EXPECT_FALSE(toolbar->isMoreViewShown());
}

// Changes are applied later, and one that must not happen can't be waited for. So each step is
// followed by a message of the chat's own, and the rows are judged once that one shows.
TEST_F(ServiceChatScreenTest, OnlyTheChatsOwnArrivalsAndFinishedDownloadsChangeItsRows)
{
    using Message = CustomerServiceClient::Message;
    NavigationController *navigation = view_testing::showNavigationRoot();
    const QString conversation = QStringLiteral("zczcigjpeugvbzc_440594");
    auto *chat = new HDMessageViewController(conversation);
    navigation->pushViewController(chat, false);
    // Hands the chat a received message and returns a copy, which the cases below alter and send
    // back as a download change.
    const auto arrived = [&](int kind, const QString &id, const QString &from) {
        Message message = chatkit_fixtures::message(kind, false);
        message.messageId = id;
        message.conversationId = from;
        message.timestamp = QDateTime::currentMSecsSinceEpoch();
        chat->messagesDidReceive({message});
        return message;
    };
    // Neither of these two may make a row: one carries another conversation's id, the other comes
    // in as a command message.
    arrived(Message::Text, QStringLiteral("other"), QStringLiteral("someone_else"));
    chat->cmdMessagesDidReceive({chatkit_fixtures::message(Message::Text, false)});
    // What came before the chat's own message is applied once that shows.
    int count = 0;
    // Uses the next number for its message and waits until the list is that long. A stray row
    // would fill the count too early: had the first arrival been kept, the list would reach 1 with
    // it, and the check for own1 would fail.
    const auto settled = [&] {
        arrived(Message::Text, QStringLiteral("own%1").arg(++count), conversation);
        return testing_support::waitUntil([&] { return chat->messsagesSource().size() == count; });
    };
    ASSERT_TRUE(settled());
    EXPECT_EQ(chat->messsagesSource().first().messageId, QStringLiteral("own1"))
        << "another conversation's message, and a command";

    struct Case {
        const char *name;
        int kind;
        bool byThumbnail;  // the thumbnail's status changes, else the file's
        int status;
        bool withError;
        bool rowChanges;
    };
    // For images and videos the thumbnail's status counts, for a voice the file's. The other rows
    // differ from these in one respect each: which status changed, a failed result, an error or
    // the kind.
    const Case cases[] = {
        {"an image's thumbnail fetched", Message::Image, true, Message::Downloaded, false, true},
        {"a video's thumbnail fetched", Message::Video, true, Message::Downloaded, false, true},
        {"a voice fetched", Message::Voice, false, Message::Downloaded, false, true},
        {"an image's file alone", Message::Image, false, Message::Downloaded, false, false},
        {"a failed thumbnail", Message::Image, true, Message::DownloadFailed, false, false},
        {"a change with an error", Message::Voice, false, Message::Downloaded, true, false},
        {"a file", Message::File, false, Message::Downloaded, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses two numbers, one here and one in settled: d2 and own3, then d4 and own5,
        // up to d14 and own15.
        Message message = arrived(c.kind, QStringLiteral("d%1").arg(++count), conversation);
        // The row has to be there before its status changes, or the change would find nothing to
        // act on.
        ASSERT_TRUE(testing_support::waitUntil([&] { return chat->messsagesSource().size() == count; }));
        (c.byThumbnail ? message.body.thumbnailDownloadStatus : message.body.downloadStatus) = c.status;
        chat->messageAttachmentStatusDidChange(message, c.withError ? QStringLiteral("no") : QString());
        ASSERT_TRUE(settled());
        // The settling message is the last row, so the case's own is the one before it. The id
        // check that follows confirms this.
        const auto &row = std::get<MessageModelPtr>(chat->dataArray().at(chat->dataArray().size() - 2));
        ASSERT_EQ(row->message.messageId, message.messageId);
        const int shown = c.byThumbnail ? row->message.body.thumbnailDownloadStatus : row->message.body.downloadStatus;
        // The row took the new status exactly when it was meant to; otherwise it still has the one
        // it arrived with.
        EXPECT_EQ(shown == c.status, c.rowChanges);
        // The message list and the row must agree on the file's status, whether or not it changed.
        // With count at 3, index 1 is d2.
        EXPECT_EQ(chat->messsagesSource().at(count - 2).body.downloadStatus, row->message.body.downloadStatus);
    }
    // A message whose row is not in the list changes nothing.
    Message absent = chatkit_fixtures::message(Message::Image, false);
    absent.messageId = QStringLiteral("absent");
    absent.conversationId = conversation;
    absent.body.thumbnailDownloadStatus = Message::Downloaded;
    // A copy taken before the call. Settling adds a row at the end, so only the first
    // before.size() rows are compared.
    const QList<MessageRow> before = chat->dataArray();
    chat->messageAttachmentStatusDidChange(absent, {});
    ASSERT_TRUE(settled());
    EXPECT_EQ(chat->dataArray().mid(0, before.size()), before);
}
