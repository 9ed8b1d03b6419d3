// A cell's row view goes on to a later row of the same shape as the table hands the cell on:
// it shows that row, and its taps act for it.
#include "tests/chatroom/RoomScreenFixture.h"

#include "chatroom/views/FaceImageView.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "ui/JinYanView.h"

#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

QVariantMap member(const QString &nickname, const QString &memberid, const QString &picture)
{
    return {{QStringLiteral("nickname"), nickname},
            {QStringLiteral("memberid"), memberid},
            {QStringLiteral("picurl"), picture},
            {QStringLiteral("usergrade"), QStringLiteral("5")}};
}

QList<QJsonObject> sentToTheRoom(const ProsodyFixture &chat)
{
    return chat.inbound(QStringLiteral("message"), QStringLiteral("roomid"), QStringLiteral("12"));
}

// The text of a bubble's label: the label inside its text container (tag 1).
QString bubbleText(RoomRowView *view)
{
    View *container = view ? view->viewWithTag(1) : nullptr;
    auto *label = container ? qobject_cast<Label *>(container->subviews().value(0)) : nullptr;
    return label ? label->text() : QString();
}

// The shown parts of that type in the view, back to front.
template <typename Part>
QList<Part *> partsOf(RoomRowView *view)
{
    QList<Part *> parts;
    for (View *found : view_testing::findViews([view](View *v) { return view && v->isDescendantOf(view); }))
        if (auto *part = qobject_cast<Part *>(found))
            parts.append(part);
    return parts;
}

QStringList labelsOf(RoomRowView *view)
{
    QStringList texts;
    for (const Label *label : partsOf<Label>(view))
        texts.append(label->text());
    return texts;
}

}  // namespace

class RoomRowReuseTest : public ChatRoomScreenTest {
protected:
    // Notices enough to take the rows shown so far off the screen, whose cells the table then keeps for reuse.
    void scrollAwayWithNotices(ChatRoomViewController *screen)
    {
        for (int i = 0; i < 20; ++i)
            screen->room()->sendSystemBriefMessage(QStringLiteral("通知 %1").arg(i));
        ASSERT_TRUE(waitUntil([&] { return rows(screen) == screen->room()->list().count(); }));
        ASSERT_TRUE(cell(screen, rows(screen) - 1));
    }
    // The list's index of the newest row of `kind`.
    static int lastRowOf(ChatRoomViewController *screen, RoomRow::Kind kind)
    {
        const QList<RoomRow> &rows = screen->room()->list().arrModelData();
        for (int i = int(rows.size()) - 1; i >= 0; --i)
            if (rows.at(i).kind == kind)
                return i;
        return -1;
    }
    bool arrived(ChatRoomViewController *screen, const QString &content)
    {
        const RoomMessageList &list = screen->room()->list();
        return waitUntil([&] {
            return list.count() > 0 && list.arrMessageModel().last().messageContent() == content
                && rows(screen) == list.count();
        });
    }
};

// The member's own text that went out, then one that failed in a cell that showed the first:
// the view shows the later text with its resend button, which resends that text.
TEST_F(RoomRowReuseTest, AnOwnTextShownInTheViewOfAnEarlierOneShowsItsFailureAndResendsItself)
{
    ChatRoomViewController *screen = enter();
    const RoomMessageList &list = screen->room()->list();
    ASSERT_TRUE(send(screen, QStringLiteral("sent first")));
    ASSERT_TRUE(waitUntil([&] { return !sentToTheRoom(*chatServer).isEmpty(); }));
    ASSERT_TRUE(arrived(screen, QStringLiteral("sent first")));
    const QPointer<RoomRowView> first = rowView(screen, lastRowOf(screen, RoomRow::Kind::Text));
    ASSERT_TRUE(first);
    ASSERT_EQ(bubbleText(first), QStringLiteral("sent first"));
    ASSERT_FALSE(view_testing::isShown(first->messFailBtn));
    scrollAwayWithNotices(screen);

    XMPPManager::sharedManager()->disconnect();
    ASSERT_TRUE(waitUntil([] { return !XMPPManager::sharedManager()->isConnectIM(); }));
    ASSERT_TRUE(send(screen, QStringLiteral("failed later")));
    ASSERT_TRUE(arrived(screen, QStringLiteral("failed later")));
    const int failed = lastRowOf(screen, RoomRow::Kind::Text);
    ASSERT_TRUE(list.arrModelData().at(failed).isSendMessFail);
    RoomRowView *later = rowView(screen, failed);
    ASSERT_EQ(later, first.data()) << "the cell keeps its view for a row of the same shape";
    EXPECT_EQ(later->rowSerial(), list.arrModelData().at(failed).serial);
    EXPECT_EQ(bubbleText(later), QStringLiteral("failed later"));
    ASSERT_TRUE(view_testing::isShown(later->messFailBtn));

    // The room reconnects by itself; the button resends the later text.
    ASSERT_TRUE(waitUntil([] { return XMPPManager::sharedManager()->isConnectIM(); }));
    const qsizetype sent = sentToTheRoom(*chatServer).size();
    ASSERT_TRUE(view_testing::tap(later->messFailBtn));
    ASSERT_TRUE(waitUntil([&] { return sentToTheRoom(*chatServer).size() > sent; }));
    EXPECT_EQ(sentToTheRoom(*chatServer).last().value(QStringLiteral("body")).toString(), QStringLiteral("failed later"));
    ASSERT_TRUE(waitUntil([&] { return !list.arrModelData().at(failed).isSendMessFail; }));
    EXPECT_FALSE(view_testing::isShown(rowView(screen, failed)->messFailBtn));
}

// Another member's text and bet card, then later ones of other members in the cells that showed
// them: each view shows the later sender's picture, and its avatar and card act for the later row.
TEST_F(RoomRowReuseTest, AnotherMembersRowsShownInTheViewsOfEarlierOnesActForTheirOwnSenders)
{
    // The open issue is 901234, whose pickers offer the later card's rule.
    QJsonObject issue = totalInfoReply(secondsLeft);
    const QJsonObject kind{{"OddsList", QJsonArray{QJsonObject{{"Id", 12}, {"Name", "大单"}, {"Odds", 4.2}, {"PlayId", 3}}}}};
    issue.insert(QStringLiteral("playtypelist"), QJsonObject{{"flag", 1}, {"result", QJsonArray{kind, kind, kind}}});
    server.on("GET", totalInfo, FakeReply::json(issue));
    UserManager::sharedUser()->setIsRoomOwner(QStringLiteral("1"));
    ChatRoomViewController *screen = enter();
    const QString earlierCard = QStringLiteral("901233@小双@50@2@4.2@21"), laterCard = QStringLiteral("901234@大单@100@1@4.2@12");
    const QVariantMap jia = member(QStringLiteral("路人甲"), QStringLiteral("30003"), QStringLiteral("/face/jia.png"));
    const QVariantMap yi = member(QStringLiteral("路人乙"), QStringLiteral("30004"), QStringLiteral("/face/yi.png"));
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("甲说"), jia));
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("2"), earlierCard, jia));
    ASSERT_TRUE(arrived(screen, earlierCard));
    const QPointer<RoomRowView> text = rowView(screen, lastRowOf(screen, RoomRow::Kind::Text));
    const QPointer<RoomRowView> card = rowView(screen, lastRowOf(screen, RoomRow::Kind::BetCard));
    ASSERT_TRUE(text && card);
    scrollAwayWithNotices(screen);

    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("乙说"), yi));
    ASSERT_TRUE(chatServer->sendRoomMessage(QStringLiteral("12"), QStringLiteral("2"), laterCard, yi));
    ASSERT_TRUE(arrived(screen, laterCard));
    const RoomMessageList &list = screen->room()->list();
    for (const RoomRow::Kind kind : {RoomRow::Kind::Text, RoomRow::Kind::BetCard}) {
        const bool isCard = kind == RoomRow::Kind::BetCard;
        SCOPED_TRACE(isCard ? "bet card" : "text");
        const int row = lastRowOf(screen, kind);
        RoomRowView *later = rowView(screen, row);
        ASSERT_EQ(later, (isCard ? card : text).data()) << "the cell keeps its view for a row of the same shape";
        EXPECT_EQ(later->rowSerial(), list.arrModelData().at(row).serial);
        FaceImageView *face = partsOf<FaceImageView>(later).value(0);
        ASSERT_TRUE(face);
        EXPECT_TRUE(face->imageUrl().toString().endsWith(QStringLiteral("/face/yi.png"))) << qPrintable(face->imageUrl().toString());
        const QStringList labels = labelsOf(later);
        EXPECT_TRUE(labels.contains(QStringLiteral("路人乙"))) << qPrintable(labels.join(' '));
        EXPECT_FALSE(labels.contains(QStringLiteral("路人甲")));
        if (isCard)
            EXPECT_TRUE(labels.contains(QStringLiteral("投注类型：大单"))) << qPrintable(labels.join(' '));
        else
            EXPECT_EQ(bubbleText(later), QStringLiteral("乙说"));

        ASSERT_TRUE(view_testing::tap(face));
        ASSERT_TRUE(waitUntil([] { return CustomAlertView::sharedAlert()->jinYanView() != nullptr; }));
        EXPECT_EQ(CustomAlertView::sharedAlert()->jinYanView()->nickName->text(), QStringLiteral("路人乙"));
        CustomAlertView::sharedAlert()->jinYanCancelBtnClicked();
        ASSERT_TRUE(waitUntil([] { return CustomAlertView::sharedAlert()->jinYanView() == nullptr; }));
    }

    // The later card is of the open issue: following it asks to confirm that card.
    ASSERT_TRUE(view_testing::tap(partsOf<Button>(card).value(0)));
    ASSERT_TRUE(waitUntil([] { return CustomAlertView::sharedAlert()->tishiBottonView() != nullptr; }));
    EXPECT_EQ(CustomAlertView::sharedAlert()->messageMo().messageContent, laterCard);
    EXPECT_EQ(CustomAlertView::sharedAlert()->messageMo().messageFrom, QStringLiteral("路人乙"));
}
