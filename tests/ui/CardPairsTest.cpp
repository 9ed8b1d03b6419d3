/*
 * Shows each of six kinds of card over each kind, closes the two in both orders, and checks that
 * no card, dim view, keyboard observer or block is left behind. kinds() wraps each card in the
 * same show, card and close calls, expectedOver() states what the second request should do, and
 * showAndClose() plays one pair against that rule. Blocks are recorded by position, as "first" or
 * "second", and compared at the end. A separate test steps a manual clock through a notice that
 * arrives while another card is still closing.
 */
#include "platform/core/ManualClock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/views/Keyboard.h"
#include "tests/ui/AlertTesting.h"

#include <QApplication>
#include <QPointer>
#include <algorithm>

namespace {

// How a card asked for while another card is on screen comes up.
enum class Over {
    Refused,   // not at all, and its block is not kept
    Stacked,   // at once, over the one on screen
    Waits,     // once the screen is clear of cards
    SameCard,  // the card on screen stays the only one
};

// Lets the pair test handle the cards alike. `card` returns the view on screen or null, so it also
// serves as the test for whether that card is up.
struct Kind {
    const char *name;
    std::function<void(CustomAlertView::OkBlock)> show;
    std::function<View *()> card;
    std::function<void()> close;
    // Whether closing runs the block the card was shown with.
    bool closeRunsBlock;
};

// The list is built once and never changes, so a kind keeps its address and expectedOver() can
// compare kinds by address. The notice takes no block, so its `show` drops the one it is given.
const QList<Kind> &kinds()
{
    static const QList<Kind> all = {
        {"follow",
         [](CustomAlertView::OkBlock block) {
             CustomAlertView::sharedAlert()->followWithModel({QStringLiteral("老王"), QStringLiteral("24@大@100@5@1.98@12")},
                                                             std::move(block));
         },
         [] { return CustomAlertView::sharedAlert()->cus(); }, [] { CustomAlertView::sharedAlert()->quxiaoAction(); },
         false},
        {"notice", [](CustomAlertView::OkBlock) { CustomAlertView::sharedAlert()->droppedNotice(); },
         [] { return CustomAlertView::sharedAlert()->dro(); }, [] { CustomAlertView::sharedAlert()->iknow(); }, false},
        {"download",
         [](CustomAlertView::OkBlock block) { CustomAlertView::sharedAlert()->urlDownViewclickOkBlock(std::move(block)); },
         [] { return CustomAlertView::sharedAlert()->urlDown(); },
         [] { CustomAlertView::sharedAlert()->downgengxin(); }, true},
        {"update",
         [](CustomAlertView::OkBlock block) { CustomAlertView::sharedAlert()->updateversionsclickOkBlock(std::move(block)); },
         [] { return CustomAlertView::sharedAlert()->update(); }, [] { CustomAlertView::sharedAlert()->gengxin(); }, true},
        {"nickname",
         [](CustomAlertView::OkBlock block) { CustomAlertView::sharedAlert()->gegnxinNicknameWith({}, std::move(block)); },
         [] { return CustomAlertView::sharedAlert()->nickView(); }, [] { CustomAlertView::sharedAlert()->quxiaoNick(); },
         false},
        {"mute",
         [](CustomAlertView::OkBlock block) {
             // This card's block takes three strings, so a small adapter passes on just the action
             // to the one-string block the tests use.
             CustomAlertView::sharedAlert()->jinYanView(
                 QString(), QStringLiteral("小明"), QStringLiteral("xiaoming"),
                 [block](const QString &, const QString &, const QString &action) { block(action); });
         },
         [] { return CustomAlertView::sharedAlert()->jinYanView(); },
         [] { CustomAlertView::sharedAlert()->jinYanCancelBtnClicked(); }, false},
    };
    return all;
}

// Download and update are the two kinds whose closing runs the block, so that flag doubles as the
// test. A new kind with the flag set would also be expected to wait.
bool isUpdatePrompt(const Kind &kind) { return kind.closeRunsBlock; }

// The order of the checks matters: a notice over a notice is SameCard, not Stacked, and download
// over download does not wait. Otherwise follow then notice is Stacked, notice then download
// Waits, and download then follow is Refused.
Over expectedOver(const Kind &first, const Kind &second)
{
    if (&first == &second)
        return Over::SameCard;
    // Wrapped in QByteArray to compare the text; two bare char pointers would compare addresses.
    if (QByteArray(second.name) == "notice")
        return Over::Stacked;
    if (isUpdatePrompt(second))
        return Over::Waits;
    return Over::Refused;
}

// Adds the observers for both keyboard notifications, so zero means that every card which listened
// has stopped listening.
int keyboardObservers()
{
    const NotificationCenter &center = NotificationCenter::defaultCenter();
    return center.observerCount(Keyboard::willShowNotification) + center.observerCount(Keyboard::willHideNotification);
}

}  // namespace

// The forced sign-out of the notice is left at clearing the member.
class CardPairsTest : public AlertTest {
protected:
    void TearDown() override
    {
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        // One pass may not be enough, because closing a card can bring up a waiting one. Closing
        // "update" may raise "download", which comes earlier in the list and is then caught by the
        // next pass.
        for (int i = 0; i < 3; ++i)
            for (const Kind &kind : kinds())
                if (kind.card())
                    kind.close();
        AlertTest::TearDown();
    }

    // Shows `first`, then `second` over it, and closes the two in the order given.
    void showAndClose(const Kind &first, const Kind &second, bool firstClosesFirst)
    {
        QStringList blocks;
        first.show([&](const QString &) { blocks << QStringLiteral("first"); });
        // A QPointer turns null when the view is deleted, so the later checks never read a dead
        // card.
        QPointer<View> firstCard = first.card();
        ASSERT_TRUE(firstCard);
        second.show([&](const QString &) { blocks << QStringLiteral("second"); });
        const Over over = expectedOver(first, second);
        // For the same kind, second.card() would return the first card again, so null stands for
        // "no second card".
        QPointer<View> secondCard = over == Over::SameCard ? nullptr : second.card();
        QPointer<View> dim = alert()->tishiBottonView();
        ASSERT_TRUE(dim);

        EXPECT_TRUE(view_testing::isShown(firstCard));
        EXPECT_EQ(first.card(), firstCard.data()) << "the first card stays in its place";
        EXPECT_EQ(bool(secondCard), over == Over::Stacked);
        if (secondCard) {
            const QList<View *> onWindow = Window::key()->subviews();
            // The dim view must sit directly beneath the second card, which puts it above the
            // first: first card, dim view, second card.
            EXPECT_EQ(onWindow.indexOf(dim), onWindow.indexOf(secondCard) - 1) << "only the top card takes touches";
        }

        const Kind &closedFirst = firstClosesFirst ? first : second;
        const Kind &closedLast = firstClosesFirst ? second : first;
        // When the second card was refused or is still waiting, closing it first acts on a card
        // that is not up and must do no harm.
        closedFirst.close();
        ASSERT_TRUE(testing_support::waitForQueuedWork());
        // Two cards may still be up only if closing failed. The same kind is left out because both
        // calls would then return one and the same card.
        if (first.card() && second.card() && over != Over::SameCard) {
            ADD_FAILURE() << "neither closed";
        } else if (const View *left = first.card() ? first.card() : second.card()) {
            EXPECT_TRUE(view_testing::isShown(left)) << "the card left is on screen";
            ASSERT_TRUE(alert()->tishiBottonView()) << "the card left keeps its dim view";
            EXPECT_TRUE(view_testing::isShown(alert()->tishiBottonView()));
            EXPECT_NEAR(alert()->tishiBottonView()->backgroundColor().alphaF(), 0.7, 0.001);
        }
        if (over == Over::Waits && firstClosesFirst)
            EXPECT_TRUE(second.card()) << "the waiting card comes up once the first has gone";
        closedLast.close();
        ASSERT_TRUE(testing_support::waitForQueuedWork());
        // A card that waited behind the first closes now.
        if (second.card())
            second.close();
        ASSERT_TRUE(testing_support::waitForQueuedWork());

        for (const Kind &kind : kinds())
            EXPECT_EQ(kind.card(), nullptr) << kind.name << " left on screen";
        EXPECT_EQ(alert()->tishiBottonView(), nullptr);
        // Passes if the dim view was deleted, which nulls the QPointer, or if it lives on but is
        // detached from the window.
        EXPECT_TRUE(!dim || !dim->superview()) << "the dim view left on the window";
        EXPECT_EQ(keyboardObservers(), 0);
        QStringList expectedBlocks;
        // Download then update expects both blocks, and follow then download just "second". For
        // download over itself the later block replaces the earlier one, so again just "second" is
        // expected.
        if (first.closeRunsBlock && over != Over::SameCard)
            expectedBlocks << QStringLiteral("first");
        if (second.closeRunsBlock && over != Over::Refused)
            expectedBlocks << QStringLiteral("second");
        // The order of the runs depends on which card closed first, so the list is sorted to match
        // the expected order.
        std::sort(blocks.begin(), blocks.end());
        EXPECT_EQ(blocks, expectedBlocks);

        const int taps = screenTaps;
        ASSERT_TRUE(view_testing::tap(screenButton));
        EXPECT_EQ(screenTaps, taps + 1) << "nothing is left over the screen";
    }
};

// Each card shown over each other card and the two closed in both orders:
// neither is lost, the one left keeps its dim view, and nothing stays behind.
TEST_F(CardPairsTest, EveryPairOfCardsClosesInEitherOrderLeavingNothingBehind)
{
    for (const Kind &first : kinds())
        for (const Kind &second : kinds())
            for (bool firstClosesFirst : {true, false}) {
                SCOPED_TRACE(std::string(first.name) + " then " + second.name +
                             (firstClosesFirst ? ", first closes first" : ", second closes first"));
                // A failed ASSERT in here returns from showAndClose() alone, so the remaining
                // pairs still run.
                showAndClose(first, second, firstClosesFirst);
                // What a failed pair left behind does not spill into the next.
                TearDown();
                // The test framework calls TearDown once more after the body, so each manual
                // TearDown is matched by a new SetUp.
                SetUp();
            }
}

TEST_F(CardPairsTest, ANoticeArrivingWhileACardClosesKeepsTheDimViewUntilItGoes)
{
    ManualClock clock;
    // With instant animations off, opening and closing take time on the manual clock, which makes
    // the overlap below possible.
    Animation::setInstant(false);
    alert()->gegnxinNicknameWith({}, {});
    clock.advance(350);
    alert()->quxiaoNick();
    // The notice is asked for before any time passes on the closing card. The end of that close
    // must not take away the dim view the notice now needs.
    alert()->droppedNotice();
    clock.advance(300);
    ASSERT_FALSE(alert()->nickView());
    clock.advance(350);
    ASSERT_TRUE(alert()->dro());
    ASSERT_TRUE(alert()->tishiBottonView());
    EXPECT_NEAR(alert()->tishiBottonView()->backgroundColor().alphaF(), 0.7, 0.001);

    alert()->iknow();
    clock.advance(300);
    ASSERT_FALSE(alert()->dro());
    EXPECT_FALSE(alert()->tishiBottonView());
    ASSERT_TRUE(view_testing::tap(screenButton));
    EXPECT_EQ(screenTaps, 1);
}
