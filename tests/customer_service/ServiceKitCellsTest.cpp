/*
 * Puts the service chat's message cells and its input toolbar on a test screen and checks what
 * they show for a given model and which events they report. Cells are tested singly, with the
 * fixture building one from a row model, and all together in a table that reuses them as it
 * scrolls. The cells take their look from a shared appearance object, so the fixture fills it
 * before the screen is made and resets it afterwards. The toolbar is driven by typed keys and
 * taps, and a recording delegate collects what it sends out.
 */
#include "customer_service/HDBaseMessageCell.h"
#include "customer_service/HDChatBarMoreView.h"
#include "platform/chatkit/ChatToolbar.h"
#include "platform/chatkit/MessageCellAppearance.h"
#include "platform/chatkit/MessageRow.h"
#include "platform/chatkit/MessageTimeCell.h"
#include "platform/views/ActivityIndicator.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/PageControl.h"
#include "platform/views/Screen.h"
#include "platform/views/TableView.h"
#include "platform/views/TextField.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/customer_service/MessageRowChecks.h"
#include "tests/platform/chatkit/ChatKitFixtures.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTest>

using namespace chatkit_fixtures;

namespace {

// The look the service chat gives its cells.
void setServiceAppearance()
{
    // A reference to the shared object, so what is set here holds for each cell made afterwards,
    // until TearDown assigns a default appearance.
    MessageCellAppearance &look = MessageCellAppearance::shared();
    // The margins run left, top, right, bottom: 5 on the left and 44 on the right for the sent
    // bubble, 35 and 14 for the received one.
    look.sendBubbleBackground = Images::resizable(Images::named(QStringLiteral("chat_sender_bg.@2x.png")), QMarginsF(5, 35, 44, 14));
    look.receiveBubbleBackground = Images::resizable(Images::named(QStringLiteral("chat_receiver_bg")), QMarginsF(35, 35, 14, 14));
    // Images are found by name, and the two sides are spelled differently: the sent frames have an
    // underscore before the number, the received ones don't.
    look.sendVoiceFrames = {"chat_sender_audio_playing_full", "chat_sender_audio_playing_000", "chat_sender_audio_playing_001",
                            "chat_sender_audio_playing_002", "chat_sender_audio_playing_003"};
    look.receiveVoiceFrames = {"chat_receiver_audio_playing_full", "chat_receiver_audio_playing000", "chat_receiver_audio_playing001",
                               "chat_receiver_audio_playing002", "chat_receiver_audio_playing003"};
}

// Holds the screen that the cases add their views to. SetUp fills the appearance before making it,
// so no view is built with the default look.
class ServiceKitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        setServiceAppearance();
        screen = view_testing::showTapCountingScreen(taps);
    }
    void TearDown() override
    {
        // The screen goes with the case: what a case put on it points into the case (its taps, a recorder).
        Window::key()->setRootViewController(nullptr);
        // Replaces the whole object, so a field added to setServiceAppearance is reset here as
        // well.
        MessageCellAppearance::shared() = MessageCellAppearance();
        Animation::setInstant(false);
        Screen::setTall(false);
    }

    // Builds a cell much as a table would: identifier and height come from the row's model, the
    // height for a width of 375. The layout is forced at the end so that a caller can read the
    // subviews at once. The cell stays on the screen after the call, and a case that shows several
    // in turn can delete each.
    HDBaseMessageCell *show(const MessageModelPtr &row)
    {
        auto *cell = new HDBaseMessageCell(MessageCell::cellIdentifier(*row), *row);
        cell->setFrame(QRectF(0, 80, 375, MessageCell::cellHeight(*row, 375)));
        cell->setModel(row);
        screen->view()->addSubview(cell);
        cell->layoutIfNeeded();
        return cell;
    }

    ViewController *screen = nullptr;
    int taps = 0;
};

// Gives the image's name, so that checks compare names and not pixels.
QString avatarShown(HDBaseMessageCell *cell) { return Images::nameOf(cell->avatarView()->image()); }

// Every kind on both sides, each under a time row where the side changes.
class AllKindsSource : public TableViewDataSource, public TableViewDelegate {
public:
    // Makes 29 rows: one time row, then 14 kinds, each received and then sent. The special states
    // go to single rows, so that a state leaking into another row through a reused cell would be
    // noticed.
    AllKindsSource()
    {
        const QList<QPair<int, QJsonObject>> kinds = {
            {1, {}}, {1, invitationExt()}, {1, transferExt()}, {1, menuExt(true)}, {1, formExt()},
            {1, articlesExt(2)}, {1, trackExt()}, {1, orderExt()}, {1, bigEmojiExt()},
            {2, {}}, {3, {}}, {4, {}}, {5, {}}, {6, {}}};
        rows.append(QStringLiteral("10:02"));
        for (const auto &[body, ext] : kinds)
            for (bool sent : {false, true}) {
                // Only the plain text gets words of its own, with a link in them; the other rows
                // pass an empty text.
                MessageModelPtr row = model(body, sent, ext,
                                            body == 1 && ext.isEmpty() ? QStringLiteral("帮助见 https://desk.local/help") : QString());
                // Only the sent row of kind 6 fails, so exactly one row should offer a resend.
                row->message.status = sent && body == 6 ? CustomerServiceMessage::Status::Failed
                                                        : CustomerServiceMessage::Status::Succeed;
                // Only the sent plain text counts as read, so one row should carry the read mark.
                row->message.isReadAcked = sent && body == 1 && ext.isEmpty();
                row->isMediaPlaying = body == 5 && !sent;
                rows.append(row);
            }
    }
    int numberOfRows(TableView &, int) override { return int(rows.size()); }
    // Takes a used cell with the row's identifier if the table has one and makes a new one
    // otherwise. The casts rely on each identifier standing for one cell class, which holds
    // because this method makes only time cells for the one and HDBaseMessageCell for the others.
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override
    {
        const MessageRow &row = rows.at(indexPath.row);
        if (const QString *time = std::get_if<QString>(&row)) {
            auto *cell = static_cast<MessageTimeCell *>(table.dequeueReusableCell(MessageTimeCell::cellIdentifier()));
            if (!cell)
                cell = new MessageTimeCell;
            cell->setTime(*time);
            return cell;
        }
        const MessageModelPtr &message = std::get<MessageModelPtr>(row);
        auto *cell = static_cast<MessageCell *>(table.dequeueReusableCell(MessageCell::cellIdentifier(*message)));
        if (!cell)
            cell = new HDBaseMessageCell(MessageCell::cellIdentifier(*message), *message);
        // Set on new and reused cells alike, as a reused one still holds the row it showed before.
        cell->setModel(message);
        return cell;
    }
    // A time row is 30 high; a message's height depends on the table's width, so it has to be the
    // width the cell is laid out in.
    qreal heightForRow(TableView &table, const IndexPath &indexPath) override
    {
        const MessageRow &row = rows.at(indexPath.row);
        if (std::holds_alternative<QString>(row))
            return 30;
        return MessageCell::cellHeight(*std::get<MessageModelPtr>(row), table.bounds().width());
    }
    QList<MessageRow> rows;
};

}  // namespace

// Showing a row also changes its model: for an agent the address is emptied and the default
// image's name stored, while a member's row keeps its address.
TEST_F(ServiceKitTest, AgentsAlwaysShowTheDefaultAgentAvatar)
{
    MessageModelPtr agent = model(1, false);
    // Given an address first, so that the check for an empty one shows it was removed.
    agent->avatarURLPath = QStringLiteral("https://desk.local/agent.png");
    HDBaseMessageCell *cell = show(agent);
    EXPECT_EQ(avatarShown(cell), QStringLiteral("img_touxiang_moren_kefu"));
    EXPECT_EQ(agent->avatarImage, QStringLiteral("img_touxiang_moren_kefu"));
    EXPECT_TRUE(agent->avatarURLPath.isEmpty());
    // A member's own row shows the member default until (or instead of) the avatar at its address.
    MessageModelPtr member = model(1, true);
    // A local address, so no outside host is asked. The image is read right after the cell is
    // shown.
    member->avatarURLPath = QStringLiteral("http://127.0.0.1:9/none.png");
    EXPECT_EQ(avatarShown(show(member)), QStringLiteral("img_touxiang_moren_vip"));
    EXPECT_EQ(member->avatarURLPath, QStringLiteral("http://127.0.0.1:9/none.png"));
}

TEST_F(ServiceKitTest, TheMembersRowsShowTheirSendingState)
{
    struct Case {
        CustomerServiceMessage::Status status;
        bool read;
        bool spinning;
        bool resend;
        bool readMark;
    };
    using S = CustomerServiceMessage::Status;
    // The read flag is also set on the pending and the failed row, and neither may show the mark:
    // it takes both success and the flag. Pending and delivering spin, and only a failure offers
    // the resend button.
    const QList<Case> cases = {{S::Pending, true, true, false, false}, {S::Delivering, false, true, false, false},
                               {S::Succeed, false, false, false, false}, {S::Succeed, true, false, false, true},
                               {S::Failed, true, false, true, false}};
    for (const Case &c : cases) {
        MessageModelPtr row = model(2, true);
        row->message.status = c.status;
        row->message.isReadAcked = c.read;
        HDBaseMessageCell *cell = show(row);
        // Spinning and being shown are checked apart, as a hidden indicator could still be
        // running.
        EXPECT_EQ(cell->activity()->isAnimating(), c.spinning) << int(c.status);
        EXPECT_EQ(view_testing::isShown(cell->activity()), c.spinning) << int(c.status);
        EXPECT_EQ(view_testing::isShown(cell->statusButton()), c.resend) << int(c.status);
        EXPECT_EQ(view_testing::isShown(cell->hasRead()), c.readMark) << int(c.status);
        // The cells all get the same frame, so each is removed before the next is shown.
        delete cell;
    }
}

// Records the toolbar's events.
class ToolbarRecorder : public ChatToolbarDelegate {
public:
    void chatToolbarDidChangeFrameToHeight(qreal height) override { heights.append(height); }
    void inputTextViewWillBeginEditing() override { ++beginnings; }
    void didSendText(const QString &text) override { sent.append(text); }
    void moreViewPhotoAction() override { ++photos; }
    // Kept in the order reported, so the last entry is the toolbar's current height.
    QList<qreal> heights;
    QStringList sent;
    int beginnings = 0;
    int photos = 0;
};

// Goes through one session in order: type, send, open the panel, choose the picture, close. Later
// steps depend on earlier ones, as the panel is opened while the text field has the focus.
TEST_F(ServiceKitTest, TheToolbarSendsOnReturnAndItsMorePanelOffersThePicture)
{
    const qreal bottom = screen->view()->bounds().height();
    auto *toolbar = new ChatToolbar(QRectF(0, bottom - ChatToolbar::defaultHeight, 375, ChatToolbar::defaultHeight),
                                    new HDChatBarMoreView);
    ToolbarRecorder recorder;
    toolbar->delegate = &recorder;
    screen->view()->addSubview(toolbar);
    toolbar->layoutIfNeeded();
    ChatBarMoreView *panel = toolbar->moreView();
    // The panel is 80 high on the short screen, a number the height check further down relies on.
    EXPECT_EQ(panel->bounds().height(), 80);
    EXPECT_TRUE(panel->pageControl()->isHidden());

    ASSERT_TRUE(view_testing::typeInto(toolbar->inputTextView(), QStringLiteral("hello")));
    EXPECT_EQ(recorder.beginnings, 1);
    // Return is pressed twice. The first sends "hello" and empties the field; the second sends the
    // empty text, so the delegate has to expect an empty string.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(recorder.sent, (QStringList{QStringLiteral("hello"), QString()}));
    EXPECT_TRUE(toolbar->inputTextView()->text().isEmpty());

    // The more button trades the keyboard for the panel; the bar keeps its bottom edge.
    view_testing::tap(toolbar->moreButton());
    toolbar->layoutIfNeeded();
    EXPECT_TRUE(toolbar->isMoreViewShown());
    // The bar grows by the panel's 80 points and its bottom stays put, so its top edge moves up by
    // 80.
    EXPECT_EQ(toolbar->frame().height(), ChatToolbar::defaultHeight + 80);
    EXPECT_EQ(toolbar->frame().bottom(), bottom);
    view_testing::saveShot(QStringLiteral("service-toolbar-more-panel"));
    // Finds a button by its type alone; the tag check below makes sure that it is the photo
    // button.
    auto *photo = panel->findChild<Button *>();
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->tag(), HDChatBarMoreView::photoButtonTag);
    EXPECT_EQ(photo->frame(), QRectF(25, 10, 50, 50));
    view_testing::tap(photo);
    EXPECT_EQ(recorder.photos, 1);
    EXPECT_NE(view_testing::findLabel(QStringLiteral("图片")), nullptr);
    // Ending the editing closes the panel too, and the delegate is told the default height again.
    toolbar->endEditing();
    EXPECT_FALSE(toolbar->isMoreViewShown());
    EXPECT_EQ(recorder.heights.last(), ChatToolbar::defaultHeight);
}

// The panel stands alone here, without a toolbar, so the case calls the setup itself. The height
// has to be chosen before that; the result is 30 points more than on the short screen.
TEST_F(ServiceKitTest, OnTheTallScreenTheMorePanelIs110PointsHigh)
{
    Screen::setTall(true);
    HDChatBarMoreView panel;
    panel.setupSubviewsForType(0);
    EXPECT_EQ(panel.bounds().height(), 110);
    EXPECT_TRUE(panel.pageControl()->isHidden());
}

// Scrolls all rows through one table, so cells are reused between rows, and compares each visible
// cell with the model it holds at that moment.
TEST_F(ServiceKitTest, EveryKindOfRowOnBothSidesDrawsOnItsSideWithItsSendingState)
{
    AllKindsSource source;
    auto *table = new TableView(QRectF(0, 0, 375, screen->view()->bounds().height()));
    table->setBackgroundColor(QColor(235, 235, 235));
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setDataSource(&source);
    table->setDelegate(&source);
    screen->view()->addSubview(table);
    table->reloadData();
    // The expected kinds come from the source's own rows, so a kind added there is expected here
    // without further change.
    QSet<QString> kinds;
    for (const MessageRow &row : source.rows)
        if (const auto *message = std::get_if<MessageModelPtr>(&row))
            kinds.insert(MessageCell::cellIdentifier(**message));

    QSet<QString> seen;
    const qreal total = table->contentSize().height();
    // Moves on by a full table height and holds the offset at the maximum. With 1500 points of
    // rows and a height of 667 the offsets would be 0, 667 and 833 instead of 1334, so the last
    // page overlaps the one before. The page number shares the loop's qreal type, hence the cast
    // in the picture's name.
    for (qreal y = 0, page = 0; y < total; y += table->bounds().height(), ++page) {
        table->setContentOffset(QPointF(0, qMin(y, table->maximumContentOffset().y())));
        table->layoutIfNeeded();
        for (TableViewCell *shown : table->visibleCells()) {
            auto *cell = qobject_cast<MessageCell *>(shown);
            if (!cell)
                continue;
            const CustomerServiceMessage &message = cell->model()->message;
            const QString kind = MessageCell::cellIdentifier(*cell->model());
            seen.insert(kind);
            // Compared at 375, the table's width, which is also what heightForRow measured with.
            EXPECT_EQ(cell->frame().height(), MessageCell::cellHeight(*cell->model(), 375)) << kind.toStdString();
            EXPECT_TRUE(drawnOnItsSide(*cell));
            EXPECT_EQ(view_testing::isShown(cell->statusButton()), message.status == CustomerServiceMessage::Status::Failed)
                << kind.toStdString();
            EXPECT_EQ(view_testing::isShown(cell->hasRead()), message.isReadAcked) << kind.toStdString();
        }
        view_testing::saveShot(QStringLiteral("service-rows-%1").arg(int(page)));
    }
    // A set has no fixed order, so the names are sorted before they are joined; a failure then
    // shows which kind is missing.
    const auto listed = [](const QSet<QString> &set) {
        QStringList list(set.begin(), set.end());
        list.sort();
        return list.join(' ').toStdString();
    };
    EXPECT_EQ(listed(seen), listed(kinds)) << "every kind on both sides shows";
    // The table points to the source, which is destroyed when the case ends, so the table has to
    // go first.
    delete table;
}
