/*
 * Checks how a chat row is measured, built and tapped. The measuring tests call the static
 * cellIdentifier and cellHeight on fixture models, with no view on screen. The MessageCellTest
 * cases put a real cell on a test screen through show(), tap at window points and read the outcome
 * from a RecordingDelegate or from the cell's own subviews. Both paths start from a
 * MessageModelPtr, and show() takes its frame height from the same cellHeight that the measuring
 * tests pin down. Animations are instant during the fixture's cases, a setting that TearDown puts
 * back.
 */
#include "platform/chatkit/LinkText.h"
#include "platform/core/AppCachesFolder.h"
#include "platform/outside/PictureThumbnails.h"
#include "platform/chatkit/MessageCell.h"
#include "platform/chatkit/MessageCellAppearance.h"
#include "platform/chatkit/MessageCellDelegate.h"
#include "platform/views/ActivityIndicator.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/ViewController.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/platform/chatkit/ChatKitFixtures.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace chatkit_fixtures;

namespace {

// Table width in points behind the fixed heights below. Text wraps by width, so another value
// would change the rows that hold text.
constexpr qreal kTableWidth = 375;

// One measured row: the body kind, ext and side that go into model(), and the reuse id and height
// expected back. In the ids the first number is the body kind and the second the kind read from
// the ext, so a received track is receive.1.3 and a plain image ends in 2.0.
struct RowCase {
    const char *name;
    int body;
    QJsonObject ext;
    bool sent;
    const char *identifier;
    qreal height;  // 0: only checked against the text cases below
};

// Avatar 40 and 10 points above and below: no row is lower than 60.
TEST(MessageCellMeasure, EveryKindHasItsReuseIdAndHeightOnEachSide)
{
    // The heights can be read against one another: a sent track is 152 against 116 received, 36
    // points more for its send button, and three articles are 302 against 190 for one, so each
    // further article adds 56. An empty article list falls back to the 60-point minimum. A sent
    // invitation shares the id 1.0 with plain text.
    const QList<RowCase> cases = {
        {"image", CustomerServiceMessage::Image, {}, false, "MessageCell.receive.2.0", 140},
        {"image sent", CustomerServiceMessage::Image, {}, true, "MessageCell.send.2.0", 140},
        {"video", CustomerServiceMessage::Video, {}, false, "MessageCell.receive.3.0", 140},
        {"location", CustomerServiceMessage::Location, {}, true, "MessageCell.send.4.0", 140},
        {"voice", CustomerServiceMessage::Voice, {}, false, "MessageCell.receive.5.0", 60},
        {"voice sent", CustomerServiceMessage::Voice, {}, true, "MessageCell.send.5.0", 60},
        {"file", CustomerServiceMessage::File, {}, false, "MessageCell.receive.6.0", 84},
        {"track", CustomerServiceMessage::Text, trackExt(), false, "MessageCell.receive.1.3", 116},
        {"track sent: its send button", CustomerServiceMessage::Text, trackExt(), true, "MessageCell.send.1.3", 152},
        {"order", CustomerServiceMessage::Text, orderExt(), true, "MessageCell.send.1.2", 116},
        {"form", CustomerServiceMessage::Text, formExt(), false, "MessageCell.receive.1.4", 116},
        {"one article", CustomerServiceMessage::Text, articlesExt(1), false, "MessageCell.receive.1.6", 190},
        {"three articles", CustomerServiceMessage::Text, articlesExt(3), false, "MessageCell.receive.1.6", 302},
        {"no articles", CustomerServiceMessage::Text, articlesExt(0), false, "MessageCell.receive.1.6", 60},
        {"big emoji", CustomerServiceMessage::Text, bigEmojiExt(), true, "MessageCell.send.1.8", 120},
        {"text", CustomerServiceMessage::Text, {}, false, "MessageCell.receive.1.0", 0},
        {"invitation sent stays text", CustomerServiceMessage::Text, invitationExt(), true, "MessageCell.send.1.0", 0},
        {"invitation", CustomerServiceMessage::Text, invitationExt(), false, "MessageCell.receive.1.1", 0},
        {"transfer offer", CustomerServiceMessage::Text, transferExt(), false, "MessageCell.receive.1.7", 0},
        {"menu", CustomerServiceMessage::Text, menuExt(true), false, "MessageCell.receive.1.5", 0},
    };
    for (const RowCase &c : cases) {
        const MessageModelPtr row = model(c.body, c.sent, c.ext);
        EXPECT_EQ(MessageCell::cellIdentifier(*row), QString::fromLatin1(c.identifier)) << c.name;
        const qreal height = MessageCell::cellHeight(*row, kTableWidth);
        // Rows marked 0 hold wrapped text or entries, so just the 60-point floor is checked here;
        // the next test compares how they grow.
        if (c.height > 0)
            EXPECT_EQ(height, c.height) << c.name;
        else
            EXPECT_GE(height, 60) << c.name;
    }
}

// Text heights depend on how the font wraps, so apart from the one-line row the checks compare two
// rows instead of naming a height. The body 1 given to model() is the text body, as in the ids
// above.
TEST(MessageCellMeasure, TextRowsGrowWithTheirTextAndButtonsAndMenusWithTheirEntries)
{
    const QString shortText = QStringLiteral("好的");
    // 22 characters four times over, 88 in all, enough to wrap at both table widths used here.
    const QString longText = QString(QStringLiteral("您好，您的充值已经到账，请在钱包里查看余额。")).repeated(4);
    const qreal oneLine = MessageCell::cellHeight(*model(1, false, {}, shortText), kTableWidth);
    const qreal manyLines = MessageCell::cellHeight(*model(1, false, {}, longText), kTableWidth);
    // One line is no taller than the avatar, so the row stays at the minimum: 40 plus 10 above and
    // 10 below.
    EXPECT_EQ(oneLine, 60);
    EXPECT_GT(manyLines, oneLine + 40);
    // Narrower tables wrap sooner.
    EXPECT_GT(MessageCell::cellHeight(*model(1, false, {}, longText), 320), manyLines);
    // The rate and transfer buttons add a 30-point button and its 8-point gap.
    const qreal text = MessageCell::cellHeight(*model(1, false, {}, longText), kTableWidth);
    // Same text, side and width as the row measured just before, so the difference can come from
    // the button alone.
    EXPECT_EQ(MessageCell::cellHeight(*model(1, false, invitationExt(), longText), kTableWidth), text + 38);
    EXPECT_EQ(MessageCell::cellHeight(*model(1, false, transferExt(), longText), kTableWidth), text + 38);
    // Each menu entry is a 32-point line (three entries against two).
    EXPECT_EQ(MessageCell::cellHeight(*model(1, false, menuExt(false)), kTableWidth)
                  - MessageCell::cellHeight(*model(1, false, menuExt(true)), kTableWidth),
              32);
}

// Records what a row reports.
class RecordingDelegate : public MessageCellDelegate {
public:
    void messageCellSelected(const MessageModelPtr &) override { ++selected; }
    void linkSelected(const CustomerServiceMessage &, const QUrl &url) override { links.append(url); }
    // Kept as text first and id second, the order the menu test compares.
    void menuItemChosen(const QString &text, const QString &menuId) override { menu.append({text, menuId}); }
    void rateButtonSelected(const CustomerServiceMessage &) override { ++rates; }
    void transferButtonSelected(const CustomerServiceMessage &) override { ++transfers; }
    int selected = 0;
    int rates = 0;
    int transfers = 0;
    QList<QUrl> links;
    QList<QPair<QString, QString>> menu;
};

// Gives each case its own screen and recorder. The cells are handed the address of delegate, so a
// case that wants fresh counts assigns to it and leaves the object in place.
class MessageCellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the screen is shown, so that no transition is still running when a case taps
        // or reads a view.
        Animation::setInstant(true);
        screen = view_testing::showTapCountingScreen(taps);
    }
    void TearDown() override { Animation::setInstant(false); }

    // Builds the cell from the row's reuse id and measured height, gives it the model and adds it
    // to the screen. Rows all go to y = 80, so a later row lies over an earlier one unless the
    // case moves or deletes one of them.
    MessageCell *show(const MessageModelPtr &row)
    {
        auto *cell = new MessageCell(MessageCell::cellIdentifier(*row), *row);
        cell->delegate = &delegate;
        cell->setFrame(QRectF(0, 80, kTableWidth, MessageCell::cellHeight(*row, kTableWidth)));
        cell->setModel(row);
        screen->view()->addSubview(cell);
        // Settles the subview frames now, since pointOverLink and the taps work from them.
        cell->layoutIfNeeded();
        return cell;
    }
    // A window point over the link `link` of the text bubble of `cell`.
    static std::optional<QPointF> pointOverLink(MessageCell *cell, const QString &link)
    {
        // The cell must have a text bubble, because the LinkText found here is used at once.
        auto *text = cell->bubbleView()->findChild<LinkText *>();
        // Asks linkAt on a 4-point grid from (1, 1), line by line, and stops at the first hit,
        // converted to window coordinates for tapAt. Without laid-out bounds the loops don't run
        // and the result is nullopt.
        for (qreal y = 1; y < text->bounds().height(); y += 4)
            for (qreal x = 1; x < text->bounds().width(); x += 4)
                if (text->linkAt(QPointF(x, y)) == link)
                    return text->convertPoint(QPointF(x, y), nullptr);
        return std::nullopt;
    }

    ViewController *screen = nullptr;
    int taps = 0;
    RecordingDelegate delegate;
};

}  // namespace

TEST_F(MessageCellTest, APictureRowShowsAThumbnailMadeOffTheMainThreadAndKeptForItsNextRows)
{
    // The caches path is shared by the process, so the old one is kept and put back at the end,
    // before the temporary folder goes with its scope.
    const QString cachesBefore = AppCachesFolder::path();
    QTemporaryDir caches;
    AppCachesFolder::setPath(caches.path());
    PictureThumbnails::shared().clearMemory();
    // 4000 by 3000 divided by 12.5 gives the 320 by 240 expected below, with the 4:3 shape kept.
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    const QString photoPath = caches.filePath("photo.jpg");
    ASSERT_TRUE(photo.save(photoPath));
    // messageId is the key the thumbnail is cached under, and fileLocalPath is the picture it is
    // made from. failImageName names the picture to show when there is none to make it from.
    const auto pictureRow = [&](const QString &id, const QString &path) {
        MessageModelPtr row = model(CustomerServiceMessage::Image, false);
        row->message.messageId = id;
        row->fileLocalPath = path;
        row->failImageName = QStringLiteral("img_touxiang_moren_kefu");
        return row;
    };
    const auto pictureOf = [](MessageCell *cell) { return cell->bubbleView()->findChild<ImageView *>()->image(); };

    MessageCell *first = show(pictureRow("photo", photoPath));
    EXPECT_TRUE(pictureOf(first).isNull()) << "the photo was decoded while the row was set up";
    ASSERT_TRUE(testing_support::waitUntil([&] { return !pictureOf(first).isNull(); }));
    EXPECT_EQ(pictureOf(first).size(), QSize(320, 240));
    // A reload's row shows it at once, from memory.
    EXPECT_EQ(pictureOf(show(pictureRow("photo", photoPath))).size(), QSize(320, 240));

    // A row reused for another message before the first's thumbnail is made keeps the other's picture.
    PictureThumbnails::shared().clearMemory();
    // Memory and file both have to go, or the thumbnail would be found at once and there would be
    // no late result to test.
    QFile::remove(PictureThumbnails::fileOf("photo"));
    first->setModel(pictureRow("photo", photoPath));
    // The cell moves on while the first thumbnail is still to be made. The second file was never
    // created, so this message ends with its fail image.
    first->setModel(pictureRow("gone", caches.filePath("missing.jpg")));
    // Waits for both results: photo in the cache means the late thumbnail is made, and a picture
    // in the cell means the second message has its own. Comparing before photo was done could pass
    // without testing the late arrival.
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return !PictureThumbnails::shared().cached("photo").isNull() && !pictureOf(first).isNull(); }));
    EXPECT_EQ(pictureOf(first), Images::named(QStringLiteral("img_touxiang_moren_kefu")));
    PictureThumbnails::shared().clearMemory();
    AppCachesFolder::setPath(cachesBefore);
}

// Only http and https links are reported; a tap on another link does nothing, a tap beside the links selects the row.
TEST_F(MessageCellTest, TappedLinksAreReportedForHttpAndHttpsOnly)
{
    struct Case {
        const char *link;
        bool reported;
    };
    const QList<Case> cases = {{"https://desk.local/help?q=1", true}, {"http://desk.local/a", true},
                               {"HTTP://desk.local/up", true},        {"ftp://desk.local/f", false},
                               {"javascript://alert(1)", false},     {"file:///etc/passwd", false},
                               {"tel://10086", false},               {"http:///no-host", false}};
    for (const Case &c : cases) {
        delegate = RecordingDelegate();
        const QString link = QString::fromLatin1(c.link);
        MessageCell *cell = show(model(1, false, {}, QStringLiteral("请打开 %1 查看").arg(link)));
        // Links that won't be reported must be found too: the text recognises them, and the
        // refusal comes at the tap.
        const std::optional<QPointF> point = pointOverLink(cell, link);
        ASSERT_TRUE(point) << c.link;
        view_testing::tapAt(*point);
        EXPECT_EQ(delegate.links.size(), c.reported ? 1 : 0) << c.link;
        // A refused link still takes the tap; it must not pass on to the row as a selection.
        EXPECT_EQ(delegate.selected, 0) << c.link;
        if (c.reported)
            EXPECT_EQ(delegate.links.value(0).toString().toLower(), link.toLower()) << c.link;
        view_testing::tapAt(cell->bubbleView()->convertPoint(QPointF(4, 4), nullptr));
        EXPECT_EQ(delegate.selected, 1) << c.link;
        // The next case's cell goes to the same place, so this one has to leave first.
        delete cell;
    }
}

TEST_F(MessageCellTest, MenuEntriesCarryTheirMenuIdOnlyForMenusOfItems)
{
    view_testing::tap(show(model(1, false, menuExt(true)))->bubbleView()->findChild<Button *>());
    MessageCell *list = show(model(1, false, menuExt(false)));
    // Moves the row from y = 80 to 280, away from the first menu, which is still on the screen.
    list->setFrame(list->frame().translated(0, 200));
    view_testing::tap(view_testing::findButton(QStringLiteral("其他问题")));
    // Fatal on a mismatch, because the indexing below needs both entries.
    ASSERT_EQ(delegate.menu.size(), 2);
    EXPECT_EQ(delegate.menu[0], qMakePair(QStringLiteral("充值问题"), QStringLiteral("m1")));
    EXPECT_EQ(delegate.menu[1], qMakePair(QStringLiteral("其他问题"), QString()));
}

// transferExt(true) stands for an offer already taken up: its button is still there but disabled,
// and tapping it leaves transfers at 1, the count from the open offer. The last tap shows that an
// invitation's button ends in rateButtonSelected.
TEST_F(MessageCellTest, TheTransferButtonIsOffOnceTheTransferWasAskedFor)
{
    Button *open = show(model(1, false, transferExt(false)))->bubbleView()->findChild<Button *>();
    view_testing::tap(open);
    EXPECT_EQ(delegate.transfers, 1);
    MessageCell *done = show(model(1, false, transferExt(true)));
    done->setFrame(done->frame().translated(0, 200));
    Button *used = done->bubbleView()->findChild<Button *>();
    EXPECT_FALSE(used->isEnabled());
    view_testing::tap(used);
    EXPECT_EQ(delegate.transfers, 1);
    view_testing::tap(show(model(1, false, invitationExt()))->bubbleView()->findChild<Button *>());
    EXPECT_EQ(delegate.rates, 1);
}

TEST_F(MessageCellTest, TheKitShowsTheSendingStateOfTheMembersOwnRows)
{
    // One sending state and the marks expected for it: a spinner while pending or delivering, the
    // resend button after a failure, and the read mark for a message that succeeded and was
    // acknowledged. Success without an acknowledgement shows none of the three.
    struct Case {
        CustomerServiceMessage::Status status;
        bool read;
        bool spinning;
        bool resend;
        bool readMark;
    };
    using S = CustomerServiceMessage::Status;
    const QList<Case> cases = {{S::Pending, false, true, false, false}, {S::Delivering, false, true, false, false},
                               {S::Succeed, false, false, false, false}, {S::Succeed, true, false, false, true},
                               {S::Failed, false, false, true, false}};
    for (const Case &c : cases) {
        MessageModelPtr row = model(1, true);
        // The state goes into the row before show(), which hands the row to the cell.
        row->message.status = c.status;
        row->message.isReadAcked = c.read;
        MessageCell *cell = show(row);
        EXPECT_EQ(cell->activity()->isAnimating(), c.spinning) << int(c.status);
        EXPECT_EQ(view_testing::isShown(cell->statusButton()), c.resend) << int(c.status);
        EXPECT_EQ(view_testing::isShown(cell->hasRead()), c.readMark) << int(c.status);
        delete cell;
    }
}
