/*
 * Drives the shared alert through the follow-bet card and the recharge alert with its tappable
 * link, then checks what is on screen and which blocks ran. A block made by recorder(tag) leaves
 * the tag, a colon and the text it was given in `ran`. Taps that get through to the screen
 * underneath are counted in screenTaps, so a successful tap there shows that nothing covers it.
 * The alert is shared between tests, so the fixture cancels a leftover card and drops its hook
 * after each one.
 */
#include "Common/AppHooks.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "tests/ui/AlertTesting.h"
#include "ui/CTTextDisplayView.h"
#include "ui/Custom.h"

using view_testing::findButton;
using view_testing::findLabel;
using view_testing::findViews;
using view_testing::tap;

namespace {

// The body is split at '@': "24" becomes "24 期" on the card, "大" is shown as it stands and "100"
// becomes "100 元宝". The tests check no field after these three.
const BetCardMessage kBigBet{QStringLiteral("老王"), QStringLiteral("24@大@100@5@1.98@12")};
const BetCardMessage kSmallBet{QStringLiteral("小李"), QStringLiteral("25@小@50@6@1.98@13")};

QString normalPicture(Button *button) { return Images::nameOf(button->backgroundImage(Button::State::Normal)); }

// Takes the last match when several are found, and gives null when there is none, which the tests
// use to show that no rich text is up.
CTTextDisplayView *shownRichText()
{
    const QList<View *> found = findViews([](View *v) { return qobject_cast<CTTextDisplayView *>(v) != nullptr; });
    return found.isEmpty() ? nullptr : qobject_cast<CTTextDisplayView *>(found.last());
}

// The window point on the first rectangle of the rich text's key of `kind`.
QPointF onKey(CTTextDisplayView *view, QChar kind)
{
    // Rendering comes before the key dictionary is read, so the rectangles belong to a drawn
    // layout.
    view->grab();
    for (auto entry = view->keyAttributeDict().cbegin(); entry != view->keyAttributeDict().cend(); ++entry) {
        // A key starts with its marker, so '$' finds "${请前往充值}" and '@' finds "@{x}". The first
        // match in the dictionary's order wins.
        if (entry.key().startsWith(kind))
            return view->convertPoint(entry.value().first().center(), nullptr);
    }
    // Without such a key the result is the default point (0, 0), not an error.
    return {};
}

}  // namespace

// The recharge hub is asked for through the hook, and recorded.
class BetPopupsTest : public AlertTest {
protected:
    void SetUp() override
    {
        AlertTest::SetUp();
        // The hook captures this fixture, so it must not outlive it; TearDown takes it out again.
        AppHooks::installed().openRechargeHub = [this](int enterType) { hubsOpened.append(enterType); };
    }
    void TearDown() override
    {
        // Cancelling comes first, while the hook and the base fixture are still in place.
        alert()->quxiaoAction();
        AppHooks::installed() = {};
        AlertTest::TearDown();
    }

    QList<int> hubsOpened;
};

// Confirm runs the block but leaves the card up, and gentouDismiss takes it down, so the two
// stages are checked apart.
TEST_F(BetPopupsTest, TheFollowCardShowsTheBetCardsFieldsAndConfirmSendsOnce)
{
    alert()->followWithModel(kBigBet, recorder("follow"));
    Custom *card = alert()->cus();
    ASSERT_NE(card, nullptr);
    // Centred across the screen: a width of 380 would put the left edge at (380 - 280) / 2 = 50.
    EXPECT_EQ(card->frame(), QRectF((Screen::width() - 280) / 2, 150, 280, 280));
    EXPECT_NEAR(alert()->tishiBottonView()->backgroundColor().alphaF(), 0.7, 0.001);
    EXPECT_EQ(card->username->text(), QStringLiteral("老王"));
    EXPECT_EQ(card->qishu->text(), QStringLiteral("24 期"));
    EXPECT_EQ(card->leibie->text(), QStringLiteral("大"));
    EXPECT_EQ(card->jine->text(), QStringLiteral("100 元宝"));
    EXPECT_EQ(alert()->messageMo().messageContent, kBigBet.messageContent);
    view_testing::saveShot(QStringLiteral("follow_card"));

    ASSERT_TRUE(tap(card->quedingButton));
    tap(card->quedingButton);
    // Calling the action directly skips the button, so the once-only rule has to hold in the alert
    // itself and not just in a disabled button.
    alert()->quedingAction();
    EXPECT_EQ(ran, QStringList{QStringLiteral("follow:确定")}) << "one order, however often confirm is pressed";
    EXPECT_EQ(normalPicture(card->quedingButton), QStringLiteral("img_tc_queding_duan_hui"));
    EXPECT_EQ(alert()->cus(), card) << "the card waits for the order";
    EXPECT_EQ(screenTaps, 0);

    alert()->gentouDismiss();
    EXPECT_EQ(normalPicture(card->quedingButton), QStringLiteral("img_tc_queding_duan"));
    EXPECT_TRUE(card->quedingButton->isUserInteractionEnabled());
    EXPECT_EQ(alert()->cus(), nullptr);
    EXPECT_EQ(alert()->tishiBottonView(), nullptr);
    // Dismissing with no card up must be harmless and must not run the old block again.
    alert()->gentouDismiss();
    EXPECT_EQ(ran.size(), 1);

    // Cancel closes without the block.
    alert()->followWithModel(kSmallBet, recorder("cancelled"));
    ASSERT_TRUE(tap(alert()->cus()->quxiaoButton));
    EXPECT_EQ(alert()->cus(), nullptr);
    EXPECT_EQ(ran.size(), 1);
    ASSERT_TRUE(tap(screenButton));
    EXPECT_EQ(screenTaps, 1) << "nothing is left over the screen";
}

TEST_F(BetPopupsTest, AFollowCardThatCannotShowNowShowsNothingAndKeepsNoBlock)
{
    // Bodies without the three fields the card shows.
    for (const QString &body : {QString(), QStringLiteral("24"), QStringLiteral("24@大")}) {
        // "24@大" splits into two fields, one short of what the card needs, so neither the card nor
        // its dim view may appear.
        alert()->followWithModel({QStringLiteral("老王"), body}, recorder("short"));
        EXPECT_EQ(alert()->cus(), nullptr) << body.toStdString();
        EXPECT_EQ(alert()->tishiBottonView(), nullptr);
    }

    // A card on screen keeps its own fields and its own block.
    alert()->followWithModel(kBigBet, recorder("shown"));
    alert()->followWithModel(kSmallBet, recorder("second"));
    ASSERT_NE(alert()->cus(), nullptr);
    EXPECT_EQ(alert()->cus()->qishu->text(), QStringLiteral("24 期"));
    EXPECT_EQ(alert()->messageMo().messageFrom, QStringLiteral("老王"));
    EXPECT_EQ(findViews([](View *v) { return v->inherits("Custom"); }).size(), 1);
    ASSERT_TRUE(tap(alert()->cus()->quedingButton));
    EXPECT_EQ(ran, QStringList{QStringLiteral("shown:确定")}) << "never the block of a card nobody confirmed";
    alert()->gentouDismiss();

    // Nor does it take over another kind of card.
    alert()->urlDownViewclickOkBlock(recorder("update"));
    alert()->followWithModel(kBigBet, recorder("behind"));
    EXPECT_EQ(alert()->cus(), nullptr);
    alert()->downgengxin();
    // With no follow card up, confirm has nothing to run. If the refused request had left its
    // block behind, "behind" would turn up in `ran` here.
    alert()->quedingAction();
    EXPECT_EQ(ran, (QStringList{QStringLiteral("shown:确定"), QStringLiteral("update:更新")}));
}

TEST_F(BetPopupsTest, TheRechargeLinkClosesTheAlertWithoutItsBlockAndAsksForTheHub)
{
    CustomAlertView *shared = alert();
    // Set before the alert is shown, because the button it gets depends on this value; "2" is
    // expected to give 重新连接.
    shared->butType = QStringLiteral("2");
    shared->yuebuzuViewWithTitle(QStringLiteral("提示"), QStringLiteral("余额不足,${请前往充值}@{x}"), recorder("recharge"));
    ASSERT_NE(alert()->tishiImag(), nullptr);
    EXPECT_EQ(alert()->tishiImag()->frame().height(), 150) << "one line";
    EXPECT_EQ(findLabel(QStringLiteral("余额不足,${请前往充值}@{x}")), nullptr) << "the raw text stays hidden";
    EXPECT_NE(findButton(QStringLiteral("重新连接")), nullptr) << "the reconnect button";
    CTTextDisplayView *text = shownRichText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->frame().top(), 50);
    EXPECT_EQ(text->frame().width(), 240);
    view_testing::saveShot(QStringLiteral("recharge_alert"));

    view_testing::tapAt(onKey(text, u'@'));
    EXPECT_NE(alert()->blackView(), nullptr) << "other keys do nothing";

    // Set again just before the tap, so the next check measures the link alone, whatever showing
    // the alert did to the value.
    shared->butType = QStringLiteral("2");
    view_testing::tapAt(onKey(text, u'$'));
    EXPECT_EQ(shared->butType, QStringLiteral("2")) << "the link leaves the button kind";
    EXPECT_EQ(alert()->blackView(), nullptr);
    EXPECT_EQ(alert()->tishiImag(), nullptr);
    // A closed alert is parked with its top at the screen's lower edge, out of sight.
    EXPECT_EQ(alert()->frame().top(), Screen::height());
    EXPECT_EQ(hubsOpened, QList<int>{1});
    EXPECT_TRUE(ran.isEmpty()) << "the alert's block is not run";
    ASSERT_TRUE(tap(screenButton));
    EXPECT_EQ(screenTaps, 1);
}

TEST_F(BetPopupsTest, ARechargeAlertAskedForWhileAnAlertShowsWaitsWithItsOwnBlock)
{
    alert()->alertViewWithTitle(QStringLiteral("提示"), QStringLiteral("已封盘，停止下注"), recorder("sealed"));
    alert()->yuebuzuViewWithTitle(QStringLiteral("提示"), QStringLiteral("余额不足,${请前往充值}"), recorder("recharge"));
    EXPECT_EQ(findViews([](View *v) { return v == alert()->blackView(); }).size(), 1);
    EXPECT_EQ(shownRichText(), nullptr);

    // Closing the first alert runs its block and brings up the waiting one before the call
    // returns, so the rich text can be looked for at once.
    alert()->DetermineTishi();
    EXPECT_EQ(ran, QStringList{QStringLiteral("sealed:一点击")});
    ASSERT_NE(shownRichText(), nullptr);
    alert()->DetermineTishi();
    EXPECT_EQ(ran, (QStringList{QStringLiteral("sealed:一点击"), QStringLiteral("recharge:一点击")}));
    EXPECT_EQ(alert()->blackView(), nullptr);
    EXPECT_TRUE(hubsOpened.isEmpty());

    // A long message keeps every line of its text.
    const QString longText = QStringLiteral("您的余额不足以完成本次投注，请先充值后再继续投注，谢谢您的支持,${请前往充值}");
    alert()->yuebuzuViewWithTitle(QStringLiteral("提示"), longText, nullptr);
    CTTextDisplayView *text = shownRichText();
    ASSERT_NE(text, nullptr);
    // The text is measured at the alert's text width of 240 with a height limit too large to
    // matter, so a shorter view would cut lines off.
    EXPECT_GE(text->frame().height(),
              CTTextDisplayView::getRowHeightWithText(longText, QSizeF(240, 1e9), text->styleModel()));
    // A fixed lower bound as well, so the check above cannot pass merely because both heights are
    // tiny.
    EXPECT_GT(text->frame().height(), 25);
}
