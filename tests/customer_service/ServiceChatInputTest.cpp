// The service chat's input against the chat server's service desk: what the
// member sends (text, menu choices, pictures, resends), what reaches the desk
// for a transfer or a rating, and the row events (links, copy, delete).
#include "customer_service/HDMessageViewController.h"
#include "customer_service/SatisfactionViewController.h"
#include "platform/chatkit/ChatToolbar.h"
#include "platform/chatkit/MessageCell.h"
#include "platform/chatkit/StarRateView.h"
#include "platform/core/ManualClock.h"
#include "platform/media/AudioRoute.h"
#include "platform/media/Pasteboard.h"
#include "platform/media/ProximitySensor.h"
#include "platform/outside/CustomerServiceClient.h"
#include "platform/views/ActivityIndicator.h"
#include "platform/views/Animation.h"
#include "platform/views/Application.h"
#include "platform/views/Button.h"
#include "platform/views/EditMenu.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ProgressHud.h"
#include "platform/views/TextField.h"
#include "platform/views/TextView.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/customer_service/BackButton.h"
#include "tests/fixtures/desk/ServiceDesk.h"
#include "tests/platform/chatkit/ChatKitFixtures.h"
#include "tests/platform/media/PicturesFolder.h"
#include "tests/platform/outside/CustomerServiceFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using testing_support::waitUntil;

namespace {

using Message = CustomerServiceMessage;

// Five degrees, best first: the best and the third offer tags.
QJsonObject ratingInvitation()
{
    const auto degree = [](int id, const char *name, QJsonArray tags) {
        return QJsonObject{{"id", id}, {"name", QString::fromUtf8(name)}, {"appraiseTags", tags}};
    };
    const QJsonArray degrees{
        degree(1, "非常满意", {QJsonObject{{"id", 11}, {"name", "耐心"}}, QJsonObject{{"id", 12}, {"name", "专业"}}}),
        degree(2, "满意", {}),
        degree(3, "一般", {QJsonObject{{"id", 31}, {"name", "答非所问"}}}),
        degree(4, "不满意", {}),
        degree(5, "非常不满意", {}),
    };
    return {{"weichat", QJsonObject{{"ctrlType", "inviteEnquiry"},
                                    {"ctrlArgs", QJsonObject{{"serviceSessionId", "ss-9"}, {"inviteId", 77},
                                                             {"evaluationDegree", degrees}}}}}};
}

class ServiceChatInputTest : public SharedCustomerServiceFixture {
protected:
    void SetUp() override
    {
        SharedCustomerServiceFixture::SetUp();
        if (HasFatalFailure())
            return;
        Animation::setInstant(true);
        CustomerServiceClient &client = CustomerServiceClient::shared();
        visitor = loggedIn(client);
        Application::setURLOpener([this](const QUrl &url) { opened << url.toString(); });
        navigation = view_testing::showNavigationRoot();
        chat = HDMessageViewController::initWithConversationChatter(ServiceDesk::serviceAccount);
        navigation->pushViewController(chat, false);
    }
    void TearDown() override
    {
        Window::key()->setRootViewController(new ViewController);
        CustomerServiceClient::shared().setOperationTimeoutMs(20000);
        CustomerServiceClient::shared().logout(true);
        Application::setURLOpener({});
        testing_support::clearStoredState();
        Animation::setInstant(false);
    }

    // The desk writes a text to the member; its row once the chat shows it.
    MessageModelPtr deskWrites(const QString &body, const QJsonObject &ext = {})
    {
        static int count = 0;
        const QString id = QStringLiteral("desk-%1").arg(++count);
        QJsonObject message{{"to", visitor}, {"kind", 1}, {"body", body}, {"id", id}};
        if (!ext.isEmpty())
            message.insert("ext", ext);
        EXPECT_TRUE(desk().write(message));
        MessageModelPtr shown;
        waitUntil([&] { return bool(shown = rowOf(id)); });
        return shown;
    }
    MessageModelPtr rowOf(const QString &messageId) const
    {
        for (const MessageRow &row : chat->dataArray()) {
            if (const auto *model = std::get_if<MessageModelPtr>(&row); model && (*model)->message.messageId == messageId)
                return *model;
        }
        return nullptr;
    }
    int rowIndexOf(const QString &messageId) const
    {
        const QList<MessageRow> &rows = chat->dataArray();
        for (int i = 0; i < rows.size(); ++i) {
            if (const auto *model = std::get_if<MessageModelPtr>(&rows.at(i)); model && (*model)->message.messageId == messageId)
                return i;
        }
        return -1;
    }
    // The row's cell, scrolled into sight.
    MessageCell *cellOf(const QString &messageId) const
    {
        const int row = rowIndexOf(messageId);
        if (row < 0)
            return nullptr;
        chat->tableView()->scrollToRow(IndexPath{0, row}, TableView::ScrollPosition::Bottom, false);
        chat->tableView()->layoutIfNeeded();
        return qobject_cast<MessageCell *>(chat->tableView()->cellForRow(IndexPath{0, row}));
    }
    // A press held on the row's bubble until its menu shows.
    static void longPress(MessageCell *cell)
    {
        ManualClock clock;
        view_testing::press(cell->bubbleView()->mapTo(Window::key(), cell->bubbleView()->rect().center()), clock, 600);
    }
    // What the member wrote to the desk of `kind` ("1" text, "2" image, "cmd:…"), oldest first.
    QList<QJsonObject> deskGot(const QString &kind) const
    {
        QList<QJsonObject> got;
        for (const QJsonValue &value : desk().received()) {
            const QJsonObject message = value.toObject();
            if (message.value("from").toString() == visitor && message.value("kind").toString() == kind)
                got << message;
        }
        return got;
    }
    static QJsonObject extOf(const QJsonObject &received)
    {
        return QJsonDocument::fromJson(received.value("ext").toString().toUtf8()).object();
    }
    QList<Message> stored() const { return CustomerServiceClient::shared().messages(ServiceDesk::serviceAccount); }
    std::optional<Message> storedMessage(const QString &id) const
    {
        for (const Message &message : stored()) {
            if (message.messageId == id)
                return message;
        }
        return std::nullopt;
    }
    // A new chat in place of the open one: it loads what is stored now.
    void reopenChat()
    {
        navigation->popToRootViewController(false);
        chat = new HDMessageViewController(ServiceDesk::serviceAccount);
        navigation->pushViewController(chat, false);
    }
    // The row's cell shows its message under way: the spinner, no resend button.
    bool showsPending(const QString &messageId) const
    {
        MessageCell *cell = cellOf(messageId);
        return cell && cell->activity()->isAnimating() && !view_testing::isShown(cell->statusButton());
    }
    bool showsResend(const QString &messageId) const
    {
        MessageCell *cell = cellOf(messageId);
        return cell && !cell->activity()->isAnimating() && view_testing::isShown(cell->statusButton());
    }
    ChatToolbar *toolbar() const { return qobject_cast<ChatToolbar *>(chat->chatToolbar()); }
    SatisfactionViewController *ratingScreen() const
    {
        return qobject_cast<SatisfactionViewController *>(navigation->topViewController());
    }
    void tapStar(int number) const
    {
        StarRateView *stars = ratingScreen()->starRateView();
        const qreal width = stars->bounds().width() / StarRateView::numberOfStars;
        view_testing::tapAt(stars->convertPoint(QPointF((number - 0.5) * width, stars->bounds().height() / 2), nullptr));
    }

    QString visitor;
    QStringList opened;
    NavigationController *navigation = nullptr;
    QPointer<HDMessageViewController> chat;
};

}  // namespace

// Return sends a text that is not empty and empties the mention list; the
// field is empty afterwards either way.
TEST_F(ServiceChatInputTest, ReturnSendsTextThatIsNotEmpty)
{
    ASSERT_TRUE(toolbar());
    chat->atTargets() << QStringLiteral("agent-1");
    TextField *field = toolbar()->inputTextView();
    ASSERT_TRUE(view_testing::typeInto(field, QString()));
    QTest::keyClick(field->editor(), Qt::Key_Return);
    EXPECT_EQ(chat->atTargets(), QStringList{QStringLiteral("agent-1")}) << "nothing sent";

    ASSERT_TRUE(view_testing::typeInto(field, QStringLiteral("a")));
    QTest::keyClick(field->editor(), Qt::Key_Return);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(chat->atTargets().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return deskGot("1").size() == 1; }));
    EXPECT_EQ(deskGot("1").first().value("body").toString(), QStringLiteral("a"));
    // A send is stored as it starts.
    EXPECT_EQ(stored().size(), 1);
}

// A choice of a menu of items carries its menu id; one of a list menu goes as plain text.
TEST_F(ServiceChatInputTest, AMenuChoiceReachesTheDeskWithItsMenuId)
{
    struct Case {
        bool items;
        const char *entry;
        QJsonObject ext;
    };
    const Case cases[] = {
        {true, "提现问题", {{"msgtype", QJsonObject{{"choice", QJsonObject{{"menuid", "m2"}}}}}}},
        {false, "其他问题", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        ASSERT_TRUE(deskWrites(QStringLiteral("请选择"), chatkit_fixtures::menuExt(c.items)));
        const int before = int(deskGot("1").size());
        ASSERT_TRUE(view_testing::tap(view_testing::findButton(QString::fromUtf8(c.entry))));
        ASSERT_TRUE(waitUntil([&] { return deskGot("1").size() == before + 1; }));
        const QJsonObject sent = deskGot("1").last();
        EXPECT_EQ(sent.value("body").toString(), QString::fromUtf8(c.entry));
        EXPECT_EQ(extOf(sent), c.ext);
    }
}

// The album picker: a file of 10,000,000 bytes is sent, one byte more is
// refused with the kit's hint; the picker goes in both cases.
TEST_F(ServiceChatInputTest, APictureUpToTenMillionBytesIsSent)
{
    PicturesFolder folder;
    QDir().mkpath(folder.album());
    const QByteArray picture = testing_support::pngBytes(40);
    for (const qint64 size : {HDMessageViewController::maxImageBytes + 1, HDMessageViewController::maxImageBytes}) {
        SCOPED_TRACE(size);
        QFile file(folder.album() + QStringLiteral("/picture.png"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(picture + QByteArray(size - picture.size(), '\0'));  // after the picture's end
        file.close();

        ASSERT_TRUE(view_testing::tap(toolbar()->moreButton()));
        ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("图片"))));
        ASSERT_EQ(navigation->presentedViewController(), chat->imagePicker());
        ASSERT_TRUE(view_testing::findLabel(QStringLiteral("照片")));
        EXPECT_EQ(view_testing::findLabel(QStringLiteral("照片"))->font(), Font::system(19));
        chat->imagePicker()->collectionView()->layoutIfNeeded();
        ASSERT_TRUE(view_testing::tap(chat->imagePicker()->collectionView()->cellForItem(IndexPath{0, 0})));
        ASSERT_TRUE(waitUntil([&] { return !navigation->presentedViewController(); }));
        if (size > HDMessageViewController::maxImageBytes) {
            ASSERT_TRUE(waitUntil([] { return view_testing::findLabel(QStringLiteral("请选择10M以内的图片")); }));
            // The hint stands in for the send: nothing was stored to go.
            EXPECT_TRUE(stored().isEmpty());
        } else {
            // Ten million bytes go up through the chat server's HTTP upload,
            // whose scripted server takes most of the time: on a loaded
            // machine that passes 20 s, so the wait is as long as the
            // upload's own transfer limit.
            ASSERT_TRUE(waitUntil([&] { return deskGot("2").size() == 1; }, 60000));
        }
    }
}

TEST_F(ServiceChatInputTest, CancellingThePickerSendsNothing)
{
    chat->moreViewPhotoAction();
    ASSERT_EQ(navigation->presentedViewController(), chat->imagePicker());
    ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("取消"))));
    EXPECT_FALSE(navigation->presentedViewController());
    // A send is stored as it starts.
    EXPECT_TRUE(stored().isEmpty());
}

// Two quick taps send one transfer command; a failed one lets the member try
// again; a successful one is stored on the offer and disables its button.
TEST_F(ServiceChatInputTest, TheTransferIsRequestedOnceAndDisabledAfterSuccess)
{
    const MessageModelPtr offer = deskWrites(QStringLiteral("需要人工服务吗？"), chatkit_fixtures::transferExt());
    ASSERT_TRUE(offer);
    const QString offerId = offer->message.messageId;
    const auto transferButton = [&] { return view_testing::findButton(QStringLiteral("转人工客服")); };
    ASSERT_TRUE(cellOf(offerId));
    view_testing::saveShot(QStringLiteral("chat-transfer-offer"));

    desk().setSilent(true);
    CustomerServiceClient::shared().setOperationTimeoutMs(1500);
    ASSERT_TRUE(view_testing::tap(transferButton()));
    ASSERT_TRUE(view_testing::tap(transferButton()));
    ASSERT_TRUE(waitUntil([&] { return view_testing::findLabel(QStringLiteral("转人工失败，请稍后再试")); }));
    ASSERT_EQ(deskGot("cmd:TransferToKf").size(), 1);
    EXPECT_EQ(extOf(deskGot("cmd:TransferToKf").first()),
              (QJsonObject{{"weichat", QJsonObject{{"ctrlArgs", QJsonObject{{"id", "t1"}, {"serviceSessionId", "s1"}}}}}}));
    EXPECT_FALSE(chat->isSendingTransformMessage());
    ASSERT_TRUE(storedMessage(offerId));
    EXPECT_FALSE(storedMessage(offerId)->ext.contains("hasTransfer"));
    EXPECT_TRUE(transferButton()->isEnabled());

    desk().setSilent(false);
    ASSERT_TRUE(view_testing::tap(transferButton()));
    ASSERT_TRUE(waitUntil([&] { return storedMessage(offerId)->ext.value("hasTransfer").toBool(); }));
    ASSERT_TRUE(waitUntil([&] { return !transferButton()->isEnabled(); }));
    EXPECT_EQ(deskGot("cmd:TransferToKf").size(), 2);
    for (const Message &message : stored())
        EXPECT_TRUE(message.action.isEmpty()) << "the request is not kept";
    ASSERT_TRUE(waitUntil([] { return !view_testing::findLabel(QStringLiteral("转人工失败，请稍后再试")); }));
    view_testing::saveShot(QStringLiteral("chat-transfer-done"));

    view_testing::tap(transferButton());
    EXPECT_FALSE(chat->isSendingTransformMessage()) << "no request under way";
    EXPECT_EQ(deskGot("cmd:TransferToKf").size(), 2);
}

// Only http and https links open, whatever the kit hands over.
TEST_F(ServiceChatInputTest, OnlyWebLinksOpen)
{
    struct Case {
        const char *link;
        bool opens;
    };
    const Case cases[] = {
        {"http://desk.local/a", true},  {"https://desk.local/b", true}, {"tel://10086", false},
        {"file:///etc/passwd", false}, {"javascript://alert", false},  {"ftp://desk.local/c", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        const QString link = QString::fromLatin1(c.link);
        const MessageModelPtr row = deskWrites(link);
        ASSERT_TRUE(row);
        MessageCell *cell = cellOf(row->message.messageId);
        ASSERT_TRUE(cell);
        ASSERT_TRUE(view_testing::tap(cell->bubbleView()));
        chat->chatTextCellUrlPressed(QUrl(link));
        const QStringList expected = c.opens ? QStringList{link, link} : QStringList{};
        EXPECT_EQ(opened, expected);
        opened.clear();
    }
    chat->chatTextCellUrlPressed(QUrl());
    EXPECT_TRUE(opened.isEmpty());
}

// The status button resends a failed message and a pending one that no send
// carries; a message whose send is under way reaches the desk once.
TEST_F(ServiceChatInputTest, AnInFlightMessageIsNotResentAFailedOneIs)
{
    desk().setSilent(true);
    CustomerServiceClient &client = CustomerServiceClient::shared();
    client.setOperationTimeoutMs(1500);
    const Message hello = client.textMessage(QStringLiteral("hello"), ServiceDesk::serviceAccount);
    chat->_sendMessage(hello);
    MessageModelPtr row;
    ASSERT_TRUE(waitUntil([&] { return bool(row = rowOf(hello.messageId)); }));
    ASSERT_TRUE(client.isSending(hello.messageId));
    EXPECT_EQ(row->message.status, Message::Status::Pending);
    chat->statusButtonSelected(row, cellOf(hello.messageId));
    ASSERT_TRUE(waitUntil([&] { return !client.isSending(hello.messageId); }));
    EXPECT_EQ(deskGot("1").size(), 1);
    ASSERT_TRUE(waitUntil([&] {
        MessageCell *cell = cellOf(hello.messageId);
        return cell && view_testing::isShown(cell->statusButton());
    }));
    view_testing::saveShot(QStringLiteral("chat-failed-row"));

    desk().setSilent(false);
    ASSERT_TRUE(view_testing::tap(cellOf(hello.messageId)->statusButton()));
    ASSERT_TRUE(waitUntil([&] { return deskGot("1").size() == 2; }));
    ASSERT_TRUE(waitUntil([&] {
        const MessageModelPtr now = rowOf(hello.messageId);
        return now && now->message.status == Message::Status::Succeed;
    }));

    // Left pending by an earlier run: nothing sends it, so the button does.
    const Message left = client.textMessage(QStringLiteral("left pending"), ServiceDesk::serviceAccount);
    chat->addMessageToDataSource(left);
    ASSERT_TRUE(waitUntil([&] { return bool(row = rowOf(left.messageId)); }));
    chat->statusButtonSelected(row, cellOf(left.messageId));
    ASSERT_TRUE(waitUntil([&] { return deskGot("1").size() == 3; }));
    EXPECT_EQ(deskGot("1").last().value("body").toString(), QStringLiteral("left pending"));
}

// Copy puts exactly the row's text on the pasteboard; delete takes the row,
// and its time row when that heads nothing else, out of the list and the store.
TEST_F(ServiceChatInputTest, TheLongPressMenuCopiesAndDeletes)
{
    const MessageModelPtr first = deskWrites(QStringLiteral("第一条"));
    const MessageModelPtr second = deskWrites(QStringLiteral("第二条"));
    ASSERT_TRUE(first && second);
    const auto choose = [&](const QString &id, const QString &entry) {
        MessageCell *cell = cellOf(id);
        ASSERT_TRUE(cell);
        longPress(cell);
        ASSERT_TRUE(EditMenu::shared().isMenuVisible());
        ASSERT_TRUE(view_testing::tap(view_testing::findButton(entry)));
    };
    const int rows = int(chat->dataArray().size());
    ASSERT_EQ(rowIndexOf(second->message.messageId), rows - 1);
    ASSERT_TRUE(std::holds_alternative<QString>(chat->dataArray().at(rows - 3))) << "one time row over both";

    Pasteboard::setString(QStringLiteral("before"));
    choose(first->message.messageId, QStringLiteral("复制"));
    EXPECT_EQ(Pasteboard::string(), QStringLiteral("第一条"));
    EXPECT_FALSE(chat->menuMessageId());

    choose(second->message.messageId, QStringLiteral("删除"));
    EXPECT_TRUE(waitUntil([&] { return chat->dataArray().size() == rows - 1; })) << "the time row still heads the first";
    EXPECT_EQ(chat->tableView()->numberOfRows(0), rows - 1);
    EXPECT_FALSE(storedMessage(second->message.messageId));
    EXPECT_FALSE(chat->menuMessageId());

    choose(first->message.messageId, QStringLiteral("删除"));
    EXPECT_TRUE(waitUntil([&] { return chat->dataArray().size() == rows - 3; })) << "with its lone time row";
    EXPECT_EQ(chat->tableView()->numberOfRows(0), rows - 3);
    EXPECT_FALSE(storedMessage(first->message.messageId));
    for (const Message &message : chat->messsagesSource())
        EXPECT_NE(message.messageId, first->message.messageId);
}

// The menu acts on the message it was opened on, even when a send that
// finishes meanwhile has moved that message's row.
TEST_F(ServiceChatInputTest, TheMenuActsOnItsMessageAfterTheRowsMoved)
{
    CustomerServiceClient &client = CustomerServiceClient::shared();
    for (const bool deletes : {false, true}) {
        SCOPED_TRACE(deletes ? "delete" : "copy");
        reopenChat();
        // Failed first; the agent's reply then stands below it.
        desk().setSilent(true);
        client.setOperationTimeoutMs(600);
        const Message mine = client.textMessage(QStringLiteral("mine"), ServiceDesk::serviceAccount);
        chat->_sendMessage(mine);
        ASSERT_TRUE(waitUntil([&] { return showsResend(mine.messageId); }));
        desk().setSilent(false);
        const MessageModelPtr reply = deskWrites(QStringLiteral("reply"));
        ASSERT_TRUE(reply);
        const QString replyId = reply->message.messageId;
        ASSERT_EQ(rowIndexOf(replyId), rowIndexOf(mine.messageId) + 1);
        longPress(cellOf(replyId));
        ASSERT_TRUE(EditMenu::shared().isMenuVisible());

        // Sent again while the menu is open: it moves below the reply.
        chat->statusButtonSelected(rowOf(mine.messageId), nullptr);
        ASSERT_TRUE(waitUntil([&] { return rowIndexOf(mine.messageId) > rowIndexOf(replyId); }));
        // The entry chosen now.
        Pasteboard::setString(QStringLiteral("before"));
        if (deletes) {
            chat->deleteMenuAction();
            ASSERT_TRUE(waitUntil([&] { return !rowOf(replyId); }));
            EXPECT_FALSE(storedMessage(replyId));
            EXPECT_TRUE(rowOf(mine.messageId));
            EXPECT_TRUE(storedMessage(mine.messageId));
        } else {
            chat->copyMenuAction();
            EXPECT_EQ(Pasteboard::string(), QStringLiteral("reply"));
        }
        EXPECT_FALSE(chat->menuMessageId());
    }
}

// A send left under way by an earlier run shows failed with its resend
// button once the client starts again, and the button sends it.
TEST_F(ServiceChatInputTest, AMessageLeftPendingByAnEarlierRunCanBeSentAgain)
{
    CustomerServiceClient &client = CustomerServiceClient::shared();
    desk().setSilent(true);
    const Message left = client.textMessage(QStringLiteral("left pending"), ServiceDesk::serviceAccount);
    client.sendMessage(left, nullptr, {});
    ASSERT_TRUE(waitUntil([&] { return deskGot("1").size() == 1; }));
    ASSERT_TRUE(storedMessage(left.messageId));
    EXPECT_LE(int(storedMessage(left.messageId)->status), int(Message::Status::Delivering));

    restartClient();
    desk().setSilent(false);
    ASSERT_TRUE(storedMessage(left.messageId));
    EXPECT_EQ(storedMessage(left.messageId)->status, Message::Status::Failed);
    reopenChat();
    ASSERT_TRUE(waitUntil([&] { return showsResend(left.messageId); }));
    ASSERT_TRUE(waitUntil([&] { return client.isSignedIn(); }));
    ASSERT_TRUE(view_testing::tap(cellOf(left.messageId)->statusButton()));
    ASSERT_TRUE(waitUntil([&] {
        const MessageModelPtr row = rowOf(left.messageId);
        return row && row->message.status == Message::Status::Succeed;
    }));
    ASSERT_EQ(deskGot("1").size(), 2);
    EXPECT_EQ(deskGot("1").last().value("id").toString(), left.messageId);
}

// While a failed message goes again its row shows it under way, until the
// send fails again or the desk takes it.
TEST_F(ServiceChatInputTest, AResendShowsPendingUntilItsOutcome)
{
    desk().setSilent(true);
    CustomerServiceClient &client = CustomerServiceClient::shared();
    client.setOperationTimeoutMs(1500);
    const Message hello = client.textMessage(QStringLiteral("hello"), ServiceDesk::serviceAccount);
    chat->_sendMessage(hello);
    ASSERT_TRUE(waitUntil([&] { return showsResend(hello.messageId); }));

    ASSERT_TRUE(view_testing::tap(cellOf(hello.messageId)->statusButton()));
    ASSERT_TRUE(waitUntil([&] { return showsPending(hello.messageId); }));
    EXPECT_EQ(rowOf(hello.messageId)->message.status, Message::Status::Pending);
    ASSERT_TRUE(waitUntil([&] { return showsResend(hello.messageId); })) << "failed again";

    desk().setSilent(false);
    ASSERT_TRUE(view_testing::tap(cellOf(hello.messageId)->statusButton()));
    ASSERT_TRUE(waitUntil([&] {
        MessageCell *cell = cellOf(hello.messageId);
        return cell && cell->model()->message.status == Message::Status::Succeed && !cell->activity()->isAnimating() &&
               !view_testing::isShown(cell->statusButton());
    }));
    EXPECT_EQ(deskGot("1").size(), 3);
}

// An article chosen while the long-press menu shows only closes the menu.
TEST_F(ServiceChatInputTest, AnArticleChosenUnderTheMenuOnlyClosesIt)
{
    const MessageModelPtr text = deskWrites(QStringLiteral("看看这篇"));
    ASSERT_TRUE(text);
    MessageCell *cell = cellOf(text->message.messageId);
    ASSERT_TRUE(cell);
    longPress(cell);
    ASSERT_TRUE(EditMenu::shared().isMenuVisible());
    chat->articleChosen(QStringLiteral("http://desk.local/a0"));
    EXPECT_FALSE(EditMenu::shared().isMenuVisible());
    EXPECT_EQ(navigation->topViewController(), chat);
}

// The rate button opens one rating screen however often it is tapped; the
// screen leaving by an edge swipe lets the member rate again.
TEST_F(ServiceChatInputTest, ASwipedAwayRatingScreenLetsTheMemberRateAgain)
{
    const MessageModelPtr invitation = deskWrites(QStringLiteral("请您评价"), ratingInvitation());
    ASSERT_TRUE(invitation);
    Animation::setInstant(false);
    chat->rateButtonSelected(invitation->message);
    chat->rateButtonSelected(invitation->message);
    Animation::setInstant(true);
    ASSERT_TRUE(waitUntil([&] { return !navigation->isTransitioning(); }));
    ASSERT_EQ(navigation->viewControllers().size(), 3) << "one rating screen";
    QPointer<SatisfactionViewController> rating = ratingScreen();
    ASSERT_TRUE(rating);
    ASSERT_TRUE(view_testing::typeInto(rating->textView(), QStringLiteral("very kind")));
    view_testing::saveShot(QStringLiteral("chat-rating-keyboard"));

    view_testing::drag(QPointF(2, 300), QPointF(330, 300), 0.3, 12);
    ASSERT_TRUE(waitUntil([&] { return !rating; }));
    EXPECT_FALSE(chat->isSendingEvaluateMessage());
    ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("立即评价"))));
    EXPECT_TRUE(ratingScreen());
}

// A track card the member holds goes to the desk from its own send button
// and leaves the list.
TEST_F(ServiceChatInputTest, ATrackCardsSendButtonSendsTheCardFromItsRow)
{
    Message card = CustomerServiceClient::shared().textMessage(QStringLiteral("card"), ServiceDesk::serviceAccount,
                                                              chatkit_fixtures::trackExt());
    card.status = Message::Status::Succeed;
    chat->addMessageToDataSource(card);
    ASSERT_TRUE(waitUntil([&] { return rowOf(card.messageId) != nullptr; }));
    ASSERT_TRUE(cellOf(card.messageId));
    ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("发送"))));
    ASSERT_TRUE(waitUntil([&] { return !rowOf(card.messageId); }));
    EXPECT_TRUE(chat->dataArray().isEmpty()) << "with its time row";
    ASSERT_TRUE(waitUntil([&] { return deskGot("1").size() == 1; }));
    EXPECT_EQ(deskGot("1").first().value("id").toString(), card.messageId);
}

// A tap on a row opens what its kind opens; a picture, a file or an avatar
// tapped keeps the chat where it is when it shows again.
TEST_F(ServiceChatInputTest, ATappedRowOpensWhatItsKindOpens)
{
    QTemporaryDir files;
    const QString picture = files.filePath(QStringLiteral("p.png"));
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(testing_support::pngBytes(30));
    file.close();
    struct Case {
        const char *name;
        int bodyKind;
        bool onAvatar;
        const char *opens;  // the class of the screen shown over the chat, if any
        bool keepsItsPlace;
    };
    const Case cases[] = {
        {"text", Message::Text, false, nullptr, false},
        {"avatar", Message::Text, true, nullptr, true},
        {"picture", Message::Image, false, "PhotoViewerController", true},
        {"place", Message::Location, false, "HDLocationViewController", false},
        {"file", Message::File, false, nullptr, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        navigation->popToRootViewController(false);
        chat = new HDMessageViewController(ServiceDesk::serviceAccount);
        navigation->pushViewController(chat, false);
        Message message = CustomerServiceClient::localReceivedMessage(QStringLiteral("p.png"), ServiceDesk::serviceAccount,
                                                                      ServiceDesk::serviceAccount);
        message.body.kind = c.bodyKind;
        message.body.latitude = 22.54;
        message.body.longitude = 113.95;
        message.body.localPath = message.body.thumbnailLocalPath = picture;
        message.body.downloadStatus = message.body.thumbnailDownloadStatus = Message::Downloaded;
        chat->addMessageToDataSource(message);
        ASSERT_TRUE(waitUntil([&] { return rowOf(message.messageId) != nullptr; }));
        MessageCell *cell = cellOf(message.messageId);
        ASSERT_TRUE(cell);
        ASSERT_TRUE(view_testing::tap(c.onAvatar ? static_cast<View *>(cell->avatarView()) : cell->bubbleView()));
        const auto shownNow = [&] {
            return navigation->presentedViewController() ? navigation->presentedViewController()
                                                         : navigation->topViewController();
        };
        // A picture opens once it has been read, off the main thread.
        if (c.opens)
            ASSERT_TRUE(waitUntil([&] { return shownNow() != chat; }));
        ViewController *shown = shownNow();
        ASSERT_TRUE(waitUntil([&] { return !navigation->isTransitioning(); }));
        EXPECT_EQ(QString::fromLatin1(shown->metaObject()->className()),
                  QString::fromLatin1(c.opens ? c.opens : "HDMessageViewController"));
        EXPECT_EQ(chat->scrollToBottomWhenAppear(), !c.keepsItsPlace);
        if (navigation->presentedViewController())
            navigation->presentedViewController()->dismissViewController(false);
    }
}

// The more panel shows its one item, the picture.
TEST_F(ServiceChatInputTest, TheMorePanelOffersThePicture)
{
    ASSERT_TRUE(view_testing::tap(toolbar()->moreButton()));
    EXPECT_TRUE(toolbar()->isMoreViewShown());
    EXPECT_TRUE(view_testing::findButton(QStringLiteral("图片")));
    const QRectF table = chat->tableView()->frame();
    EXPECT_EQ(table.top(), 64);
    EXPECT_EQ(table.bottom(), toolbar()->frame().top()) << "the table ends over the bar";
    view_testing::saveShot(QStringLiteral("chat-more-panel"));
}

// Near the ear the voice goes to the earpiece; away, to the speaker, and the
// sensor goes off while nothing plays.
TEST_F(ServiceChatInputTest, TheProximitySensorPicksWhereVoiceIsHeard)
{
    ProximitySensor::setMonitoringEnabled(true);
    chat->proximitySensorChanged(true);
    EXPECT_EQ(AudioRoute::route(), AudioRoute::Route::Earpiece);
    EXPECT_TRUE(AudioRoute::isActive());
    EXPECT_TRUE(ProximitySensor::isMonitoringEnabled());
    chat->proximitySensorChanged(false);
    EXPECT_EQ(AudioRoute::route(), AudioRoute::Route::Speaker);
    EXPECT_TRUE(AudioRoute::isActive());
    EXPECT_FALSE(ProximitySensor::isMonitoringEnabled());
}

// A rating the member leaves the chat on is finished all the same: it
// leaves the store once the desk confirms it or the send fails.
TEST_F(ServiceChatInputTest, ARatingFinishesAfterTheChatHasGone)
{
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "the send fails" : "the desk confirms");
        desk().setSilent(silent);
        CustomerServiceClient::shared().setOperationTimeoutMs(1500);
        const int before = int(deskGot("1").size());
        const MessageModelPtr invitation = deskWrites(QStringLiteral("请您评价"), ratingInvitation());
        ASSERT_TRUE(invitation);
        const int storedBefore = int(stored().size());
        ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("立即评价"))));
        ASSERT_TRUE(ratingScreen());
        tapStar(2);
        ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("提交评价"))));
        ASSERT_EQ(navigation->topViewController(), chat.data());
        navigation->popToRootViewController(false);
        ASSERT_TRUE(waitUntil([&] { return chat.isNull(); }));

        ASSERT_TRUE(waitUntil([&] { return deskGot("1").size() == before + 1; }));
        const QString rating = deskGot("1").last().value("id").toString();
        EXPECT_TRUE(waitUntil([&] { return !storedMessage(rating); })) << "the rating left in the history";
        EXPECT_EQ(stored().size(), storedBefore);
        reopenChat();
    }
}

struct RatingCase {
    const char *name;
    QJsonObject invitation;
    // "5" taps the fifth star, anything else the tag of that name.
    QStringList taps;
    bool sent;
    QString summary;
    QJsonArray tags;
    // The desk takes the rating but never confirms it.
    bool silentDesk = false;
};
void PrintTo(const RatingCase &c, std::ostream *os) { *os << c.name; }

class ServiceChatRatingTest : public ServiceChatInputTest, public ::testing::WithParamInterface<RatingCase> {};

// What the rating screen gives reaches the desk as an empty text with the
// control content; the rating leaves the store, and rating works again.
TEST_P(ServiceChatRatingTest, TheRatingReachesTheDeskAndLeavesNoTrace)
{
    const RatingCase &c = GetParam();
    const MessageModelPtr invitation = deskWrites(QStringLiteral("请您评价"), c.invitation);
    ASSERT_TRUE(invitation);
    const int storedBefore = int(stored().size());
    const QString rate = QStringLiteral("立即评价");
    ASSERT_TRUE(view_testing::tap(view_testing::findButton(rate)));
    ASSERT_TRUE(ratingScreen());
    for (const QString &tap : c.taps) {
        bool isStar = false;
        const int stars = tap.toInt(&isStar);
        if (isStar)
            tapStar(stars);
        else
            ASSERT_TRUE(view_testing::tap(view_testing::findButton(tap)));
    }
    if (c.silentDesk) {
        desk().setSilent(true);
        CustomerServiceClient::shared().setOperationTimeoutMs(1500);
    }
    ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("提交评价"))));
    if (c.silentDesk) {
        const ProgressHud *hud = ProgressHud::forView(chat->view());
        ASSERT_TRUE(hud);
        EXPECT_EQ(hud->labelText(), QStringLiteral("正在提交评价..."));
    }
    if (!c.sent && !c.invitation.value("weichat").toObject().contains("ctrlArgs")) {
        ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == chat; }));
    } else if (!c.sent) {
        EXPECT_TRUE(ratingScreen()) << "a tag is asked for";
        ASSERT_TRUE(view_testing::tap(backButton()));
        ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == chat; }));
    }
    if (!c.sent) {
        // A rating would have gone before a text sent after it.
        desk().setSilent(false);
        chat->sendTextMessage(QStringLiteral("after"));
        ASSERT_TRUE(waitUntil([&] { return !deskGot("1").isEmpty(); }));
        EXPECT_EQ(deskGot("1").size(), 1);
        EXPECT_EQ(deskGot("1").first().value("body").toString(), QStringLiteral("after"));
    } else {
        ASSERT_TRUE(waitUntil([&] { return deskGot("1").size() == 1; }));
        const QJsonObject rating = deskGot("1").first();
        EXPECT_TRUE(rating.value("body").toString().isEmpty());
        EXPECT_EQ(extOf(rating),
                  (QJsonObject{{"weichat", QJsonObject{{"ctrlType", "enquiry"},
                                                       {"ctrlArgs", QJsonObject{{"serviceSessionId", "ss-9"},
                                                                                {"inviteId", 77},
                                                                                {"detail", ""},
                                                                                {"summary", c.summary},
                                                                                {"appraiseTags", c.tags}}}}}}));
        const QString hint = c.silentDesk ? QStringLiteral("评价提交失败") : QStringLiteral("感谢您的评价");
        ASSERT_TRUE(waitUntil([&] { return view_testing::findLabel(hint); }));
        EXPECT_EQ(ProgressHud::forView(chat->view())->labelText(), hint) << "the hint alone";
        for (const Message &message : stored())
            EXPECT_NE(message.messageId, rating.value("id").toString()) << "the rating is not kept";
    }
    EXPECT_EQ(stored().size(), storedBefore + (c.sent ? 0 : 1)) << "the text sent after, when no rating went";
    EXPECT_FALSE(chat->isSendingEvaluateMessage());
    ASSERT_TRUE(view_testing::tap(view_testing::findButton(rate)));
    EXPECT_TRUE(ratingScreen()) << "rated again";
}

QJsonArray tag(int id, const char *name) { return {QJsonObject{{"id", id}, {"name", QString::fromUtf8(name)}}}; }

INSTANTIATE_TEST_SUITE_P(
    Ratings, ServiceChatRatingTest,
    ::testing::Values(RatingCase{"five_stars_with_a_tag", ratingInvitation(), {"5", "耐心"}, true, "5", tag(11, "耐心")},
                      RatingCase{"four_stars", ratingInvitation(), {"4"}, true, "4", {}},
                      RatingCase{"three_stars_with_a_tag", ratingInvitation(), {"3", "答非所问"}, true, "3", tag(31, "答非所问")},
                      RatingCase{"two_stars", ratingInvitation(), {"2"}, true, "2", {}},
                      RatingCase{"one_star", ratingInvitation(), {"1"}, true, "1", {}},
                      RatingCase{"tags_required_when_offered", ratingInvitation(), {"5"}, false, {}, {}},
                      RatingCase{"a_star_change_clears_tags", ratingInvitation(), {"5", "专业", "4"}, true, "4", {}},
                      RatingCase{"a_failed_rating", ratingInvitation(), {"2"}, true, "2", {}, true},
                      RatingCase{"no_ctrlArgs_leaves_without_sending",
                                 {{"weichat", QJsonObject{{"ctrlType", "inviteEnquiry"}}}}, {"3"}, false, {}, {}}),
    [](const ::testing::TestParamInfo<RatingCase> &info) { return std::string(info.param.name); });
