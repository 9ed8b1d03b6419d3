/*
 * Runs a chat room screen against a scripted HTTP server and a chat server and checks its rows,
 * input bar, table updates, notices and orders. A room test sets the replies the entry depends on,
 * enters the room, sends messages or taps, then waits and compares what the table shows with the
 * room's message list. Replies that shape the entry must be registered before the room is entered.
 * Animations and expiries run on the fixture's manual clock, so a wait for them has to advance
 * that clock, while network replies arrive in real time. The two measurer tests at the start need
 * no room.
 */
#include "chatroom/views/ChatRoomViewController.h"

#include "Common/AppHooks.h"
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/UserManager.h"
#include "Common/XMPPManager.h"
#include "agency/BackWaterRule.h"
#include "betting/PeiLvInfoView.h"
#include "betting/ShuZiImageView.h"
#include "betting/RecentlyTenQiView.h"
#include "chatroom/menu/ChatCoverView.h"
#include "chatroom/menu/RoomDropDowns.h"
#include "ui/ChatCell.h"
#include "ui/FaceBoard.h"
#include "ui/faceView.h"
#include "customer_service/KeFuEntry.h"
#include "customer_service/KeFuViewController.h"
#include "ui/EmojiTextMeasurer.h"
#include "tests/ui/FaceBoardEmoji.h"
#include "chatroom/views/RoomRowView.h"
#include "chatroom/RowBuilder.h"
#include "platform/core/ManualClock.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/ActivityIndicator.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Images.h"
#include "platform/views/Keyboard.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "platform/views/TextLayout.h"
#include "platform/views/TextView.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/chatroom/RoomScreenFixture.h"
#include "tests/chatroom/RoomServers.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/AlertTesting.h"
#include "ui/CustomAlertView.h"
#include "ui/LSPaoMaView.h"
#include "chatroom/views/BettingPanel.h"
#include "ui/Mytable.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <QWheelEvent>

#include <QElapsedTimer>

#include <QJsonArray>
#include <QUrlQuery>
#include <QTest>

using testing_support::waitUntil;

namespace {

// The combined issue reply of an open issue whose three picker pages each offer 大 at 2.
QJsonObject totalInfoWithOneRule()
{
    // The argument is the seconds left in the issue: 200 leaves betting open, while a later test
    // with 10 finds the room sealed.
    QJsonObject reply = totalInfoReply(200);
    const QJsonObject kind{{"OddsList", QJsonArray{QJsonObject{{"Id", 1}, {"Name", "大"}, {"Odds", 2}, {"PlayId", 1}}}}};
    // insert replaces any play types already in the reply and leaves its other parts, such as the
    // current issue, as they were.
    reply.insert(QStringLiteral("playtypelist"), QJsonObject{{"flag", 1}, {"result", QJsonArray{kind, kind, kind}}});
    return reply;
}

}  // namespace

// The picture's width is held between bounds instead of being fixed: more than 8, less than the
// same picture at three times the size, and less than the typed name. The last bound tells a
// picture from text, since a measurer that fell back to typing the name would give about
// FontTextMeasurer's width.
TEST(EmojiTextMeasurerTest, AKnownEmojiNameMeasuresAsItsPictureAndOtherTextAsTyped)
{
    EmojiTextMeasurer measurer;
    const qreal picture = measurer.width(QStringLiteral("[笑1]"), 13.5);
    EXPECT_GT(picture, 8);
    EXPECT_LT(picture, measurer.width(QStringLiteral("[笑1]"), 13.5 * 3));
    EXPECT_LT(picture, FontTextMeasurer().width(QStringLiteral("[笑1]"), 13.5)) << "the name is not drawn";
    // A name the map does not know, and addresses, stay text.
    for (const QString &plain : {QStringLiteral("[不认识]"), QStringLiteral("http://a.cn/x"), QStringLiteral("13800138000")})
        EXPECT_NEAR(measurer.width(plain, 13.5), FontTextMeasurer().width(plain, 13.5), 1.0) << qPrintable(plain);
    // Wrapping at character boundaries within the width.
    const QSizeF wrapped = measurer.size(QStringLiteral("一二三四五六七八九十一二三四五六七八九十"), 13.5, 100);
    // Twenty full-width characters at 13.5 need about 270 on one line, so a width of 100 takes
    // about three lines. The factor 1.5 below asks for at least a second line without fixing the
    // line height.
    EXPECT_LE(wrapped.width(), 100);
    EXPECT_GT(wrapped.height(), measurer.size(QStringLiteral("一"), 13.5, 100).height() * 1.5);
    // Empty text takes no room at all, not even the height of one line.
    EXPECT_EQ(measurer.size({}, 13.5, 100), QSizeF(0, 0));
}

// A room's senders' names recur: each is laid out once, and later measures give the same width.
TEST(EmojiTextMeasurerTest, ARecurringNameIsLaidOutOnceAndKeepsItsWidth)
{
    // One measurer serves the first pass and the repeats, so what it remembers from the first is
    // still there for the others.
    const EmojiTextMeasurer measurer;
    const QStringList names{QStringLiteral("会员1"), QStringLiteral("会员2[笑1]"), QStringLiteral("m3")};
    QList<qreal> widths;
    for (const QString &name : names)
        widths.append(measurer.width(name, 11));
    // The count is static and takes in layouts done earlier, so only its change means something.
    // If it is equal afterwards, the nine repeated measures, three rounds of three names, laid out
    // no line.
    const quint64 before = TextLayout::linesLaidOut();
    for (int round = 0; round < 3; ++round)
        for (qsizetype i = 0; i < names.size(); ++i)
            EXPECT_EQ(measurer.width(names.at(i), 11), widths.at(i)) << qPrintable(names.at(i));
    EXPECT_EQ(TextLayout::linesLaidOut(), before);
    // A store keyed by the name alone would answer with the width at 11. This comes after the
    // count is compared because measuring at a new size may lay out a line.
    EXPECT_NE(measurer.width(names.first(), 13.5), widths.first()) << "each size has its own width";
}

namespace {

// History, messages from the chat server and the room's own notices: one row of every kind.
void fillWithEveryKind(ChatRoomViewController *screen, ProsodyFixture *chatServer)
{
    // The ASSERT_ macros return from the function they stand in, which therefore has to be void. A
    // failed step ends this helper and marks the test failed, but the calling test carries on.
    ChatRoom *room = screen->room();
    const QVariantMap member{{QStringLiteral("nickname"), QStringLiteral("路人甲")},
                             {QStringLiteral("usergrade"), QStringLiteral("3")},
                             {QStringLiteral("memberid"), QStringLiteral("30003")}};
    // The second argument is the message type. In these tests 1 carries a text, 2 a bet card, 9
    // the marquee and 10 a system notice.
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("10"), QStringLiteral("系统维护通知：今晚02:00至02:30暂停服务")));
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("有人跟吗？[惊1]"), member));
    // A bet card travels as text joined by @: issue, rule name, amount, a fourth value, odds and
    // rule id. Here that is 50 on 小双 at 4.2 with rule 21.
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("2"), QStringLiteral("901234@小双@50@2@4.2@21"), member));
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("9"), QStringLiteral("恭喜会员老王喜中 8,888 元宝！")));
    // Messages from the chat server arrive asynchronously, while the room's own rows below are
    // added by direct calls. Waiting for eight rows holds those back until the list has filled
    // from outside.
    ASSERT_TRUE(waitUntil([&] { return room->list().count() >= 8; }));
    room->sendXiTongNews();
    room->sendSystemShowTouZhuIfoView(QStringLiteral("【901234期】已开放，祝您好运"), QStringLiteral("【901234期】"));
    room->sendXiTongNewsa();
    // Nothing of the room sends the system's bubble; its row is drawn all the same.
    MessageModel notice;
    notice.setType(QStringLiteral("6"));
    notice.setMessageContent(QStringLiteral("理性投注，切勿沉迷"));
    // The row and its message go in as a pair: arrModelData and arrMessageModel are read with the
    // same index throughout these tests, so one without the other would shift every later lookup.
    room->list().append(RowBuilder(EmojiTextMeasurer(), Screen::width(), 1).bubbleXiTongView(notice.messageContent()),
                        notice, RoomMessageList::Scroll::Notice);
    // The same six fields in the same order as the @ text of a card, passed here as separate
    // strings.
    room->sendTouZhu({QStringLiteral("901234"), QStringLiteral("大"), QStringLiteral("200"), QStringLiteral("1"),
                      QStringLiteral("2.0"), QStringLiteral("11")});
    ASSERT_TRUE(testing_support::waitForQueuedWork());  // the queued scroll to the end
}

}  // namespace

class ChatRoomEveryKindTest : public ChatRoomScreenTest {
protected:
    // The follow button over the first bet card of the list.
    Button *firstCardsFollowButton(ChatRoomViewController *screen)
    {
        // Stops at the first bet card, whether or not its cell is on screen. Null therefore means
        // that there is no card, or that the card has no row view or no button at the moment.
        const RoomMessageList &list = screen->room()->list();
        for (int i = 0; i < list.count(); ++i) {
            if (list.arrModelData().at(i).kind != RoomRow::Kind::BetCard)
                continue;
            RoomRowView *cardView = rowView(screen, i);
            Button *follow = nullptr;
            // cardView is tested first because rowView can give null for a row without a cell;
            // then nothing matches and follow stays null. If several buttons matched, the last one
            // found would be returned.
            for (View *found : view_testing::findViews([&](View *v) { return cardView && v->isDescendantOf(cardView) && qobject_cast<Button *>(v); }))
                follow = qobject_cast<Button *>(found);
            return follow;
        }
        return nullptr;
    }

    void SetUp() override
    {
        // Filled before the base SetUp, which serves the history from it. A test that changes
        // historyItems later has to register the history reply again, as the room owner's test
        // does. The third item is the first bet card of the list, the one the follow tests tap.
        historyItems = {
            historyItem(QStringLiteral("20002"), QStringLiteral("阿强"), QStringLiteral("1"), QStringLiteral("今晚手气不错[酷1]"), 7),
            historyItem(myMemberID, QStringLiteral("小明"), QStringLiteral("1"), QStringLiteral("[笑1]大家好"), 6),
            historyItem(QStringLiteral("20003"), QStringLiteral("老王"), QStringLiteral("2"), QStringLiteral("901234@大单@100@1@4.2@12"), 9),
        };
        ChatRoomScreenTest::SetUp();
    }
};

TEST_F(ChatRoomEveryKindTest, EveryKindShowsAsItsRowWhileTheIssueIsOpen)
{
    ChatRoomViewController *screen = enter();
    fillWithEveryKind(screen, chatServer);
    const RoomMessageList &list = screen->room()->list();
    // The table and the list must agree on the count before the loop below compares them by index.
    ASSERT_EQ(rows(screen), list.count());
    EXPECT_EQ(screen->resiTime->text(), screen->room()->header().resiTime.text);
    // 封盘中 is what the header shows for a sealed issue, so its absence tells that betting is open.
    EXPECT_NE(screen->resiTime->text(), QStringLiteral("封盘中"));
    EXPECT_EQ(screen->remain->text(), QStringLiteral("1250.50 元宝"));
    EXPECT_EQ(screen->lastResults->text(), screen->room()->header().lastResults.text);
    ASSERT_TRUE(screen->paomav);
    EXPECT_TRUE(view_testing::isShown(screen->paomav));

    bool sawOwn = false, sawOther = false, sawNotice = false;
    for (int i = 0; i < rows(screen); ++i) {
        const RoomRow &row = list.arrModelData().at(i);
        ChatCell *shown = cell(screen, i);
        ASSERT_TRUE(shown) << i;
        auto *view = qobject_cast<RoomRowView *>(shown->rowView());
        ASSERT_TRUE(view) << i;
        EXPECT_EQ(view->frame().height(), row.height());
        // The serial ties a view to its row. A reused cell still showing another row could pass
        // the height check by chance, but not this one.
        EXPECT_EQ(view->rowSerial(), row.serial);
        // Only text bubbles and bet cards show a time; on the other rows the label has to stay
        // hidden, also when its cell served a timed row before.
        const bool timed = row.kind == RoomRow::Kind::Text || row.kind == RoomRow::Kind::BetCard;
        EXPECT_EQ(shown->timeLab()->isHidden(), !timed) << i;
        if (timed)
            EXPECT_EQ(shown->timeLab()->text(), row.messageTime);
        // A row is the member's own, another member's with an avatar, or a notice without one. All
        // three must turn up, or the loop would have passed without looking at one of the layouts.
        sawOwn |= row.own;
        sawOther |= row.avatar && !row.own;
        sawNotice |= !row.avatar;
    }
    EXPECT_TRUE(sawOwn && sawOther && sawNotice);

    // The member's own text is drawn at the right, its emoji name as the picture.
    int own = -1;
    // The condition own < 0 ends the loop at the first match, which is the history's [笑1]大家好. It
    // holds one emoji name, hence the single inline picture expected below.
    for (int i = 0; i < list.count() && own < 0; ++i)
        if (list.arrModelData().at(i).kind == RoomRow::Kind::Text && list.arrModelData().at(i).own)
            own = i;
    ASSERT_GE(own, 0);
    RoomRowView *ownView = rowView(screen, own);
    ASSERT_TRUE(ownView);
    // Tag 1 marks the text part of a bubble, and its first subview is the label that draws the
    // text. value(0) gives null instead of failing when there is no subview, which the assertions
    // then report.
    View *text = ownView->viewWithTag(1);
    ASSERT_TRUE(text);
    auto *label = qobject_cast<Label *>(text->subviews().value(0));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->attributedText().rangesOf(TextAttribute::InlineObject).size(), 1);
    // Converting to a null view gives window coordinates, so the text's left edge can be compared
    // with the middle of the screen.
    EXPECT_GT(text->convertRect(text->bounds(), nullptr).left(), Screen::width() / 2);
    // The resend button exists in the member's own row from the start and stays hidden until a
    // send fails.
    EXPECT_TRUE(ownView->messFailBtn && ownView->messFailBtn->isHidden());

    screen->chatTableView->scrollToRow({0, rows(screen) - 1}, TableView::ScrollPosition::Bottom, false);
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    view_testing::saveShot(QStringLiteral("room_open_newest"));
    screen->chatTableView->setContentOffset(screen->chatTableView->minimumContentOffset());
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    view_testing::saveShot(QStringLiteral("room_open_history"));
}

// What the board puts in the text is what the bubbles draw: each emoji as
// the one picture of its button.
TEST_F(ChatRoomScreenTest, EveryEmojiOfTheBoardIsDrawnAsItsPictureInABubble)
{
    ChatRoomViewController *screen = enter();
    // The emoji are gathered through the screen's own board and input, so the tokens sent below
    // are the ones a member's taps would produce.
    const QList<face_board_testing::Emoji> emoji = face_board_testing::everyEmoji(*screen->faceBoard, *screen->textView);
    ASSERT_EQ(emoji.size(), FaceBoard::emojiCount);
    RoomRowView *bubble = textBubbleFromAnotherMember(screen, face_board_testing::tokensOf(emoji));
    ASSERT_TRUE(bubble);
    auto *label = qobject_cast<Label *>(bubble->viewWithTag(1)->subviews().value(0));
    ASSERT_TRUE(label);
    // Comparing the pictures, not just their number, also catches a name that is drawn with
    // another emoji's image.
    EXPECT_EQ(face_board_testing::picturesOf(label->attributedText()), face_board_testing::picturesOf(emoji));
    view_testing::saveShot(QStringLiteral("room_every_emoji"));
}

TEST_F(ChatRoomEveryKindTest, OutsideTheSaleHoursAFollowIsRefusedAsNotYetOpen)
{
    QJsonObject reply = totalInfoReply(200);
    // toObject gives a copy, so the changed issue has to be inserted into the reply again before
    // it is served.
    QJsonObject issue = reply.value("GetCurrentIssue").toObject();
    // The server's time alone puts the room outside the sale hours. The issue still has its 200
    // seconds from totalInfoReply, so the refusal below comes from the hours and not from a seal.
    issue.insert(QStringLiteral("curtime"), QStringLiteral("2026-03-01 23:58:00"));
    reply.insert(QStringLiteral("GetCurrentIssue"), issue);
    server.on("GET", totalInfo, FakeReply::json(reply));
    ChatRoomViewController *screen = enter();
    fillWithEveryKind(screen, chatServer);
    // The room's clock must have taken in the server's time before the tap, or the follow would be
    // judged by an earlier state.
    ASSERT_TRUE(waitUntil([&] { return screen->room()->clock().isNotTouZhuTime(); }));
    Button *follow = firstCardsFollowButton(screen);
    ASSERT_TRUE(follow);
    ASSERT_TRUE(view_testing::tap(follow));
    ASSERT_TRUE(waitUntil([] { return view_testing::findLabel(QStringLiteral("还未到投注时间噢")) != nullptr; }));
    // The two refusals have their own texts, and being closed for the night must not be told as a
    // sealed issue.
    EXPECT_EQ(view_testing::findLabel(QStringLiteral("已封盘，停止下注")), nullptr);
    EXPECT_EQ(CustomAlertView::sharedAlert()->tishiBottonView(), nullptr) << "no confirmation";
}

// A long message of pictures: its row is built and drawn, and drawn again
// without laying its text out again.
TEST_F(ChatRoomScreenTest, ALongBubbleOfPicturesIsLaidOutForItsFirstPaintOnly)
{
    ChatRoomViewController *screen = enter();
    const QList<face_board_testing::Emoji> emoji = face_board_testing::everyEmoji(*screen->faceBoard, *screen->textView);
    // Thirty copies of every token make a bubble of many lines, where a second layout would show
    // clearly in the count.
    RoomRowView *bubble = textBubbleFromAnotherMember(screen, face_board_testing::tokensOf(emoji).repeated(30));
    ASSERT_TRUE(bubble);
    auto *label = qobject_cast<Label *>(bubble->viewWithTag(1)->subviews().value(0));
    ASSERT_TRUE(label);
    EXPECT_EQ(face_board_testing::picturesOf(label->attributedText()).size(), emoji.size() * 30);

    // The first grab paints the bubble and does whatever layout is still due. The count is read
    // only after it, so the second grab is judged alone.
    const QImage first = bubble->grab().toImage();
    const quint64 before = TextLayout::linesLaidOut();
    // The image is compared too, so that saving the layout cannot pass by drawing something else
    // or nothing.
    EXPECT_EQ(bubble->grab().toImage(), first);
    EXPECT_EQ(TextLayout::linesLaidOut(), before) << "the row's text keeps its layout";
}

// A bubble's text of one line is drawn from the layout its row was measured with, the only one
// the row keeps: a row view made for it, as a cell makes one when the row scrolls in, lays out no
// line for its first paint. Every bubble draws what its label draws laying the text out itself.
TEST_F(ChatRoomScreenTest, ABubbleOfOneLineDrawsTheLayoutItsRowWasMeasuredWith)
{
    ChatRoomViewController *screen = enter();
    // oneLine says whether the text fits one line of a bubble. The last case repeats the first
    // text four times to force a wrap, and so covers the branch where the row keeps no layout.
    const struct {
        QString text;
        bool oneLine;
    } cases[] = {
        {QStringLiteral("第1条消息，大家好[笑1]"), true},
        {QStringLiteral("[笑1]"), true},
        {QStringLiteral("a"), true},
        {QStringLiteral("Stuff off, fifty iffy fjords."), true},
        {QStringLiteral("第1条消息，大家好[笑1]").repeated(4), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("1"), c.text, {}));
        const RoomMessageList &list = screen->room()->list();
        // The list can still be empty right after entry, and last() needs at least one row, so the
        // count is asked first.
        ASSERT_TRUE(waitUntil([&] { return list.count() > 0 && list.arrModelData().last().text.text == c.text; }));
        // A reference into the list's own storage. It holds for this pass because no further
        // message is sent before the pass ends.
        const RoomRow &row = list.arrModelData().last();
        EXPECT_EQ(row.shownLayout != nullptr, c.oneLine) << "only a layout of one line is kept";
        // Made by hand at the table's width, this view has surely not been painted yet, which
        // cannot be said of the one in the cell on screen.
        RoomRowView fresh(row, screen->chatTableView->bounds().width(), {});
        auto *label = qobject_cast<Label *>(fresh.viewWithTag(1)->subviews().value(0));
        ASSERT_TRUE(label);
        // Read after the view is made, so what is counted below is the painting of the label
        // alone.
        const quint64 before = TextLayout::linesLaidOut();
        const QImage drawn = label->grab().toImage();
        // This checks both directions: a one-line text must add nothing to the count, and the
        // wrapped one must add something, which also proves that the counter notices a paint.
        EXPECT_EQ(TextLayout::linesLaidOut() == before, c.oneLine);

        // The same text given again on its own: the label lays it out itself.
        label->setText(QString());
        label->setAttributedText(row.shownText);
        // Equal images mean that drawing from the row's kept layout moves no character and no
        // picture compared with a layout the label makes itself.
        EXPECT_EQ(drawn, label->grab().toImage());
    }
}

// A long message of pictures: measuring its row finds where its lines end and nothing more;
// the runs of pictures on those lines are collected once, for its paint.
TEST_F(ChatRoomScreenTest, ALongBubbleOfPicturesCollectsItsRunsForItsPaintOnly)
{
    ChatRoomViewController *screen = enter();
    const QList<face_board_testing::Emoji> emoji = face_board_testing::everyEmoji(*screen->faceBoard, *screen->textView);
    // Taken before the message is sent, so that the count covers measuring the row as well as
    // painting it.
    const quint64 before = TextLayout::runsCollected();
    RoomRowView *bubble = textBubbleFromAnotherMember(screen, face_board_testing::tokensOf(emoji).repeated(30));
    ASSERT_TRUE(bubble);
    bubble->grab();
    const qsizetype pictures = emoji.size() * 30;
    // One collection gives about one run a picture, and a second one during measuring would give
    // about two. The limit of one and a half lies between them: with 10 emoji, 300 pictures would
    // allow fewer than 450 runs.
    EXPECT_LT(TextLayout::runsCollected() - before, quint64(pictures) * 3 / 2) << "of " << pictures << " pictures";
}

TEST_F(ChatRoomEveryKindTest, ASealedIssueRefusesToFollowACardAndAnOpenOneAsksToConfirm)
{
    // With ten seconds left the issue is already sealed, as the header shows below. offering reads
    // this member each time it is called, not just once when it is made.
    secondsLeft = 10;
    // The room offers the rule of the card that is followed, at the card's odds.
    const auto offering = [this] {
        QJsonObject reply = totalInfoReply(secondsLeft);
        const QJsonObject kind{{"OddsList", QJsonArray{QJsonObject{{"Id", 12}, {"Name", "大单"}, {"Odds", 4.2}, {"PlayId", 3}}}}};
        // The same kind fills all three pages, so rule 12 is on offer whichever page the room
        // looks through.
        reply.insert(QStringLiteral("playtypelist"), QJsonObject{{"flag", 1}, {"result", QJsonArray{kind, kind, kind}}});
        return reply;
    };
    // A function instead of a fixed reply, so the bundle is built anew for each request.
    server.on("GET", totalInfo, [offering](const RecordedRequest &) { return FakeReply::json(offering()); });
    ChatRoomViewController *screen = enter();
    // The order takes 100 from the balance, which the server's later answers report too.
    server.on("GET", QStringLiteral("/Api/Betting/BettingOrder"), [this, offering](const RecordedRequest &) {
        // Registered from within the order's own handler, so bundles requested before the order
        // still carry the old balance and later ones the new: 1250.50 less the stake of 100 is
        // 1150.50.
        server.on("GET", totalInfo, [offering](const RecordedRequest &) {
            QJsonObject reply = offering();
            reply.insert(QStringLiteral("GetUserAmount"), QJsonObject{{"flag", 1}, {"result", "1150.50"}});
            return FakeReply::json(reply);
        });
        return FakeReply::json(QJsonObject{{"flag", 1}, {"leftmoney", 1150.5}});
    });
    fillWithEveryKind(screen, chatServer);
    // Sealed is a precondition of the first tap; without it the follow would go on to the
    // confirmation.
    EXPECT_EQ(screen->resiTime->text(), QStringLiteral("封盘中"));
    const RoomMessageList &list = screen->room()->list();
    view_testing::saveShot(QStringLiteral("room_sealed"));
    Button *follow = firstCardsFollowButton(screen);
    ASSERT_TRUE(follow);
    ASSERT_TRUE(view_testing::tap(follow));
    ASSERT_TRUE(waitUntil([] { return view_testing::findLabel(QStringLiteral("已封盘，停止下注")) != nullptr; }));
    ASSERT_TRUE(alert_testing::pressOk());

    // The next issue opens: the same card (of another issue now) and then one of the current issue.
    time.advance(12000);
    // Twelve seconds outlast the ten that were left, and the next issue the room fetches has 200
    // seconds to run, so the same card can be followed now.
    server.on("GET", QStringLiteral("/Api/Betting/GetCurrentIssue"),
              FakeReply::json(totalInfoReply(200).value("GetCurrentIssue").toObject()));
    // The header needs both the fetched reply, which comes in real time, and ticks of the manual
    // clock. The clock is therefore moved on inside the condition, 100 ms at each look.
    ASSERT_TRUE(waitUntil([&] { time.advance(100); return screen->resiTime->text() != QStringLiteral("封盘中"); }));
    // What the room asked before the order is answered before it.
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    ASSERT_TRUE(view_testing::tap(follow));
    // tishiBottonView is the confirmation. It must be up before quedingAction is called, which
    // answers it as the member's yes.
    ASSERT_TRUE(waitUntil([] { return CustomAlertView::sharedAlert()->tishiBottonView() != nullptr; }));
    EXPECT_EQ(CustomAlertView::sharedAlert()->messageMo().messageFrom, QStringLiteral("老王"));
    EXPECT_NE(view_testing::findLabel(QStringLiteral("大单 (1:4.2)")), nullptr) << "the odds that will be sent";
    CustomAlertView::sharedAlert()->quedingAction();
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("/Api/Betting/BettingOrder"), 1));
    const QUrlQuery order = server.requests(QStringLiteral("/Api/Betting/BettingOrder")).first().query;
    EXPECT_EQ(order.queryItemValue(QStringLiteral("issue")), QStringLiteral("901234"));
    EXPECT_EQ(order.queryItemValue(QStringLiteral("ruleid")), QStringLiteral("12"));
    // Rule id 12 leads to the room's rule, whose PlayId is 3, while the card's fourth value is 1.
    // A 1 here would mean the card's own fields were sent on.
    EXPECT_EQ(order.queryItemValue(QStringLiteral("playid")), QStringLiteral("3")) << "the room's, not the card's";
    EXPECT_EQ(order.queryItemValue(QStringLiteral("odds")), QStringLiteral("4.2"));
    EXPECT_EQ(order.queryItemValue(QStringLiteral("money")), QStringLiteral("100"));
    // The followed bet stands as the member's own card, and the balance is the server's.
    ASSERT_TRUE(waitUntil([&] { return list.arrModelData().last().kind == RoomRow::Kind::BetCard && list.arrModelData().last().own; }));
    // The balance is waited for separately, because the member's card and the balance need not
    // reach the screen in the same turn.
    EXPECT_TRUE(waitUntil([&] { return screen->remain->text() == QStringLiteral("1150.50 元宝"); }))
        << qPrintable(screen->remain->text());
}

TEST_F(ChatRoomScreenTest, SendingShowsTheOwnRowAndAFailedSendIsMarkedAndResent)
{
    ChatRoomViewController *screen = enter();
    ASSERT_TRUE(send(screen, QStringLiteral("hello")));
    // Waits until the chat server has the message; the row alone would not prove that, since a
    // failed send shows a row as well.
    ASSERT_TRUE(waitUntil([&] { return !chatServer->inbound(QStringLiteral("message"), QStringLiteral("roomid"), QStringLiteral("12")).isEmpty(); }));
    EXPECT_TRUE(screen->textView->text().isEmpty());
    const RoomMessageList &list = screen->room()->list();
    EXPECT_EQ(list.arrMessageModel().last().messageContent(), QStringLiteral("hello"));
    EXPECT_TRUE(list.arrModelData().last().own);

    // Blank text is cleared and not sent.
    const qsizetype before = list.count();
    // Three spaces are not empty but count as blank: the input is cleared, yet the list must not
    // grow.
    ASSERT_TRUE(send(screen, QStringLiteral("   ")));
    EXPECT_TRUE(screen->textView->text().isEmpty());
    EXPECT_EQ(list.count(), before);

    XMPPManager::sharedManager()->disconnect();
    // The send below has to meet a closed connection, so the disconnect must have taken effect
    // first.
    ASSERT_TRUE(waitUntil([] { return !XMPPManager::sharedManager()->isConnectIM(); }));
    ASSERT_TRUE(send(screen, QStringLiteral("bye")));
    ASSERT_TRUE(waitUntil([&] { return rows(screen) == list.count(); }));
    // New rows are added at the end, so this index keeps pointing at the failed message as long as
    // the list is below its capacity.
    const int failed = rows(screen) - 1;
    ASSERT_EQ(list.arrMessageModel().at(failed).messageContent(), QStringLiteral("bye"));
    RoomRowView *view = rowView(screen, failed);
    ASSERT_TRUE(view && view->messFailBtn);
    EXPECT_TRUE(view_testing::isShown(view->messFailBtn));
    view_testing::saveShot(QStringLiteral("room_failed_send"));

    // The room reconnects; the resend goes out and clears the mark.
    ASSERT_TRUE(waitUntil([] { return XMPPManager::sharedManager()->isConnectIM(); }));
    // Taken after the reconnect and before the tap. The server already holds the first message, so
    // only a growing count proves that the resend went out.
    const qsizetype sent = chatServer->inbound(QStringLiteral("message"), QStringLiteral("roomid"), QStringLiteral("12")).size();
    ASSERT_TRUE(view_testing::tap(view->messFailBtn));
    // The view is looked up again after each change of state, because the cell may have been given
    // another one since.
    view = rowView(screen, failed);
    ASSERT_TRUE(view && view->messActivityIndicator);
    EXPECT_TRUE(view->messActivityIndicator->isAnimating());
    ASSERT_TRUE(waitUntil([&] { return chatServer->inbound(QStringLiteral("message"), QStringLiteral("roomid"), QStringLiteral("12")).size() > sent; }));
    // The server having the message does not yet clear the mark on the row. The clock is moved on
    // by a second and a half, and the row's data is waited for before its view is read.
    time.advance(1500);
    ASSERT_TRUE(waitUntil([&] { return !list.arrModelData().at(failed).isSendMessFail; }));
    view = rowView(screen, failed);
    EXPECT_TRUE(view->messFailBtn->isHidden());
    EXPECT_FALSE(view->messActivityIndicator->isAnimating());
}

namespace {

bool toastShows(const QString &text)
{
    // A label can carry the text and still be hidden, so finding it is not enough.
    const Label *label = view_testing::findLabel(text);
    return label && view_testing::isShown(label);
}

}  // namespace

// A blank text is cleared with its toast; a 121st character is refused with the pop-up.
TEST_F(ChatRoomScreenTest, ABlankSendAndATooLongTextAreRefusedWithTheirNotices)
{
    ChatRoomViewController *screen = enter();
    const RoomMessageList &list = screen->room()->list();
    const qsizetype before = list.count();
    ASSERT_TRUE(send(screen, QStringLiteral("   ")));
    EXPECT_TRUE(toastShows(QStringLiteral("发送内容不能为空")));
    EXPECT_TRUE(screen->textView->text().isEmpty());
    EXPECT_EQ(list.count(), before);

    // Exactly 120 characters are accepted without an alert, which makes the limit inclusive; the
    // next key press is the first one refused.
    const QString full(120, QLatin1Char('a'));
    ASSERT_TRUE(view_testing::typeInto(screen->textView, full));
    EXPECT_TRUE(alert_testing::alertLabels().isEmpty());
    // Sent as a key press to the editor, so the character takes the path of real typing and not
    // that of a text set by code.
    QTest::keyClick(screen->textView->editor(), Qt::Key_B);
    ASSERT_TRUE(waitUntil([] { return alert_testing::alertLabels().contains(QStringLiteral("字符个数不能大于120")); }));
    EXPECT_EQ(screen->textView->text(), full);
    EXPECT_EQ(list.count(), before);
}

// A muted member's send stays in the input with the toast, from the Send key
// and from the emoji board's send button; nothing goes to the chat.
TEST_F(ChatRoomScreenTest, AMutedMembersSendStaysInTheInputWithAToast)
{
    server.on("GET", QStringLiteral("/api/room/GetNoWordUserStatus"),
              FakeReply::json(QJsonObject{
                  {"flag", 1}, {"result", QJsonObject{{"state", 1}, {"endtime", 1772341200}, {"reason", "刷屏"}}}}));
    ChatRoomViewController *screen = enter();
    ASSERT_TRUE(waitUntil([] { return alert_testing::alertLabels().contains(QStringLiteral("刷屏")); }));
    // The notice of the mute appears on entry and is closed here, so that the toasts checked later
    // are not mixed up with it.
    ASSERT_TRUE(alert_testing::pressOk());
    ASSERT_TRUE(screen->room()->isJinYan());
    const RoomMessageList &list = screen->room()->list();
    const qsizetype before = list.count();
    // Counts what the chat server has received for this room. The test compares two counts instead
    // of expecting zero, so earlier messages do not matter.
    const auto sent = [this] {
        return chatServer->inbound(QStringLiteral("message"), QStringLiteral("roomid"), QStringLiteral("12")).size();
    };
    const qsizetype sentBefore = sent();

    ASSERT_TRUE(send(screen, QStringLiteral("hello")));
    EXPECT_TRUE(toastShows(QStringLiteral("您已经被禁言")));
    EXPECT_EQ(screen->textView->text(), QStringLiteral("hello"));
    EXPECT_FALSE(Keyboard::isShown());
    EXPECT_EQ(list.count(), before);
    // The first toast must be gone before the board's button is tried. The second check looks for
    // the same text and would otherwise pass on the old toast.
    time.advance(1600);
    ASSERT_FALSE(toastShows(QStringLiteral("您已经被禁言")));

    ASSERT_TRUE(view_testing::tap(screen->emoBtn));
    ASSERT_TRUE(waitUntil([&] { return screen->barPosition() == ChatRoomViewController::BarPosition::Board; }));
    ASSERT_TRUE(view_testing::tap(screen->faceBoard->faceBoardView()->sendButton));
    EXPECT_TRUE(toastShows(QStringLiteral("您已经被禁言")));
    EXPECT_EQ(screen->textView->text(), QStringLiteral("hello"));
    EXPECT_EQ(list.count(), before);
    // That nothing was sent can be judged only after pending traffic has had time to arrive;
    // counting straight after the tap could miss a message on its way.
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_EQ(sent(), sentBefore);
}

TEST_F(ChatRoomScreenTest, TheBarFollowsTheKeyboardAndADragOfTheListPutsItAway)
{
    for (const bool tall : {false, true}) {
        Screen::setTall(tall);
        ChatRoomViewController *screen = enter();
        // The bar is 44 high. A tall screen keeps a margin of 30 below it and starts the list at
        // 187 instead of 163, so for a height H the bar's top is H - 74 there and H - 44
        // otherwise.
        const qreal height = Screen::height(), margin = tall ? 30 : 0, top = tall ? 187 : 163;
        EXPECT_EQ(screen->bottomView->frame().top(), height - 44 - margin);
        EXPECT_EQ(screen->chatTableView->frame(), QRectF(0, top, Screen::width(), height - top - 44 - margin));
        EXPECT_EQ(screen->barPosition(), ChatRoomViewController::BarPosition::Rest);

        screen->textView->setText(QStringLiteral("a"));
        // The desktop shows no keyboard: the bar stays where it is.
        ASSERT_TRUE(screen->textView->becomeFirstResponder());
        ASSERT_TRUE(testing_support::waitForQueuedWork());
        EXPECT_EQ(screen->barPosition(), ChatRoomViewController::BarPosition::Rest);
        EXPECT_EQ(screen->bottomView->frame().top(), height - 44 - margin);
        screen->textView->resignFirstResponder();

        // While this object lives, focusing a field brings up an on-screen keyboard. It ends with
        // the pass, so the next one starts with the desktop's behaviour again.
        const view_testing::OnScreenKeyboard keyboard;
        ASSERT_TRUE(screen->textView->becomeFirstResponder());
        ASSERT_TRUE(waitUntil([&] { return screen->barPosition() == ChatRoomViewController::BarPosition::Keyboard; }));
        // The bar sits directly on the keyboard, without the tall screen's bottom margin, and the
        // list below gives up the same height.
        EXPECT_EQ(screen->bottomView->frame().top(), Keyboard::frame().top() - 44);
        EXPECT_EQ(screen->chatTableView->frame().height(), Keyboard::frame().top() - 44 - top);
        EXPECT_EQ(screen->barPosition(), ChatRoomViewController::BarPosition::Keyboard);

        // Called directly in the table's place, as the start of a drag; no pointer is moved here.
        screen->scrollViewWillBeginDragging(*screen->chatTableView);
        EXPECT_FALSE(Keyboard::isShown());
        EXPECT_EQ(screen->bottomView->frame().top(), height - 44 - margin);
        EXPECT_EQ(screen->barPosition(), ChatRoomViewController::BarPosition::Rest);
        // Putting the keyboard away must not cost the member the text typed so far.
        EXPECT_EQ(screen->textView->text(), QStringLiteral("a"));
        const QPointer<ChatRoomViewController> left = screen;
        navigation->popViewController(false);
        ASSERT_TRUE(waitUntil([&] { return left.isNull(); }));  // its room has left the chat
    }
    // The screen's shape is set through a static call and would carry over to later tests, so it
    // is put back.
    Screen::setTall(false);
}

TEST_F(ChatRoomScreenTest, TheListKeepsTheNewestRowsAndLeavesAReaderWhereHeIs)
{
    ChatRoomViewController *screen = enter();
    ChatRoom *room = screen->room();
    for (int i = 0; i < 1100; ++i)
        room->sendSystemBriefMessage(QStringLiteral("通知 %1").arg(i));
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    ASSERT_EQ(rows(screen), RoomMessageList::capacity);
    // The notices are numbered from 0, so the last of 1100 is 1099. It must survive, as the rows
    // dropped at capacity are the oldest.
    EXPECT_EQ(room->list().arrModelData().last().lines.first().text, QStringLiteral("通知 1099"));
    const QRectF lastRow = screen->chatTableView->rectForRow({0, rows(screen) - 1});
    // The scroll is animated, on the clock.
    EXPECT_TRUE(waitUntil([&] {
        time.advance(20);
        return screen->chatTableView->contentOffset().y() + screen->chatTableView->bounds().height() >= lastRow.bottom() - 1;
    })) << "new notices scroll to the end";
    EXPECT_LT(screen->chatTableView->visibleCells().size(), 30) << "cells are reused";

    // A member reading far above the end keeps reading the same rows as notices come and the oldest go.
    TableView *table = screen->chatTableView;
    ASSERT_TRUE(dragFarAboveTheEnd(screen));
    // A point 100 below the top of the visible part. The row lying there stands for the one being
    // read.
    const QPointF readingAt(10, table->contentOffset().y() + 100);
    // The row is remembered by its serial, since its index changes when older rows go: after three
    // are dropped, row 500 is row 497.
    const quint64 read = room->list().arrModelData().at(table->indexPathForRow(readingAt)->row).serial;
    for (int i = 0; i < 3; ++i)
        room->sendSystemBriefMessage(QStringLiteral("又一条 %1").arg(i));
    ASSERT_TRUE(testing_support::waitForQueuedWork());  // a scroll they queued has run
    EXPECT_EQ(rows(screen), RoomMessageList::capacity);
    // The offset is read again because the table has to shift it when rows above go; keeping the
    // old number would move the text under the reader's eyes.
    const QPointF stillAt(10, table->contentOffset().y() + 100);
    EXPECT_EQ(room->list().arrModelData().at(table->indexPathForRow(stillAt)->row).serial, read);
    auto *shown = qobject_cast<RoomRowView *>(cell(screen, rows(screen) - 1)->rowView());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->rowSerial(), room->list().arrModelData().last().serial);
}

namespace {

// Stands between the room's table and the screen and counts what the table
// asks: each count of rows is one update of the table, each cell one row view made.
class CountingRowSource : public TableViewDataSource {
public:
    // Takes the screen's place as soon as it is made and passes each question on to it. The screen
    // must outlive any question the table asks, as the forwarding calls do not check for null.
    explicit CountingRowSource(ChatRoomViewController *screen) : m_screen(screen)
    {
        screen->chatTableView->setDataSource(this);
    }
    // Gives the table its own source back, so it is not left pointing at a destroyed object. If
    // the screen went first, m_screen is null and nothing is left to restore.
    ~CountingRowSource() override
    {
        if (m_screen)
            m_screen->chatTableView->setDataSource(m_screen);
    }
    int numberOfRows(TableView &table, int section) override
    {
        ++updates;
        return m_screen->numberOfRows(table, section);
    }
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override
    {
        ++viewsMade;
        return m_screen->cellForRow(table, indexPath);
    }
    // Starts a new count, so that a burst is judged alone and not together with the updates before
    // it.
    void reset() { updates = viewsMade = 0; }

    int updates = 0, viewsMade = 0;

private:
    QPointer<ChatRoomViewController> m_screen;
};

// More than any screen shows, fewer than a list's worth.
constexpr int fewViews = 60;

// Makes the text with number i from one of fifty senders. For i = 123 the sender is 会员23 with id
// 20023 and the text is 第123条. Names recur as in a busy room, while the number in the text
// identifies each message.
MessageModel roomText(int i)
{
    MessageModel message;
    message.setRoomID(QStringLiteral("12"));
    message.setMessageType(QStringLiteral("1"));
    message.setType(QStringLiteral("1"));
    message.setMessageFrom(QStringLiteral("会员%1").arg(i % 50));
    message.setMessageMemberID(QString::number(20000 + i % 50));
    message.setMessageDate(QStringLiteral("1772337600"));
    message.setMessageContent(QStringLiteral("第%1条").arg(i));
    return message;
}

// Asks the table only, so it can be true while newer rows still wait to be taken; showsNewestRow
// covers that as well. With no rows, last is -1 and the answer is false.
bool showsLastRow(ChatRoomViewController *screen)
{
    const int last = screen->chatTableView->numberOfRows(0) - 1;
    return last >= 0 && screen->chatTableView->indexPathsForVisibleRows().contains(IndexPath{0, last});
}

}  // namespace

// Messages that arrive in one turn reach the table as one update, which
// makes views for the rows on screen only, and the list follows the newest.
TEST_F(ChatRoomScreenTest, MessagesOfOneTurnReachTheTableAsOneUpdate)
{
    ChatRoomViewController *screen = enter();
    ChatRoom *room = screen->room();
    // Put in after the entry, so the updates that entering causes are not counted.
    CountingRowSource counting(screen);
    // The first burst is as large as the list and pushes out every older row; the second replaces
    // some of them.
    for (const int burst : {int(RoomMessageList::capacity), 300}) {
        ASSERT_TRUE(testing_support::waitForQueuedWork());
        counting.reset();
        // The last serial serves only as a starting number. Each row taken gets a higher one, so
        // the texts of the second burst cannot repeat those of the first.
        const int from = int(room->list().arrModelData().last().serial);
        for (int i = from; i < from + burst; ++i)
            room->accepNewMeassge(roomText(i));
        ASSERT_TRUE(testing_support::waitForQueuedWork());
        // One update may ask for the count twice, once for the rows dropped and once for those
        // added, so two is the most a single update needs.
        EXPECT_LE(counting.updates, 2) << burst;
        EXPECT_LE(counting.viewsMade, fewViews) << burst;
        ASSERT_EQ(rows(screen), RoomMessageList::capacity);
        const RoomMessageList &list = room->list();
        EXPECT_EQ(list.arrMessageModel().last().messageContent(), QStringLiteral("第%1条").arg(from + burst - 1));
        // The scroll to the end is animated on the manual clock and finishes only if the wait
        // itself moves that clock on.
        EXPECT_TRUE(waitUntil([&] {
            time.advance(20);
            return showsLastRow(screen);
        })) << burst;
        auto *last = qobject_cast<ChatCell *>(screen->chatTableView->cellForRow({0, rows(screen) - 1}));
        auto *shown = last ? qobject_cast<RoomRowView *>(last->rowView()) : nullptr;
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->rowSerial(), list.arrModelData().last().serial);
    }
}

// Messages that trickle in, one a turn, reach the table at most once a frame (each update asks
// the count once for the rows it drops and once for those it adds).
TEST_F(ChatRoomScreenTest, MessagesThatTrickleInReachTheTableAtMostOnceAFrame)
{
    ChatRoomViewController *screen = enter();
    ChatRoom *room = screen->room();
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    CountingRowSource counting(screen);
    constexpr int messages = 100;
    int sent = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer feeder;
    QObject::connect(&feeder, &QTimer::timeout, [&] {
        if (sent < messages)
            room->accepNewMeassge(roomText(sent++));
    });
    // A timer with a zero interval fires each time the event loop comes round, so the messages
    // arrive one a turn, many of them within a frame.
    feeder.start(0);
    ASSERT_TRUE(waitUntil([&] { return sent == messages && rows(screen) == room->list().count(); }));
    const qint64 elapsedMs = clock.elapsed();
    // Measured in real time at 16 ms a frame. If the hundred messages took 160 ms, that is 160 /
    // 16 + 1 = 11 frames and at most 22 counts, two for each update; the 1 allows for a frame only
    // partly used.
    EXPECT_LE(counting.updates, 2 * (elapsedMs / 16 + 1)) << messages << " messages in " << elapsedMs << " ms";
    EXPECT_EQ(room->list().arrMessageModel().last().messageContent(), QStringLiteral("第%1条").arg(messages - 1));
}

namespace {

// The table has taken every row of the list and shows the newest one in its cell.
bool showsNewestRow(ChatRoomViewController *screen)
{
    // Stricter than showsLastRow. The counts are compared first, because the list's last index
    // means something to the table only once it has taken all the rows. The serial then proves
    // that the cell shows that very row.
    const RoomMessageList &list = screen->room()->list();
    if (screen->chatTableView->numberOfRows(0) != list.count() || !showsLastRow(screen))
        return false;
    auto *last = qobject_cast<ChatCell *>(screen->chatTableView->cellForRow({0, int(list.count()) - 1}));
    auto *shown = last ? qobject_cast<RoomRowView *>(last->rowView()) : nullptr;
    return shown && shown->rowSerial() == list.arrModelData().last().serial;
}

}  // namespace

// However far the table's own animated scroll lags behind rows that come in bursts or a
// stream, the list ends on the newest row; once the member drags it away from the end,
// new rows leave him where he reads.
TEST_F(ChatRoomScreenTest, TheListFollowsTheNewestRowUntilTheMemberDragsAway)
{
    ChatRoomViewController *screen = nullptr;
    int next = 0;
    constexpr qint64 frameMs = 20;
    // `perTurn` messages a turn for `turns` turns, each turn's taken by the table, the clock
    // moving on a frame every `turnsAFrame` turns: the table's scroll to the end lags behind.
    auto stream = [&](int perTurn, int turns, int turnsAFrame) {
        // Each turn waits until the table has its rows before the next begins. Only a timeout
        // returns false, which the caller's assertion reports. In the trickle case, 120 turns at
        // four a frame move the clock just 30 frames, or 600 ms.
        for (int turn = 1; turn <= turns; ++turn) {
            for (int i = 0; i < perTurn; ++i)
                screen->room()->accepNewMeassge(roomText(next++));
            if (!waitUntil([&] { return rows(screen) == screen->room()->list().count(); }))
                return false;
            if (turn % turnsAFrame == 0)
                time.advance(frameMs);
        }
        return true;
    };
    // The table has taken every row, and no scroll of its own moves it.
    auto settled = [&] {
        // Looking moves the clock by a frame, so waiting on this condition is what drives the
        // scroll to its end. Asked just once, it may be false merely because the scroll is still
        // running.
        time.advance(frameMs);
        return rows(screen) == screen->room()->list().count() && !screen->chatTableView->isDecelerating();
    };
    const struct {
        const char *name;
        int perTurn, turns, turnsAFrame;
    } cases[] = {
        {"bursts a frame apart", 300, 3, 1},
        {"a stream", 5, 40, 1},
        {"a trickle faster than frames", 1, 120, 4},
    };
    for (const auto &c : cases) {
        if (screen) {
            // Each case gets a fresh room. The pointer turns null when the old screen is
            // destroyed, and only then is the room entered again.
            const QPointer<ChatRoomViewController> left = screen;
            navigation->popViewController(false);
            ASSERT_TRUE(waitUntil([&] { return left.isNull(); })) << c.name;  // its room has left the chat
        }
        screen = enter();
        ASSERT_TRUE(stream(c.perTurn, c.turns, c.turnsAFrame)) << c.name;
        EXPECT_TRUE(waitUntil(settled)) << c.name;
        EXPECT_TRUE(showsNewestRow(screen)) << c.name;
    }

    // The member moves away from the end by a wheel turned as a row comes, before the table
    // takes it, or by dragging: rows that come after leave him on the row he reads.
    TableView *table = screen->chatTableView;
    const RoomMessageList &list = screen->room()->list();
    // Gives the serial of the row 100 below the top of the visible part. Serials stay with their
    // rows when older ones are dropped, so equal results mean the reader was not moved.
    auto readRow = [&] {
        const QPointF readingAt(10, table->contentOffset().y() + 100);
        return list.arrModelData().at(table->indexPathForRow(readingAt)->row).serial;
    };
    // The order matters: the row is accepted first and the wheel is turned before the table takes
    // it, so a scroll to the end may already be queued when the member moves away.
    screen->room()->accepNewMeassge(roomText(next++));
    // A positive vertical delta turns the list back towards its older rows.
    QWheelEvent wheel(QPointF(100, 100), QPointF(100, 100), QPoint(0, 2000), QPoint(0, 2000), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(table, &wheel);
    // This flag records that the member has left the end; while it is set, new rows must not pull
    // the list down.
    ASSERT_TRUE(list.isChatTableViewScrollNOBottom);
    const quint64 wheeledTo = readRow();
    ASSERT_TRUE(waitUntil(settled));
    EXPECT_EQ(readRow(), wheeledTo) << "the scroll the row queued is not run";

    // His own message takes the list back to the end, which it follows again.
    ASSERT_TRUE(send(screen, QStringLiteral("back")));
    // The scroll back to the end has to finish before the stream starts, so that the rows which
    // follow find the list at its end again.
    ASSERT_TRUE(waitUntil(settled));
    ASSERT_TRUE(stream(5, 20, 1));
    ASSERT_TRUE(waitUntil(settled));
    EXPECT_TRUE(showsNewestRow(screen));

    // Rows that come while the member's finger holds the list near its end do not move it.
    QWindow *window = Window::key()->windowHandle();
    // Window coordinates, as the mouse events below are sent to the window and not to the table.
    const QPoint held = table->convertRect(table->bounds(), nullptr).center().toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, held);
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(window, held + QPoint(0, 20 * step));
    // The finger has moved 100 down in five steps of 20. The table is being dragged, yet the flag
    // below still counts the list as near its end, so it is the held finger alone that must stop
    // the list from following.
    ASSERT_TRUE(table->isDragging());
    ASSERT_FALSE(list.isChatTableViewScrollNOBottom);
    const qreal heldAt = table->contentOffset().y();
    ASSERT_TRUE(stream(5, 4, 1));
    EXPECT_EQ(table->contentOffset().y(), heldAt);
    // Released where the last move ended, so letting go adds no movement of its own.
    QTest::mouseRelease(window, Qt::LeftButton, {}, held + QPoint(0, 100));
    ASSERT_TRUE(waitUntil(settled));

    ASSERT_TRUE(dragFarAboveTheEnd(screen));
    const quint64 read = readRow();
    // Two hundred rows arrive while the member reads far above; he must stay on his row and the
    // newest must stay out of sight.
    ASSERT_TRUE(stream(5, 40, 1));
    ASSERT_TRUE(waitUntil(settled));
    EXPECT_EQ(readRow(), read);
    EXPECT_FALSE(showsLastRow(screen));
}

class ChatRoomLongHistoryTest : public ChatRoomScreenTest {
protected:
    // Three times what the list keeps, so two thirds of the history must be passed over.
    static constexpr int itemCount = 3 * RoomMessageList::capacity;
    void SetUp() override
    {
        // Odd items are texts and even ones bet cards, each with i in its body, so that a row can
        // be matched to its item. The base SetUp comes last because it serves this history.
        for (int i = 0; i < itemCount; ++i)
            historyItems.append(i % 2 ? historyItem(QStringLiteral("20002"), QStringLiteral("阿强"), QStringLiteral("1"),
                                                    QStringLiteral("第%1条").arg(i), 7)
                                      : historyItem(QStringLiteral("20003"), QStringLiteral("老王"), QStringLiteral("2"),
                                                    QStringLiteral("901234@大单@%1@1@4.2@12").arg(i), 9));
        ChatRoomScreenTest::SetUp();
    }
};

// A history far longer than the list keeps builds the rows it keeps only,
// in their order, and shows them at the newest with one update of the table.
TEST_F(ChatRoomLongHistoryTest, OnlyTheRowsKeptAreBuiltAndTheTableTakesThemAtOnce)
{
    // push and waitUntilEntered are called separately instead of enter, so that the counting
    // source is in place before the history arrives.
    ChatRoomViewController *screen = push();
    CountingRowSource counting(screen);
    waitUntilEntered(screen);
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    const RoomMessageList &list = screen->room()->list();
    ASSERT_EQ(rows(screen), RoomMessageList::capacity);
    // The history's rows lead, the welcome and the clock's notices follow.
    int history = 0;
    // Counts the leading texts and cards. The notices that followed have pushed out some of the
    // oldest history, so there are fewer than the capacity.
    while (history < list.count() && (list.arrModelData().at(history).kind == RoomRow::Kind::Text ||
                                      list.arrModelData().at(history).kind == RoomRow::Kind::BetCard))
        ++history;
    ASSERT_GT(history, 0);
    ASSERT_TRUE(welcomed(list));
    // Every row the list takes is numbered: the history made as many rows as the list keeps.
    EXPECT_EQ(list.arrModelData().at(history - 1).serial, quint64(RoomMessageList::capacity));
    for (int k = 0; k < history; ++k) {
        // The history's newest item is its last row, so the match is counted from the end. If
        // three rows followed, the history keeps capacity - 3 of them and row 0 is item 2 *
        // capacity + 3.
        const QString body = historyItems.at(itemCount - history + k)[QStringLiteral("body")].toString();
        ASSERT_EQ(list.arrMessageModel().at(k).messageContent(), body) << k;
    }
    // The history, the welcome and the notices came in a few turns, each one update.
    EXPECT_LE(counting.updates, 8);
    EXPECT_LE(counting.viewsMade, fewViews);
    EXPECT_TRUE(waitUntil([&] {
        time.advance(20);  // the notices' scroll is animated
        return showsLastRow(screen);
    }));
}

TEST_F(ChatRoomScreenTest, ANewerMarqueeReplacesTheShownOneWhichEndsAfterAMinute)
{
    ChatRoomViewController *screen = enter();
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("9"), QStringLiteral("第一条")));
    ASSERT_TRUE(waitUntil([&] { return screen->paomav != nullptr; }));
    // Guarded, because the first marquee may be destroyed when it is replaced; the check below
    // accepts it either gone or taken out of its parent.
    QPointer<LSPaoMaView> first = screen->paomav;
    time.advance(30000);
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("9"), QStringLiteral("第二条")));
    ASSERT_TRUE(waitUntil([&] { return screen->paomav && screen->paomav != first; }));
    EXPECT_TRUE(waitUntil([&] { return !first || !first->superview(); }));
    EXPECT_EQ(screen->paomav->labelArr().first()->text(), QStringLiteral("  第二条  "));
    // 61 seconds have now passed since the first marquee but only 31 since the second. A timer
    // left over from the first would take the newer one away here; its own minute ends with the
    // next 30 seconds.
    time.advance(31000);  // the first one's minute: the newer stays
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    EXPECT_TRUE(screen->paomav && view_testing::isShown(screen->paomav));
    time.advance(30000);
    ASSERT_TRUE(waitUntil([&] { return !screen->paomav; }));
}

TEST_F(ChatRoomScreenTest, ARoomOwnerMutesOrBansAnotherMemberFromTheAvatar)
{
    historyItems = {historyItem(QStringLiteral("20002"), QStringLiteral("阿强"), QStringLiteral("1"), QStringLiteral("刷屏"), 5),
                    historyItem(myMemberID, QStringLiteral("小明"), QStringLiteral("1"), QStringLiteral("别刷了"), 6)};
    // SetUp has already registered the history, so the changed items have to be registered again
    // before the room asks for them.
    server.on("GET", QStringLiteral("/Api/Room/GetRoomTop10Chats"),
              FakeReply::json(QJsonObject{{"flag", 1}, {"result", historyItems}}));
    // Set before the room is entered, as the owner's status decides what a tap on an avatar
    // offers.
    UserManager::sharedUser()->setIsRoomOwner(QStringLiteral("1"));
    ChatRoomViewController *screen = enter();
    const QString setNoWord = QStringLiteral("/api/room/SetRoomNoWord");
    server.on("GET", setNoWord, FakeReply::json(QJsonObject{{"flag", 1}, {"msg", "封禁成功"}}));
    // Finds the avatar by its size, the view of 45 by 45 within the row. Without a match it gives
    // null, and the tap that follows fails.
    auto avatarOf = [&](int row) -> View * {
        RoomRowView *view = rowView(screen, row);
        const QList<View *> found = view_testing::findViews([&](View *v) {
            return v->isDescendantOf(view) && v->frame().size() == QSizeF(45, 45);
        });
        return found.value(0);
    };
    ASSERT_GE(rows(screen), 2);
    ASSERT_TRUE(view_testing::tap(avatarOf(1)));  // the member's own: nothing
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    EXPECT_FALSE(CustomAlertView::sharedAlert()->jinYanView());

    ASSERT_TRUE(view_testing::tap(avatarOf(0)));
    ASSERT_TRUE(waitUntil([] { return CustomAlertView::sharedAlert()->jinYanView() != nullptr; }));
    EXPECT_EQ(CustomAlertView::sharedAlert()->jinYanView()->nickName->text(), QStringLiteral("阿强"));
    // Choosing the ban only opens the question. DetermineTishi below gives the yes that sends the
    // request.
    CustomAlertView::sharedAlert()->blockedBtnClicked();
    ASSERT_TRUE(waitUntil([] { return view_testing::findLabel(QStringLiteral("你确定要封禁“阿强”用户么?")) != nullptr; }));
    ASSERT_TRUE(testing_support::waitUntilAnswered());  // a request sent by then has reached the server
    EXPECT_TRUE(server.requests(setNoWord).isEmpty()) << "a ban is confirmed first";
    CustomAlertView::sharedAlert()->DetermineTishi();
    ASSERT_TRUE(server.waitForRequests(setNoWord, 1));
    const QUrlQuery ban = server.requests(setNoWord).first().query;
    EXPECT_EQ(ban.queryItemValue(QStringLiteral("banMemberid")), QStringLiteral("20002"));
    EXPECT_EQ(ban.queryItemValue(QStringLiteral("state")), QStringLiteral("3"));
}

TEST_F(ChatRoomScreenTest, TheChatGuideShowsOnTheFirstVisitOfADayUntilTapped)
{
    // Without the stored day, this entry counts as the first visit of the day.
    UserDefaults::standard().removeObject(QStringLiteral("today"));
    ChatRoomViewController *screen = enter();
    ASSERT_TRUE(screen->backTiShiImg);
    EXPECT_EQ(Images::nameOf(screen->backTiShiImg->image()), QStringLiteral("img_cjf_jrtishi750x1334"));
    view_testing::saveShot(QStringLiteral("room_chat_guide"));
    ASSERT_TRUE(view_testing::tap(screen->backTiShiImg));
    EXPECT_TRUE(waitUntil([&] { return !screen->backTiShiImg; }));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("today")), QStringLiteral("1772294400"));
    EXPECT_FALSE(UserDefaults::standard().boolForKey(QStringLiteral("firstChatRoom")));

    // Later the same day the guide stays away; the next day it comes back.
    navigation->pushViewController(new ViewController, false);
    // Covering the room with an empty controller and uncovering it makes the room appear again
    // without leaving it, and that is when the guide is decided.
    navigation->popViewController(false);
    ASSERT_EQ(navigation->topViewController(), screen);
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    EXPECT_FALSE(screen->backTiShiImg);
    // A full 24 hours reaches the next day from any hour of this one.
    time.advance(24 * 3600 * 1000);
    navigation->pushViewController(new ViewController, false);
    navigation->popViewController(false);
    EXPECT_TRUE(waitUntil([&] { return !screen->backTiShiImg.isNull(); }));
}

// A start-up bundle of long odds lists fills the pickers in the lists' order,
// and the rule the member taps is the one the order sends.
TEST_F(ChatRoomScreenTest, LongOddsListsFillThePickersAndTheTappedRuleIsBet)
{
    const int rules = 5000;
    QJsonArray kinds;
    // Ids are the page number times 100000 plus the position, so an id tells both which page and
    // which cell a rule came from.
    for (int kind = 1; kind <= 3; ++kind) {
        QJsonArray list;
        for (int i = 0; i < rules; ++i)
            list.append(QJsonObject{{"Id", kind * 100000 + i}, {"Name", QStringLiteral("规则%1").arg(i)},
                                    {"Odds", 2 + i % 10 / 10.0}, {"PlayId", kind}});
        kinds.append(QJsonObject{{"OddsList", list}});
    }
    QJsonObject reply = totalInfoReply(200);
    reply.insert(QStringLiteral("playtypelist"), QJsonObject{{"flag", 1}, {"result", kinds}});
    server.on("GET", totalInfo, FakeReply::json(reply));
    const QString orderPath = QStringLiteral("/Api/Betting/BettingOrder");
    server.on("GET", orderPath, FakeReply::json(QJsonObject{{"flag", 1}, {"leftmoney", 900}}));
    ChatRoomViewController *screen = enter();
    ASSERT_TRUE(screen->room()->isGetPlayOddsSucc());
    BettingPanel *panel = screen->touZhuPanel;
    for (const QList<PlayModel> &page : panel->rulePages())
        ASSERT_EQ(page.size(), rules);
    ASSERT_TRUE(view_testing::tap(screen->touZhuBtn));
    ASSERT_TRUE(waitUntil([&] { return panel->isOpen(); }));
    // One step to the right leads from the first page to the second, the sums.
    panel->touRightBtnClick();
    // The pages glide to the sums.
    ASSERT_TRUE(waitUntil([&] {
        time.advance(100);
        return panel->touZhuScrollView()->contentOffset().x() == panel->shuZiImgView()->frame().left();
    }));
    ASSERT_NE(view_testing::findLabel(QStringLiteral("规则7")), nullptr);
    // Cells count from 0, so cell 7 of the second page is 规则7. All three pages have a rule of that
    // name, and only the id sent tells them apart.
    ASSERT_TRUE(view_testing::tap(panel->shuZiImgView()->cellButton(7)));
    panel->textField()->setText(QStringLiteral("10"));
    ASSERT_TRUE(view_testing::tap(panel->touZhuButton()));
    ASSERT_TRUE(server.waitForRequests(orderPath, 1));
    const QUrlQuery order = server.requests(orderPath).first().query;
    // Page 2, position 7: 2 * 100000 + 7 = 200007, with odds 2 + 7 / 10 = 2.7. An id beginning
    // with 1 or 3 would mean that another page's rule was bet.
    EXPECT_EQ(order.queryItemValue(QStringLiteral("ruleid")), QStringLiteral("200007"));
    EXPECT_EQ(order.queryItemValue(QStringLiteral("odds")), QStringLiteral("2.7"));
}

TEST_F(ChatRoomScreenTest, TheBetButtonOpensThePanelWhoseAmountFieldRidesOnTheKeyboard)
{
    server.on("GET", totalInfo, FakeReply::json(totalInfoWithOneRule()));
    ChatRoomViewController *screen = enter();
    ASSERT_TRUE(screen->room()->isGetPlayOddsSucc());
    ASSERT_TRUE(view_testing::tap(screen->touZhuBtn));
    ASSERT_TRUE(waitUntil([&] { return screen->touZhuPanel->isOpen(); }));
    // The odds guide comes once a day when the panel opens.
    EXPECT_FALSE(screen->backTiShiImg);
    // The guide is decided when the panel opens, so the panel is put down, the stored day removed
    // and the panel opened a second time.
    screen->touZhuPanel->makeTouZhuViewDown();
    UserDefaults::standard().removeObject(QStringLiteral("todayPeilv"));
    ASSERT_TRUE(view_testing::tap(screen->touZhuBtn));
    ASSERT_TRUE(waitUntil([&] { return screen->backTiShiImg != nullptr; }));
    EXPECT_EQ(Images::nameOf(screen->backTiShiImg->image()), QStringLiteral("img_cjf_jrtishipl750x1334"));
    ASSERT_TRUE(view_testing::tap(screen->backTiShiImg));
    EXPECT_TRUE(waitUntil([&] {
        return UserDefaults::standard().stringForKey(QStringLiteral("todayPeilv")) == QString::number(guideDismissedOn);
    }));

    // The desktop shows no keyboard: the panel stays where it is.
    TextField *amount = screen->touZhuPanel->textField();
    ASSERT_TRUE(view_testing::typeInto(amount, QStringLiteral("1")));
    EXPECT_EQ(amount->text(), QStringLiteral("1"));
    EXPECT_EQ(screen->touZhuPanel->touZhuBottomView()->translation(), QPointF(0, 0));
    QTest::keyClick(amount->editor(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !amount->isFirstResponder(); }));
    // Cleared so that the digit typed before does not count towards the length limit tested next.
    amount->setText({});

    const view_testing::OnScreenKeyboard keyboard;
    ASSERT_TRUE(view_testing::typeInto(amount, QStringLiteral("123456789")));
    // Nine digits were typed and the ninth is refused, so the amount holds eight at most.
    EXPECT_EQ(amount->text(), QStringLiteral("12345678"));
    // Negative is upwards: the panel rises by 216 for the keyboard and returns to 0 once Return
    // has ended the typing.
    EXPECT_EQ(screen->touZhuPanel->touZhuBottomView()->translation(), QPointF(0, -216));
    EXPECT_EQ(screen->barPosition(), ChatRoomViewController::BarPosition::Rest) << "the input bar stays";
    view_testing::saveShot(QStringLiteral("room_betting_panel"));
    QTest::keyClick(amount->editor(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return !amount->isFirstResponder(); }));
    EXPECT_EQ(screen->touZhuPanel->touZhuBottomView()->translation(), QPointF(0, 0));
}

// A bet is the member's: answered after the member has left the room, its refusal is still told.
TEST_F(ChatRoomScreenTest, ABetAnsweredAfterTheRoomWasLeftIsStillTold)
{
    server.on("GET", totalInfo, FakeReply::json(totalInfoWithOneRule()));
    ChatRoomViewController *screen = enter();
    const QString orderPath = QStringLiteral("/Api/Betting/BettingOrder");
    // Answered once the room has surely gone.
    server.on("GET", orderPath,
              FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "本期已封盘"}, {"leftmoney", 969}}).delayed(400));
    ASSERT_TRUE(view_testing::tap(screen->touZhuBtn));
    ASSERT_TRUE(waitUntil([&] { return screen->touZhuPanel->isOpen(); }));
    screen->touZhuPanel->textField()->setText(QStringLiteral("10"));
    ASSERT_TRUE(view_testing::tap(screen->touZhuPanel->touZhuButton()));
    // The order must have reached the server before the room is left; after that only its answer,
    // held back by 400 ms, is outstanding.
    ASSERT_TRUE(server.waitForRequests(orderPath, 1));
    const QPointer<ChatRoomViewController> left = screen;
    navigation->popViewController(false);
    // Waits until the screen is really destroyed, so the alert below cannot have come from it
    // while it was still alive.
    ASSERT_TRUE(waitUntil([&] { return left.isNull(); }));

    EXPECT_TRUE(waitUntil([] { return alert_testing::alertLabels().contains(QStringLiteral("本期已封盘")); }))
        << alert_testing::alertLabels().join(u'|').toStdString();
}

// The odds sheet's link, as the room's own panel wires it, opens the rebate rules on the room's navigation.
TEST_F(ChatRoomScreenTest, TheOddsSheetsLinkPushesTheRebateRules)
{
    ChatRoomViewController *screen = enter();
    // The odds information is loaded after entry, and the sheet is opened only once it is there.
    ASSERT_TRUE(waitUntil([&] { return screen->room()->isGetPeiLuInfo(); }));
    screen->touZhuPanel->gotoRecharge();
    PeiLvInfoView *sheet = nullptr;
    for (View *view : view_testing::findViews([](View *v) { return qobject_cast<PeiLvInfoView *>(v); }))
        sheet = qobject_cast<PeiLvInfoView *>(view);
    ASSERT_NE(sheet, nullptr);
    // Both calls use the same key and differ in the value: only linkText may lead on. The wrong
    // one is tried first, with queued work run before the check, so a late push would show.
    sheet->ct_textDisplayView(nullptr, {{QStringLiteral("key"), QStringLiteral("$")}, {QStringLiteral("value"), QStringLiteral("别的")}});
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    EXPECT_EQ(navigation->topViewController(), screen);
    sheet->ct_textDisplayView(nullptr, {{QStringLiteral("key"), QStringLiteral("$")}, {QStringLiteral("value"), PeiLvInfoView::linkText()}});
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<BackWaterRule *>(navigation->topViewController()) != nullptr; }));
    // The rules are stacked on the room, which keeps its place below them together with the
    // controller beneath it.
    EXPECT_EQ(navigation->viewControllers().size(), 3);
}

TEST_F(ChatRoomScreenTest, TheServiceButtonOpensTheServiceChatAndTheRoomSignsInAgainOnItsReturn)
{
    // With this setting at 0 the service button leads to KeFuViewController. It is shared state,
    // so it is set before the button is tapped.
    AppState::shared()->hxisenable = QStringLiteral("0");
    ChatRoomViewController *screen = enter();
    ASSERT_TRUE(view_testing::tap(screen->keFuMenuBtn));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<KeFuViewController *>(navigation->topViewController()) != nullptr; }));
    auto *chat = qobject_cast<KeFuViewController *>(navigation->topViewController());
    EXPECT_EQ(chat->roomID(), QStringLiteral("12|kefu")) << "the room's id, made the chat's resource";
    EXPECT_TRUE(chat->isFromChatRoom());
    // Tells the room that it was left for the service chat. It is set while that chat is open and
    // must be cleared once the member returns.
    EXPECT_TRUE(screen->room()->isBackKeFu());
    EXPECT_TRUE(screen->keFuMenuBtn->isUserInteractionEnabled());

    XMPPManager::sharedManager()->disconnect();  // the service chat's own sign-in replaced the room's
    navigation->popViewController(false);
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == screen; }));
    EXPECT_FALSE(screen->room()->isBackKeFu());
    ASSERT_TRUE(waitUntil([] { return XMPPManager::sharedManager()->isConnectIM(); }));
    // The service chat signs in as 12|kefu, so the plain id shows that the connection belongs to
    // the room again and is not the chat's.
    EXPECT_EQ(XMPPManager::sharedManager()->streamResource(), QStringLiteral("12"));
}

TEST_F(ChatRoomScreenTest, TheHeaderOpensTheRoomMenuAndTheLastTenDraws)
{
    ChatRoomViewController *screen = enter();
    ASSERT_TRUE(view_testing::tap(screen->rightMenuBtn));
    ASSERT_TRUE(waitUntil([] { return !view_testing::findViews([](View *v) { return qobject_cast<ChatCoverView *>(v); }).isEmpty(); }));

    view_testing::tapAt(QPointF(30, 500));  // a touch beside the panel closes it
    // The cover has to be gone before the next tap, or it would take the touch meant for the
    // header.
    ASSERT_TRUE(waitUntil([] { return view_testing::findViews([](View *v) { return qobject_cast<ChatCoverView *>(v); }).isEmpty(); }));
    ASSERT_TRUE(view_testing::tap(screen->lastResults));
    ASSERT_TRUE(waitUntil([&] { return screen->dropDowns->recentlyTenQiView() != nullptr; }));
    EXPECT_EQ(Images::nameOf(screen->sanJiaoImg->image()), QStringLiteral("shangjiantou"));
    EXPECT_EQ(screen->dropDowns->recentlyTenQiView()->lotteryID(), 1);
}
