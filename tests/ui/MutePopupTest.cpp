/*
 * Works the mute pop-up through its buttons and checks what its block is handed, and when. open()
 * shows the pop-up with the block from recordAnswers(), which adds one Answer per call and notes
 * whether the pop-up was still on screen. Ban answers at once and leaves the pop-up open, mute
 * answers after it has closed, and cancel or dismiss close it without an answer. While a card is
 * up, open() returns null and its block is dropped.
 */
#include "platform/core/NotificationCenter.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Keyboard.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/TextView.h"
#include "tests/ui/AlertTesting.h"

#include <QTest>

namespace {

struct Answer {
    QString timeNum;
    QString reason;
    QString action;
    bool onScreen;  // whether the pop-up was still up when the block ran
};

// The mute pop-up opened from the shared alert, its answers recorded.
class MutePopupTest : public AlertTest {
protected:
    void TearDown() override
    {
        // Editing of the reason has to end before the pop-up is closed, so that no focus carries
        // over into the next test.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        alert()->jinYanCancelBtnClicked();
        AlertTest::TearDown();
    }

    CustomAlertView::JinYanBlock recordAnswers()
    {
        // The block keeps a bare pointer to the fixture and so must not run after the test.
        // Cancelling in TearDown closes the pop-up without calling it.
        return [this](const QString &timeNum, const QString &reason, const QString &action) {
            const JinYanView *shown = alert()->jinYanView();
            // Gone means either that the alert no longer holds the view or that its top edge has
            // reached the bottom of the screen, so the note is right whichever of the two comes
            // first.
            answers.push_back({timeNum, reason, action, shown && shown->frame().top() < Screen::height()});
        };
    }
    JinYanView *open()
    {
        alert()->jinYanView(QString(), QStringLiteral("小明"), QStringLiteral("xiaoming"), recordAnswers());
        return alert()->jinYanView();
    }

    std::vector<Answer> answers;
};

}  // namespace

TEST_F(MutePopupTest, ShowsTheMemberWithTheFirstDurationChosenInTheMiddleOfTheScreen)
{
    JinYanView *view = open();
    ASSERT_NE(view, nullptr);
    // The height left over by the 440 points is split evenly above and below. Across, 50 + 275 +
    // 50 fills a width of 375.
    EXPECT_EQ(view->frame(), QRectF(50, (Screen::height() - 440) / 2, 275, 440));
    // On the window, directly over the cards' dim view.
    ASSERT_NE(alert()->tishiBottonView(), nullptr);
    const QList<View *> onWindow = Window::key()->subviews();
    EXPECT_EQ(onWindow.indexOf(view), onWindow.indexOf(alert()->tishiBottonView()) + 1);
    EXPECT_EQ(view->nickName->text(), QStringLiteral("小明"));
    EXPECT_EQ(view->userLab->text(), QStringLiteral("用户:xiaoming"));
    EXPECT_EQ(Images::nameOf(view->faceImg->image()), QStringLiteral("img_touxiang_moren"));
    // The choice is the index of the duration button written as text, so "0" stands for the first
    // one, 一小时, before anything is tapped.
    EXPECT_EQ(view->timeNum, QStringLiteral("0"));
    QStringList durations;
    for (Button *button : view->btnArry)
        durations << button->title();
    EXPECT_EQ(durations, (QStringList{"一小时", "一天", "一个月", "永久"}));
    for (const char *text : {"禁言", "禁言时间", "禁言理由"})
        EXPECT_NE(view_testing::findLabel(QString::fromUtf8(text)), nullptr) << text;
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("mute_popup")).isEmpty());
}

TEST_F(MutePopupTest, BanAnswersAtOnceAndStaysUpThenMuteAnswersOnceItHasGone)
{
    JinYanView *view = open();
    // Index 3 is the fourth button, 永久, hence the "3" in timeNum.
    ASSERT_TRUE(view_testing::tap(view->btnArry[3]));
    EXPECT_EQ(view->timeNum, QStringLiteral("3"));
    ASSERT_TRUE(view_testing::typeInto(view->liYouTextView, QStringLiteral("spam")));

    ASSERT_TRUE(view_testing::tap(view->blockedBtn));
    ASSERT_EQ(answers.size(), 1u);
    // Action and duration both read "3" here but are separate values: the action is the ban
    // button's own code, the duration the index tapped above. The mute button below sends "1" with
    // the same duration.
    EXPECT_EQ(answers[0].action, QStringLiteral("3"));
    EXPECT_EQ(answers[0].timeNum, QStringLiteral("3"));
    EXPECT_EQ(answers[0].reason, QStringLiteral("spam"));
    EXPECT_TRUE(answers[0].onScreen);
    EXPECT_EQ(alert()->jinYanView(), view);  // still up, choice kept

    ASSERT_TRUE(view_testing::tap(view->okBtn));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].action, QStringLiteral("1"));
    EXPECT_EQ(answers[1].timeNum, QStringLiteral("3"));
    EXPECT_EQ(answers[1].reason, QStringLiteral("spam"));
    EXPECT_FALSE(answers[1].onScreen);
    EXPECT_EQ(alert()->jinYanView(), nullptr);
    EXPECT_EQ(alert()->tishiBottonView(), nullptr);
    // A closed pop-up must have given up its keyboard observer, or one more would be left behind
    // by each showing.
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount(Keyboard::willShowNotification), 0);
}

TEST_F(MutePopupTest, MuteWithoutChoicesPassesTheFirstDurationAndAnEmptyReasonOnce)
{
    open();
    // With instant animations the first press would finish the close before the second came. Real
    // ones keep the close under way, so the second press lands in the middle of it, and the answer
    // is still outstanding right after both.
    Animation::setInstant(false);
    alert()->okBtnClicked();
    alert()->okBtnClicked();  // pressed again while it closes
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(testing_support::waitUntil([&] { return !answers.empty(); }));
    // Every close has ended once the stage is clear.
    ASSERT_TRUE(testing_support::waitUntil([] { return alert()->tishiBottonView() == nullptr; }));
    // Counted only now that the close is over, so a second answer caused by the second press would
    // have been recorded too.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].timeNum, QStringLiteral("0"));
    EXPECT_EQ(answers[0].reason, QString());
    EXPECT_EQ(answers[0].action, QStringLiteral("1"));
}

TEST_F(MutePopupTest, CancelAndDismissCloseWithoutAnAnswer)
{
    // Both ways out go through the same checks. The second pass also shows that the first one left
    // the alert ready to open the pop-up again.
    for (void (CustomAlertView::*close)() : {&CustomAlertView::jinYanCancelBtnClicked, &CustomAlertView::fengJinViewDismiss}) {
        ASSERT_NE(open(), nullptr);
        (alert()->*close)();
        EXPECT_EQ(alert()->jinYanView(), nullptr);
        EXPECT_EQ(alert()->tishiBottonView(), nullptr);
    }
    EXPECT_TRUE(answers.empty());
}

TEST_F(MutePopupTest, NothingShowsWhileACardIsUpAndItsBlockIsNotKept)
{
    alert()->urlDownViewclickOkBlock({});
    ASSERT_NE(alert()->tishiBottonView(), nullptr);
    EXPECT_EQ(open(), nullptr);
    // No pop-up is up, so this must call nothing. Had the refused block been kept, it would run
    // here and leave an entry in answers.
    alert()->blockedBtnClicked();
    alert()->downgengxin();
    ASSERT_EQ(alert()->tishiBottonView(), nullptr);

    // A local can be captured by reference because the ban below calls the block at once, and the
    // cancel in TearDown closes the pop-up without calling it again.
    bool laterAnswered = false;
    alert()->jinYanView(QString(), QStringLiteral("小红"), QStringLiteral("xh"),
                        [&](const QString &, const QString &, const QString &) { laterAnswered = true; });
    alert()->blockedBtnClicked();
    EXPECT_TRUE(laterAnswered);
    EXPECT_TRUE(answers.empty());
}

TEST_F(MutePopupTest, TheReturnKeyEndsTheReasonWithoutANewLine)
{
    JinYanView *view = open();
    ASSERT_TRUE(view_testing::typeInto(view->liYouTextView, QStringLiteral("ads")));
    // The key goes to the editor widget inside the text view, as that is the one that takes the
    // typing.
    QTest::keyClick(view->liYouTextView->editor(), Qt::Key_Return);
    EXPECT_EQ(view->liYouTextView->text(), QStringLiteral("ads"));
    EXPECT_FALSE(view->liYouTextView->isFirstResponder());
}
