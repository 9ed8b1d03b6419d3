/*
 * Drives the shared alert through its request forms (plain, attributed, OK/cancel, notice and
 * balance) and checks what the user would see and touch. A request made while another alert shows
 * is queued, so the cases close alerts one at a time, by a tap or by calling DetermineTishi or
 * cancelBtnClick, and look for the next text. Blocks made by recorder add "name:argument" to ran,
 * which makes both the order and the number of runs checkable. The checks after a tap come without
 * any wait, except in the case that turns instant animation off and moves time by hand.
 */
#include "platform/core/ManualClock.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/ScrollView.h"
#include "tests/ui/AlertTesting.h"
#include "ui/CTTextDisplayView.h"

#include <QAccessibleInterface>

using view_testing::findButton;
using view_testing::findLabel;
using view_testing::tap;

namespace {

// Title of the OK button that closes an alert with no special button kind; the cases look the
// button up by this text.
const QString kOk = QStringLiteral("确定");

}  // namespace

TEST_F(AlertTest, PlainAlertShowsItsTextsAndRunsItsBlockOnceAfterClosing)
{
    alert()->alertViewWithTitle(QStringLiteral("提示"), QStringLiteral("余额不足"), recorder("a"));

    ASSERT_NE(findLabel(QStringLiteral("提示")), nullptr);
    ASSERT_NE(findLabel(QStringLiteral("余额不足")), nullptr);
    EXPECT_EQ(alert()->frame(), Screen::bounds());
    EXPECT_NEAR(alert()->blackView()->backgroundColor().alphaF(), 0.7, 0.001);
    const QRectF panel = alert()->tishiImag()->frame();
    EXPECT_EQ(panel.width(), 280);
    EXPECT_EQ(panel.center(), Screen::bounds().center());

    ASSERT_TRUE(tap(findButton(kOk)));
    // Comparing with a one-entry list checks three things at once: the block ran, it ran once, and
    // it was passed this argument.
    EXPECT_EQ(ran, QStringList{QStringLiteral("a:一点击")});
    EXPECT_EQ(alert()->blackView(), nullptr);
    EXPECT_EQ(findLabel(QStringLiteral("余额不足")), nullptr);
    // A closed alert is parked with its top at the screen's lower edge, so it covers nothing.
    EXPECT_EQ(alert()->frame().top(), Screen::height());
}

TEST_F(AlertTest, PanelHeightGrowsTwentyPointsPerLine)
{
    // The expected height is 130 plus 20 for each line of text: no text gives 130, and three lines
    // give 130 + 3 * 20 = 190.
    const struct {
        QString text;
        qreal height;
    } cases[] = {
        {QString(), 130},
        {QStringLiteral("一行"), 150},
        {QStringLiteral("第一行\n第二行"), 170},
        {QStringLiteral("一\n二\n三"), 190},
    };
    for (const auto &c : cases) {
        alert()->alertViewWithTitle(QStringLiteral("提示"), c.text, nullptr);
        EXPECT_EQ(alert()->tishiImag()->frame().height(), c.height) << c.text.toStdString();
        // Closes this case's alert; otherwise the next one would only be queued and the panel
        // would keep the old height.
        alert()->DetermineTishi();
    }
}

// Every form asked for while an alert shows waits for it, keeps its own
// texts and runs its own block; the one on screen keeps its block too.
TEST_F(AlertTest, AlertsAskedForWhileOneShowsComeUpInTurnWithTheirOwnBlocks)
{
    alert()->alertViewWithTitle(QStringLiteral("提示"), QStringLiteral("您的账号已被封禁"), recorder("banned"));
    alert()->alertViewWithTitle(QStringLiteral("提示"), AttributedString(QStringLiteral("彩色")), recorder("attributed"));
    // With false this form shows one long OK button; with true it shows a cancel and an OK button
    // side by side.
    alert()->alertViewWithTitle(QStringLiteral("提示"), QStringLiteral("确认吗"), false, recorder("okcancel"));
    alert()->alertnoticeViewWithTitle(QStringLiteral("公告"), QStringLiteral("标题"), QStringLiteral("内容"),
                                      QStringLiteral("2024-01-01 "), recorder("notice"));
    alert()->alertViewWithTitle(QStringLiteral("提示"), QStringLiteral("第二条"), recorder("plain"));

    EXPECT_NE(findLabel(QStringLiteral("您的账号已被封禁")), nullptr);
    EXPECT_EQ(findLabel(QStringLiteral("彩色")), nullptr);
    EXPECT_EQ(view_testing::findViews([](View *v) { return qobject_cast<ImageView *>(v) == alert()->tishiImag(); }).size(), 1);

    const QStringList shownTexts = {QStringLiteral("您的账号已被封禁"), QStringLiteral("彩色"), QStringLiteral("确认吗"),
                                    QStringLiteral("内容"), QStringLiteral("第二条")};
    // Each text must be on screen before its alert is closed, and closing it brings up the next.
    // The list is therefore in the order of the requests, and the notice is recognised by its
    // content, not its subtitle.
    for (const QString &text : shownTexts) {
        ASSERT_NE(findLabel(text), nullptr) << text.toStdString();
        alert()->DetermineTishi();
    }
    EXPECT_EQ(ran, (QStringList{"banned:一点击", "attributed:一点击", "okcancel:一点击", "notice:一点击", "plain:一点击"}));
    EXPECT_EQ(alert()->blackView(), nullptr);
}

TEST_F(AlertTest, AnAlertShownFromAnOkBlockComesAfterThoseAlreadyWaiting)
{
    // This block records nothing itself. It asks for the third alert while the second is already
    // queued, so the third must go behind it, and ran ends up with only "2" and "3".
    alert()->alertViewWithTitle(QStringLiteral("提示"), QStringLiteral("一"), [this](const QString &) {
        alert()->alertViewWithTitle(QStringLiteral("提示"), QStringLiteral("三"), recorder("3"));
    });
    alert()->alertViewWithTitle(QStringLiteral("提示"), QStringLiteral("二"), recorder("2"));

    alert()->DetermineTishi();
    EXPECT_NE(findLabel(QStringLiteral("二")), nullptr);
    alert()->DetermineTishi();
    EXPECT_NE(findLabel(QStringLiteral("三")), nullptr);
    alert()->DetermineTishi();
    EXPECT_EQ(ran, (QStringList{"2:一点击", "3:一点击"}));
}

TEST_F(AlertTest, OkAndCancelButtonsAndWhatCancelRuns)
{
    alert()->alertViewWithTitle(QStringLiteral("提示"), QStringLiteral("你确定要封禁“甲”用户么?"), true, recorder("ban"));
    // Queued behind the first so that the case can tell whether cancel, which runs no block, still
    // moves on to the next alert.
    alert()->alertViewWithTitle(QStringLiteral("提示"), QStringLiteral("下一条"), recorder("next"));

    Button *cancel = findButton(QStringLiteral("取消"));
    Button *ok = findButton(QStringLiteral("确定"));
    ASSERT_NE(cancel, nullptr);
    ASSERT_NE(ok, nullptr);
    // A picture may be set as the button's image or as its background. Joining the two names finds
    // it in either place, as the unused one adds an empty name.
    EXPECT_TRUE(view_testing::findViews([](View *view) {
                    auto *button = qobject_cast<Button *>(view);
                    return button && Images::nameOf(button->currentImage()) + Images::nameOf(button->backgroundImage(Button::State::Normal)) ==
                                         QLatin1String("img_nicheng_qd_chang");
                }).isEmpty())
        << "no long OK button";
    const qreal bottom = alert()->tishiImag()->frame().height();
    // Both buttons are 60 high and start 70 above the panel's bottom, which leaves 10 below them.
    // Across the 280 points they cover 30 to 130 and 150 to 250, with a gap of 20 between them and
    // 30 at each side.
    EXPECT_EQ(cancel->frame(), QRectF(30, bottom - 70, 100, 60));
    EXPECT_EQ(ok->frame(), QRectF(150, bottom - 70, 100, 60));
    EXPECT_EQ(Images::nameOf(cancel->backgroundImage(Button::State::Highlighted)), "img_tc_quxiao_duan_an");

    ASSERT_TRUE(tap(cancel));
    // Cancel drops the block of its own alert only; the alert waiting behind it comes up and its
    // OK still runs its block.
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_NE(findLabel(QStringLiteral("下一条")), nullptr);
    ASSERT_TRUE(tap(findButton(kOk)));
    EXPECT_EQ(ran, QStringList{"next:一点击"});
}

TEST_F(AlertTest, ButtonKindPicksTheLongButtonPicturesOfItsFormOnly)
{
    enum Form { Plain, Attributed, OkCancel };
    // Kind "2" changes the pictures of the plain form alone, kind "1" those of the plain and
    // attributed forms, and the OK/cancel form keeps the default pictures even for "1". Kind "3"
    // and an empty kind both give the default.
    const struct {
        Form form;
        QString kind;
        QString normal;
        QString highlighted;
    } cases[] = {
        {Plain, "1", "img_cz_bd_chang", "img_cz_bd_chang_an"},
        {Plain, "2", "img_cz_anniu_chang_chongxinlianjie", "img_cz_anniu_chang_chongxinlianjie_an"},
        {Plain, "3", "img_nicheng_qd_chang", "img_nicheng_qd_an_chang"},
        {Plain, "", "img_nicheng_qd_chang", "img_nicheng_qd_an_chang"},
        {Attributed, "1", "img_cz_bd_chang", "img_cz_bd_chang_an"},
        {Attributed, "2", "img_nicheng_qd_chang", "img_nicheng_qd_an_chang"},
        {OkCancel, "1", "img_nicheng_qd_chang", "img_nicheng_qd_an_chang"},
    };
    for (const auto &c : cases) {
        CustomAlertView *view = CustomAlertView::sharedAlert();
        // The kind has to be set before the request, because the request takes it and empties the
        // field.
        view->butType = c.kind;
        if (c.form == Plain)
            view->alertViewWithTitle("提示", "请绑定银行卡", nullptr);
        else if (c.form == Attributed)
            view->alertViewWithTitle("提示", AttributedString(QStringLiteral("请绑定银行卡")), nullptr);
        else
            view->alertViewWithTitle("提示", "请绑定银行卡", false, nullptr);
        // The search goes by picture because the title changes with the kind. With no match,
        // value(0) yields a null pointer, so the assertion below reports the case instead of an
        // index running out of range.
        auto *button = qobject_cast<Button *>(view_testing::findViews([&c](View *view) {
                                                  auto *shown = qobject_cast<Button *>(view);
                                                  return shown && Images::nameOf(shown->backgroundImage()) == c.normal;
                                              }).value(0));
        ASSERT_NE(button, nullptr) << c.form << " " << c.kind.toStdString();
        EXPECT_EQ(Images::nameOf(button->backgroundImage(Button::State::Highlighted)), c.highlighted);
        // One line of text makes the panel 150 high, so the button covers 90 to 140 and leaves 10
        // below. Its 210 points of width leave 35 at each side of the 280.
        EXPECT_EQ(button->frame(), QRectF(35, 150 - 60, 210, 50));
        ASSERT_TRUE(tap(button));
        EXPECT_TRUE(view->butType.isEmpty());
    }
}

TEST_F(AlertTest, ButtonKindReachesOnlyTheAlertItWasSetFor)
{
    alert()->alertViewWithTitle("提示", "第一条", nullptr);
    CustomAlertView *view = CustomAlertView::sharedAlert();
    // Set while the first alert is showing, so the kind must be stored with the queued second
    // alert and not touch the first or third.
    view->butType = QStringLiteral("1");
    view->alertViewWithTitle("提示", "请绑定银行卡", nullptr);
    CustomAlertView::sharedAlert()->alertViewWithTitle("提示", "第三条", nullptr);
    // The field is emptied when the request is made, not when its alert appears; here the second
    // alert is still waiting.
    EXPECT_TRUE(view->butType.isEmpty());

    alert()->DetermineTishi();
    // The button title follows the kind too: the second alert offers binding a bank card, and the
    // third is back to the usual OK.
    EXPECT_NE(findButton(QStringLiteral("去绑定银行卡")), nullptr);
    alert()->DetermineTishi();
    EXPECT_NE(findButton(kOk), nullptr);
    EXPECT_EQ(findButton(QStringLiteral("去绑定银行卡")), nullptr);
}

TEST_F(AlertTest, TouchesBesideThePanelDoNothingAndTheScreenIsFreeAfterwards)
{
    alert()->alertViewWithTitle("提示", "内容", recorder("a"));
    // Neither touch may close the alert or get through to the screen behind, which would raise
    // screenTaps. The first point is tapped again after closing to show that it does count then.
    view_testing::tapAt(QPointF(10, 10));
    view_testing::tapAt(QPointF(187, 640));
    EXPECT_EQ(screenTaps, 0);
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_NE(alert()->blackView(), nullptr);

    ASSERT_TRUE(tap(findButton(kOk)));
    view_testing::tapAt(QPointF(10, 10));
    EXPECT_EQ(screenTaps, 1);
}

TEST_F(AlertTest, AnAlertAskedForWhileOneClosesWaitsForTheClosingOnesBlock)
{
    // Time moves only when the case advances this clock, so the checks can stand one millisecond
    // before and exactly at the end of an animation.
    ManualClock clock;
    Animation::setInstant(false);
    alert()->alertViewWithTitle("提示", "第一条", recorder("first"));
    clock.advance(450);
    ASSERT_TRUE(tap(findButton(kOk)));
    // Stops 100 ms into the closing animation. The 299 ms further down make 399, still too early
    // for the second alert, and the last millisecond completes the 400.
    clock.advance(100);
    alert()->alertViewWithTitle("提示", "第二条", recorder("second"));
    EXPECT_EQ(findLabel(QStringLiteral("第二条")), nullptr);
    alert()->DetermineTishi();  // a second OK while closing changes nothing

    clock.advance(299);
    EXPECT_EQ(findLabel(QStringLiteral("第二条")), nullptr) << "the first closes in 0.4 s";
    clock.advance(1);
    ASSERT_NE(findLabel(QStringLiteral("第二条")), nullptr);
    // A single entry shows that the extra DetermineTishi call neither ran the first block again
    // nor closed the second alert in advance.
    EXPECT_EQ(ran, QStringList{"first:一点击"});
    clock.advance(450);
    alert()->cancelBtnClick();
    clock.advance(499);
    EXPECT_NE(alert()->blackView(), nullptr) << "cancel takes 0.5 s";
    clock.advance(1);
    ASSERT_EQ(alert()->blackView(), nullptr);
    // The second alert was cancelled, so its block is missing here even though the alert has gone.
    EXPECT_EQ(ran, QStringList{"first:一点击"});
    view_testing::tapAt(QPointF(10, 10));
    EXPECT_EQ(screenTaps, 1);
}

TEST_F(AlertTest, ShowWithNothingWaitingDoesNothing)
{
    // Each pass ends by showing and closing an alert, which is what puts the second pass in the
    // state its label names.
    for (const char *when : {"before any alert", "after an alert has gone"}) {
        alert()->show();
        EXPECT_EQ(alert()->blackView(), nullptr) << when;
        EXPECT_EQ(alert()->frame().top(), Screen::height()) << when;
        // Goes through to the screen because show left nothing covering it; one such tap in each
        // of the two passes gives the 2 expected at the end.
        view_testing::tapAt(QPointF(10, 10));
        alert()->alertViewWithTitle("提示", "内容", recorder("a"));
        ASSERT_TRUE(tap(findButton(kOk)));
    }
    EXPECT_EQ(screenTaps, 2);
    EXPECT_EQ(ran, (QStringList{"a:一点击", "a:一点击"}));
}

TEST_F(AlertTest, NoticeShowsSubtitleTextTimeAndItsButton)
{
    alert()->alertnoticeViewWithTitle("公告", "系统维护", "今晚停机维护两小时", "2024-05-01 ", recorder("notice"));
    Label *subtitle = findLabel(QStringLiteral("系统维护"));
    Label *content = findLabel(QStringLiteral("今晚停机维护两小时"));
    // The time is shown exactly as given, trailing space included, so the search text needs the
    // space as well.
    Label *time = findLabel(QStringLiteral("2024-05-01 "));
    ASSERT_NE(subtitle, nullptr);
    ASSERT_NE(content, nullptr);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(subtitle->textColor(), QColor::fromRgbF(59 / 255.0, 133 / 255.0, 1));
    EXPECT_EQ(time->textAlignment(), Qt::AlignRight);
    EXPECT_EQ(content->lineSpacing(), 6);
    // The notice panel follows the screen's width, less 20 at each side, where the other forms
    // keep to a fixed 280.
    EXPECT_EQ(alert()->tishiImag()->frame().width(), Screen::width() - 40);

    ASSERT_TRUE(tap(findButton(QStringLiteral("我知道了"))));
    EXPECT_EQ(ran, QStringList{"notice:一点击"});
    EXPECT_EQ(findLabel(QStringLiteral("系统维护")), nullptr);
}

TEST_F(AlertTest, NoticeTallerThanTheScreenScrollsToItsButton)
{
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << QStringLiteral("第%1条").arg(i);
    alert()->alertnoticeViewWithTitle("公告", "更新说明", lines.join('\n'), "2024-05-01 ", recorder("notice"));

    // Climbs from the panel through its superviews and stops at the first scroll view. If there is
    // none, the loop ends at the root with scroll still null and the assertion fails.
    ScrollView *scroll = nullptr;
    for (View *v = alert()->tishiImag(); v && !scroll; v = v->superview())
        scroll = qobject_cast<ScrollView *>(v);
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->frame(), QRectF(20, 0, Screen::width() - 40, Screen::height()));
    const qreal boxHeight = alert()->tishiImag()->frame().height();
    EXPECT_GT(boxHeight, Screen::height());
    // The content must be as tall as the whole box, since the button at its bottom can be scrolled
    // to only within the content size.
    EXPECT_EQ(scroll->contentSize(), QSizeF(Screen::width() - 40, boxHeight));

    Button *button = findButton(QStringLiteral("我知道了"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->frame().bottom(), boxHeight - 10);
    // The button ends 10 above the bottom of a box taller than the screen, so it has to be
    // scrolled into view before a tap can land on it.
    scroll->setContentOffset(scroll->maximumContentOffset());
    ASSERT_TRUE(tap(button));
    EXPECT_EQ(ran, QStringList{"notice:一点击"});
}

// A server's message taller than the screen scrolls as the notice does: its
// button is reached at the end, and the alert closes.
TEST_F(AlertTest, AMessageTallerThanTheScreenScrollsToItsButton)
{
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << QStringLiteral("第%1行").arg(i);
    alert()->alertViewWithTitle(QStringLiteral("提示"), lines.join('\n'), recorder("long"));

    // By twenty points a line, sixty lines come to about 130 + 60 * 20 = 1330.
    const qreal height = alert()->tishiImag()->frame().height();
    EXPECT_GT(height, Screen::height());
    ScrollView *scroll = nullptr;
    for (View *v = alert()->tishiImag(); v && !scroll; v = v->superview())
        scroll = qobject_cast<ScrollView *>(v);
    ASSERT_NE(scroll, nullptr);
    // As tall as the screen but only as wide as the 280 point panel, and centred across the
    // screen.
    EXPECT_EQ(scroll->frame(), QRectF((Screen::width() - 280) / 2, 0, 280, Screen::height()));
    EXPECT_EQ(scroll->contentSize(), QSizeF(280, height));

    Button *button = findButton(kOk);
    ASSERT_NE(button, nullptr);
    scroll->setContentOffset(scroll->maximumContentOffset());
    ASSERT_TRUE(tap(button));
    EXPECT_EQ(ran, QStringList{QStringLiteral("long:一点击")});
    EXPECT_EQ(alert()->blackView(), nullptr);
}

// The balance alert's message, drawn with its link, is read whole; the
// screen behind the alert is not offered while it stands.
TEST_F(AlertTest, TheBalanceAlertsLinkedMessageIsReadWholeAndHidesTheScreenBehind)
{
    auto *behind = new Label(QRectF(10, 100, 200, 30));
    behind->setText(QStringLiteral("房间"));
    Window::key()->addSubview(behind);
    // Checked before the alert is shown, so that the offscreen state found later can only come
    // from the alert.
    ASSERT_FALSE(QAccessible::queryAccessibleInterface(behind)->state().offscreen);
    // The ${...} marks the link inside the message; the accessible name expected below has the
    // words without the marks.
    alert()->yuebuzuViewWithTitle(QStringLiteral("提示"), QStringLiteral("余额不足,${请前往充值}"), nullptr);
    const QList<View *> texts = view_testing::findViews([](View *view) { return qobject_cast<CTTextDisplayView *>(view); });
    ASSERT_EQ(texts.size(), 1);
    QAccessibleInterface *message = QAccessible::queryAccessibleInterface(texts.first());
    EXPECT_EQ(message->role(), QAccessible::StaticText);
    EXPECT_EQ(message->text(QAccessible::Name), QStringLiteral("余额不足,请前往充值"));
    EXPECT_FALSE(message->state().offscreen);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(behind)->state().offscreen);
    // The label was added to the key window directly, so the case removes it itself once the
    // checks are done.
    delete behind;
}
