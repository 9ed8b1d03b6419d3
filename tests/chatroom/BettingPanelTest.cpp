/*
 * Drives the betting panel as a member would and checks the orders that reach a fake operator, the
 * cards and balance the fake room is left with, and the alerts shown. A bet goes from the chosen
 * picker cell and the typed amount through the panel's checks to a request, and the reply then
 * updates the room. A follow takes the same road from a card's text, after a confirmation.
 * Replies, alerts and long layouts finish later, so tests wait for each before the next step. The
 * odds sheet and the long recharge alert are tested here too.
 */
#include "betting/DanShuangImageView.h"
#include "betting/PeiLvInfoView.h"
#include "betting/ShuZiImageView.h"
#include "betting/TeShuImageView.h"
#include "chatroom/BetChecks.h"
#include "chatroom/views/BettingPanel.h"
#include "Common/AppHooks.h"
#include "Common/MessageModel.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/ScrollView.h"
#include "platform/views/TextField.h"
#include "platform/views/TextLayout.h"
#include "platform/views/ViewController.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/betting/BettingScreens.h"
#include "tests/chatroom/BettingRoomFake.h"
#include "tests/chatroom/PanelOdds.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/support/TestSupport.h"
#include "ui/CTTextDisplayView.h"
#include "ui/CustomAlertView.h"
#include "ui/UncertainOutcome.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QJsonArray>
#include <QScopeGuard>
#include <QLineEdit>
#include <QJsonObject>

namespace {

// Used both to register the answer and to count the orders, so the two cannot drift apart.
const QString orderPath = QStringLiteral("/Api/Betting/BettingOrder");

// The room's screen with the panel over it, its pickers filled, the fake
// operator as the server and member 1001 signed in.
class BettingPanelTest : public BettingScreenTest {
protected:
    void SetUp() override
    {
        // The base goes first here and last in TearDown, so the panel is built and the alert
        // dismissed while the base's set-up still stands.
        BettingScreenTest::SetUp();
        auto *screen = new ViewController;
        push(screen);
        panel = new BettingPanel(room);
        screen->view()->addSubview(panel);
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test starts
        // with pickers that were not filled.
        ASSERT_TRUE(panel_odds::fill(panel));
    }
    void TearDown() override
    {
        // The alert object is shared between tests. A confirmation left up by one of them would
        // still be there in the next.
        CustomAlertView::sharedAlert()->gentouDismiss();
        BettingScreenTest::TearDown();
    }

    // May be called again within a test to change the answer to the orders that follow.
    void answerOrders(const FakeReply &reply) { server.on("GET", orderPath, reply); }
    // Types `amount`, presses the bet button and waits for the order.
    RecordedRequest bet(const QString &amount)
    {
        panel->textField()->setText(amount);
        // Counted before the tap: the order may arrive while the tap is delivered.
        const int before = int(server.requests(orderPath).size());
        // EXPECT and not ASSERT, since GoogleTest's fatal assertions need a function that returns
        // void. A tap that fails is reported here and the helper still returns.
        EXPECT_TRUE(view_testing::tap(panel->touZhuButton()));
        EXPECT_TRUE(server.waitForRequests(orderPath, before + 1));
        // The order this tap caused sits at the old count: with two orders before it, that is
        // index 2.
        return server.requests(orderPath).value(before);
    }
    static QString value(const RecordedRequest &request, const char *key)
    {
        // Full decoding gives back the text as it was before escaping, so the room id "R&8" can be
        // compared as it stands, ampersand included.
        return request.query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
    }
    static CTTextDisplayView *shownRichText()
    {
        const QList<View *> found = view_testing::findViews(
            [](View *v) { return qobject_cast<CTTextDisplayView *>(v) != nullptr; });
        // The last view found is taken when several are up. Null means no rich text is shown, and
        // the tests use that as the sign that no such pop-up has come.
        return found.isEmpty() ? nullptr : qobject_cast<CTTextDisplayView *>(found.last());
    }
    static MessageModel card(const QString &body)
    {
        MessageModel message;
        message.setType(QStringLiteral("2"));
        message.setMessageFrom(QStringLiteral("张三"));
        message.setMessageContent(body);
        return message;
    }

    // The pop-up of an order that failed in transport and may have reached the server.
    static QString orderMayHaveArrived()
    {
        return QStringLiteral("网络不给力\n") + UncertainOutcome::text(UncertainOutcome::betRecords);
    }

    BettingRoomFake room;
    // The fixture does not delete the panel in TearDown. The one test that deletes it sets this
    // back to null.
    BettingPanel *panel = nullptr;
};

}  // namespace

TEST_F(BettingPanelTest, ABetReachesTheOperatorAsConfirmedAndTheCardKeepsTheIssueSent)
{
    // The 200 ms delay leaves time to look at the panel while the order is still out.
    answerOrders(FakeReply::json(QJsonObject{{"flag", 1}, {"msg", "ok"}, {"leftmoney", 876.5}}).delayed(200));
    panel->touZhuBtnClick();
    ASSERT_TRUE(panel->isOpen());
    EXPECT_EQ(room.guides, 1);
    view_testing::saveShot(QStringLiteral("betting_panel_page0"));

    // The typed "+100" goes out as "100": the amount sent is the number read from the field, not
    // the field's text.
    const RecordedRequest request = bet(QStringLiteral("+100"));
    EXPECT_FALSE(panel->touZhuButton()->isUserInteractionEnabled()) << "one order at a time";
    EXPECT_EQ(Images::nameOf(panel->touZhuButton()->backgroundImage()), QStringLiteral("img_cjf_tk_touzhu_hui"));
    EXPECT_TRUE(panel->textField()->text().isEmpty());
    room.issue = QStringLiteral("880002");  // the clock moves on before the reply

    // The string holds name, rule id, odds and amount in that order, which is not the order of a
    // card.
    EXPECT_EQ(value(request, "betstr"), QStringLiteral("大,100,2.0,100"));
    EXPECT_EQ(value(request, "money"), QStringLiteral("100")) << "the checked integer, not \" 100\"";
    EXPECT_EQ(value(request, "issue"), QStringLiteral("880001"));
    EXPECT_EQ(value(request, "lotteryid"), QStringLiteral("3"));
    EXPECT_EQ(value(request, "roomid"), QStringLiteral("R&8"));
    EXPECT_EQ(value(request, "playid"), QStringLiteral("1"));
    EXPECT_EQ(value(request, "ruleid"), QStringLiteral("100"));
    EXPECT_EQ(value(request, "odds"), QStringLiteral("2.0"));
    EXPECT_EQ(value(request, "memberid"), QStringLiteral("1001"));
    EXPECT_EQ(value(request, "buytype"), QStringLiteral("4"));
    // Ten parameters are compared above, so this count shows that the order carries nothing else.
    EXPECT_EQ(request.query.queryItems().size(), 10);
    EXPECT_EQ(room.reconnects, 1) << "the chat is down: a reconnect, and the order goes on";

    ASSERT_TRUE(testing_support::waitUntil([&] { return !room.cards.isEmpty(); }));
    // The card names issue 880001 though the room has moved on to 880002, so the issue must be
    // held from the moment of sending. Its fields stand in the order a follow later reads them.
    EXPECT_EQ(room.cards, (QList<QStringList>{{"880001", "大", "100", "1", "2.0", "100"}}));
    // The reply's 876.5 is written with two decimals and the unit.
    EXPECT_EQ(room.remain, QStringLiteral("876.50 元宝"));
    EXPECT_FALSE(panel->isOpen());
    EXPECT_TRUE(panel->touZhuButton()->isUserInteractionEnabled());
}

TEST_F(BettingPanelTest, OddsAreSentWithThePagesDecimals)
{
    answerOrders(FakeReply::json(QJsonObject{{"flag", 1}, {"leftmoney", 900}}));
    struct OddsCase {
        // Pages 0 and 1 send one decimal and page 2 sends two. So 1.98 on page 0 goes out as 2.0,
        // while 2 on page 2 becomes 2.00 and 3.15 is kept whole.
        int page;
        int cell;
        const char *odds;
        const char *betstr;
    } cases[] = {
        {0, 0, "2.0", "大,100,2.0,50"},   // 1.98
        {2, 0, "2.00", "红,300,2.00,50"},  // 2
        {2, 2, "3.15", "蓝,302,3.15,50"},
        {1, 27, "2.0", "27,227,2.0,50"},
    };
    for (const OddsCase &c : cases) {
        SCOPED_TRACE(c.betstr);
        panel->touZhuBtnClick();
        // The two loops step from whichever page is showing, to the right or to the left, so the
        // cases may come in any order.
        while (panel->scrollIndex() < c.page)
            panel->touRightBtnClick();
        while (panel->scrollIndex() > c.page)
            panel->touLeftBtnClick();
        clock.advance(400);  // the pages glide
        // The casts give the branches one common type, which the conditional operator needs, as
        // the three pages are different classes.
        BetPickerPage *page = c.page == 0   ? static_cast<BetPickerPage *>(panel->danShuangImgView())
                              : c.page == 1 ? static_cast<BetPickerPage *>(panel->shuZiImgView())
                                            : static_cast<BetPickerPage *>(panel->teShuImgView());
        page->cellBtnClick(page->cellButton(c.cell));
        const RecordedRequest request = bet(QStringLiteral("50"));
        EXPECT_EQ(value(request, "odds"), QString::fromUtf8(c.odds));
        EXPECT_EQ(value(request, "betstr"), QString::fromUtf8(c.betstr));
        // The panel closes once the reply is handled. The next case must not open it before that.
        ASSERT_TRUE(testing_support::waitUntil([&] { return !panel->isOpen(); }));
    }
    // Three presses are more than the two steps that lie between the last page and the first, so
    // at least one falls on page 0.
    panel->touLeftBtnClick();
    panel->touLeftBtnClick();
    panel->touLeftBtnClick();
    EXPECT_EQ(panel->scrollIndex(), 0) << "the left arrow stops at page 0";
}

TEST_F(BettingPanelTest, ScreenshotsOfEachPickerPageAndTheOddsSheet)
{
    panel->touZhuBtnClick();
    panel->textField()->setText(QStringLiteral("100"));
    panel->touRightBtnClick();
    clock.advance(300);  // the page glides
    EXPECT_EQ(panel->scrollIndex(), 1);
    view_testing::saveShot(QStringLiteral("betting_panel_page1"));
    // Two presses from page 1: the first reaches page 2 and the second has nowhere to go.
    panel->touRightBtnClick();
    panel->touRightBtnClick();
    clock.advance(300);
    EXPECT_EQ(panel->scrollIndex(), 2) << "the right arrow stops at page 2";
    panel->teShuImgView()->cellBtnClick(panel->teShuImgView()->cellButton(3));
    view_testing::saveShot(QStringLiteral("betting_panel_page2"));

    room.rows = QJsonArray{QJsonObject{{"name", "大小单双"}, {"Info", "1:2.0"}}};
    // The "${...}" in this text is the form that marks a link in rich text. Coming from the room's
    // description, it must be shown letter for letter and not turn into a link.
    room.description = QStringLiteral("1. 总注超过房间上限时按上限派奖。${不是链接}\n2. 开出13、14时大小单双按1:1.6派奖。");
    int opened = 0;
    // This call is what brings up the odds sheet, whatever its name suggests.
    panel->gotoRecharge();
    PeiLvInfoView *sheet = nullptr;
    for (View *view : view_testing::findViews([](View *v) { return qobject_cast<PeiLvInfoView *>(v); }))
        sheet = qobject_cast<PeiLvInfoView *>(view);
    ASSERT_NE(sheet, nullptr);
    // The block counts a call when it is handed this very text, so the counter also checks what is
    // passed on.
    sheet->setHuiShuiBlock([&](const QString &text) { opened += text == QStringLiteral("回水规则"); });
    EXPECT_TRUE(testing_support::waitUntil([] { return view_testing::findLabel(QStringLiteral("赔率说明")); }));
    EXPECT_NE(view_testing::findLabel(QStringLiteral("【特殊说明】")), nullptr);
    EXPECT_NE(view_testing::findLabel(room.description), nullptr) << "shown as plain text";
    EXPECT_EQ(sheet->tableView()->numberOfSections(), 1) << "no odds table from the room";
    EXPECT_EQ(sheet->room_level(), QStringLiteral("2"));
    view_testing::saveShot(QStringLiteral("odds_sheet"));

    CTTextDisplayView *link = shownRichText();
    ASSERT_NE(link, nullptr);
    // A tap whose value is not the sheet's own link text must do nothing. The second call, with
    // linkText(), is the one that runs the block.
    sheet->ct_textDisplayView(link, {{"key", "$"}, {"value", "别的"}});
    EXPECT_EQ(opened, 0);
    sheet->ct_textDisplayView(link, {{"key", "$"}, {"value", PeiLvInfoView::linkText()}});
    EXPECT_EQ(opened, 1);
    // Closing the sheet takes away the sheet alone; the panel below stays open for the bet.
    ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("关闭"))));
    EXPECT_EQ(view_testing::findLabel(QStringLiteral("赔率说明")), nullptr);
    EXPECT_TRUE(panel->isOpen());
}

TEST_F(BettingPanelTest, OddsSheetTableRowsAndTheirHeights)
{
    const QString longName = QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
    PeiLvInfoView sheet(QRectF(0, 0, 375, 667),
                        QJsonArray{QJsonObject{{"name", "大"}, {"Info", "1:2.0"}}, QJsonObject{{"name", longName}},
                                   QJsonObject{{"name", QJsonValue::Null}, {"Info", QJsonValue::Null}}},
                        QString(), true);
    // Rows are measured after the constructor returns, so the count has to be waited for. Asking
    // for heights earlier would find no rows to ask about.
    ASSERT_TRUE(testing_support::waitUntil([&] { return sheet.tableView()->numberOfRows(0) == 4; }))
        << "the heading row and three rows, once measured";
    EXPECT_EQ(sheet.tableView()->numberOfSections(), 2);
    EXPECT_EQ(sheet.daXiaoArr().first().value("name").toString(), QStringLiteral("玩法"));
    // Row 0 is the heading, so {0, 1} is the first entry. A short name gives the least height, 40.
    EXPECT_EQ(sheet.heightForRow(*sheet.tableView(), {0, 1}), 40);
    // Thirty characters do not fit on one line at width 154. The row takes the measured text
    // height plus 2, as that is more than 40.
    const qreal tall = PeiLvInfoView::getHeightWithAttributedString(longName, 154) + 2;
    EXPECT_GT(tall, 40);
    EXPECT_EQ(sheet.heightForRow(*sheet.tableView(), {0, 2}), tall);
    // An entry whose name and Info are JSON null still gets a row, at the least height.
    EXPECT_EQ(sheet.heightForRow(*sheet.tableView(), {0, 3}), 40);
    EXPECT_EQ(sheet.heightForRow(*sheet.tableView(), {1, 0}), 60) << "no description";
}

// A long odds table is measured beside the screen; then each row shows in its place.
TEST_F(BettingPanelTest, ALongOddsTableShowsEachRowInItsPlace)
{
    const int rows = 20000;
    QJsonArray daxiao;
    for (int i = 0; i < rows; ++i)
        daxiao.append(QJsonObject{{"name", QStringLiteral("玩法%1").arg(i)}, {"Info", QStringLiteral("1:%1").arg(i)}});
    auto *sheet = new PeiLvInfoView(Screen::bounds(), daxiao, QString(), true);
    sheet->show();
    ASSERT_TRUE(testing_support::waitUntil([&] { return sheet->tableView()->numberOfRows(0) == rows + 1; }));
    // The heading takes row 0, so entry i is in row i + 1: row 9000 must show "玩法8999", and the
    // last row, 20000, "玩法19999". The first, a middle and the last row are tried.
    for (int row : {1, 9000, rows}) {
        SCOPED_TRACE(row);
        sheet->tableView()->scrollToRow({0, row}, TableView::ScrollPosition::Middle, false);
        EXPECT_NE(view_testing::findLabel(QStringLiteral("玩法%1").arg(row - 1)), nullptr);
        EXPECT_NE(view_testing::findLabel(QStringLiteral("1:%1").arg(row - 1)), nullptr);
    }
    sheet->cancelBtnClick();
}

TEST_F(BettingPanelTest, ClosedBettingAndRefusalsKeepThePanelAsSaid)
{
    // Without odds the panel stays shut and says that they are being fetched. This is tried while
    // the issue is open, so the missing odds are the reason.
    room.playOdds = false;
    panel->touZhuBtnClick();
    EXPECT_FALSE(panel->isOpen());
    EXPECT_NE(view_testing::findLabel(QStringLiteral("正在获取赔率")), nullptr);
    CustomAlertView::sharedAlert()->DetermineTishi();
    room.playOdds = true;
    // The panel opens only on an open issue; while the clock does not know one it is sealed.
    for (DrawState state : {DrawState::Sealed, DrawState::Waiting, DrawState::SaleStopped, DrawState::Maintenance}) {
        room.state = state;
        panel->touZhuBtnClick();
        EXPECT_FALSE(panel->isOpen()) << int(state);
        EXPECT_NE(view_testing::findLabel(QStringLiteral("已封盘，停止下注")), nullptr) << int(state);
        // Dismissed in each round, so that the next state has to bring up an alert of its own.
        CustomAlertView::sharedAlert()->DetermineTishi();
    }
    room.state = DrawState::Open;

    panel->touZhuBtnClick();
    ASSERT_TRUE(panel->isOpen());
    // A refusal can carry a balance too: leftmoney 3 is taken over as "3.00 元宝". The recharge
    // words at the end of the message become a link, written "${请前往充值}".
    answerOrders(FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "余额不足，请前往充值"}, {"leftmoney", 3}}));
    bet(QStringLiteral("100"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return shownRichText() != nullptr; }));
    EXPECT_EQ(shownRichText()->text(), QStringLiteral("余额不足，${请前往充值}"));
    EXPECT_EQ(room.remain, QStringLiteral("3.00 元宝"));
    EXPECT_TRUE(panel->isOpen()) << "a refusal leaves the panel open";
    EXPECT_TRUE(room.cards.isEmpty());
    EXPECT_TRUE(panel->touZhuButton()->isUserInteractionEnabled());
    CustomAlertView::sharedAlert()->DetermineTishi();
    // Dismissing takes a while. Going on before the dark backdrop has gone could let the old alert
    // pass for the next one.
    ASSERT_TRUE(testing_support::waitUntil([] { return !CustomAlertView::sharedAlert()->blackView(); }));

    // Set to a value no reply here contains, so an unwanted change would show.
    room.remain = QStringLiteral("800 元宝");
    answerOrders(FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "本期已封盘"}}));
    bet(QStringLiteral("100"));
    ASSERT_TRUE(testing_support::waitUntil([] { return view_testing::findLabel(QStringLiteral("本期已封盘")); }));
    EXPECT_EQ(room.remain, QStringLiteral("800 元宝")) << "no leftmoney leaves the balance alone";
    EXPECT_TRUE(panel->isOpen());
    CustomAlertView::sharedAlert()->DetermineTishi();
    ASSERT_TRUE(testing_support::waitUntil([] { return !CustomAlertView::sharedAlert()->blackView(); }));

    answerOrders(FakeReply::drop());
    bet(QStringLiteral("100"));
    // A dropped connection may take long to be reported, hence the longer limit of 30000.
    ASSERT_TRUE(testing_support::waitUntil([] { return view_testing::findLabel(orderMayHaveArrived()); }, 30000));
    EXPECT_FALSE(panel->isOpen()) << "a failed request closes the panel";
    EXPECT_TRUE(panel->touZhuButton()->isUserInteractionEnabled());

    // A check that fails sends nothing; the sealed bet closes the panel.
    const qsizetype sent = server.requests(orderPath).size();
    CustomAlertView::sharedAlert()->DetermineTishi();
    panel->touZhuBtnClick();
    // The issue stops being open after the panel was opened, so the check made at the bet itself
    // has to catch it. The amount is valid, which leaves the state as the reason for the refusal.
    room.state = DrawState::Waiting;
    panel->textField()->setText(QStringLiteral("100"));
    panel->goTouZhu();
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(panel->textField()->text(), QStringLiteral("100")) << "the amount stays";
    ASSERT_TRUE(testing_support::waitUntilAnswered());  // an order sent by then has reached the server
    EXPECT_EQ(server.requests(orderPath).size(), sent);
}

// A refusal of 1 MB that asks for a recharge is laid out as its alert is scrolled: shown and
// drawn, it has cost a small share of its characters and reads whole to a screen reader; scrolled
// to its end, each line has been laid out about once, the panel ends at the text with its
// button, and the link on the last line closes the alert and opens the recharge hub.
TEST_F(BettingPanelTest, ARechargeRefusalOfManyScreensIsLaidOutAsItIsScrolledToAndItsLinkOpensTheHub)
{
    QList<int> hubsOpened;
    // The hook writes to a local list through a reference, so it must be gone before the list is.
    // The guard is declared after the list and therefore runs first, also when an ASSERT leaves
    // the test early.
    AppHooks::installed().openRechargeHub = [&hubsOpened](int enterType) { hubsOpened.append(enterType); };
    const auto forgetHook = qScopeGuard([] { AppHooks::installed() = {}; });
    const QString sentence = QStringLiteral("尊敬的会员，您的余额不足以完成本次投注 (order 20260101-0001)，请稍后再试。");
    QString refusal;
    // The limit counts UTF-8 bytes, up to 1048576, while refusal.size() below counts UTF-16 units.
    // A Chinese character is three bytes but one unit, so the text has fewer units than bytes.
    for (qsizetype bytes = 0; bytes < (1 << 20); bytes += sentence.toUtf8().size())
        refusal += sentence;
    // Placed at the very end, so the link lies on the last line and cannot be reached without
    // scrolling through the rest.
    refusal += BetChecks::rechargeLinkText();
    answerOrders(FakeReply::json(QJsonObject{{"flag", 0}, {"msg", refusal}}));
    panel->touZhuBtnClick();
    ASSERT_TRUE(panel->isOpen());

    // The counter is a running total, so what matters is its growth from here on.
    const quint64 before = TextLayout::charactersLaidOut();
    bet(QStringLiteral("100"));
    ASSERT_TRUE(testing_support::waitUntil([] { return shownRichText() != nullptr; }, 30000));
    CTTextDisplayView *text = shownRichText();
    // Rendering into an image makes the window paint at once, and with it do whatever layout the
    // visible part needs.
    const auto drawScreen = [] {
        QImage image(Window::key()->size(), QImage::Format_ARGB32_Premultiplied);
        Window::key()->render(&image);
    };
    drawScreen();
    // One fiftieth, or 2 percent, of the text is the most that showing and drawing the first
    // screen may lay out. The screen reader's name must be the full text all the same.
    EXPECT_LT(TextLayout::charactersLaidOut() - before, quint64(refusal.size() / 50)) << "laid out beyond what shows";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(text)->text(QAccessible::Name), refusal);

    ScrollView *scroll = nullptr;
    // Climbs from the text through its parents to the nearest scroll view, and ends with null if
    // there is none.
    for (View *view = text; view && !scroll; view = view->superview())
        scroll = qobject_cast<ScrollView *>(view);
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->frame().height(), Screen::height());
    // A single jump may not reach the end, because laying out more text can push the end further
    // down. The loop repeats until the offset has caught up with the limit.
    while (scroll->contentOffset().y() < scroll->maximumContentOffset().y())
        scroll->setContentOffset(scroll->maximumContentOffset());
    drawScreen();
    view_testing::saveShot(QStringLiteral("long_recharge_alert_end"));
    // One pass over the text costs about its own size. The limit of one and a half times leaves
    // some room for overlap but none for a second full pass.
    EXPECT_LT(TextLayout::charactersLaidOut() - before, quint64(refusal.size() * 3 / 2)) << "lines laid out again";
    // The height reached piece by piece must equal that of the whole text measured in one go, at
    // the same width and style. The 1e9 stands for a height without limit.
    EXPECT_EQ(text->frame().height(),
              CTTextDisplayView::getRowHeightWithText(text->text(), QSizeF(text->frame().width(), 1e9),
                                                      text->styleModel()));
    const ImageView *alertPanel = CustomAlertView::sharedAlert()->tishiImag();
    EXPECT_EQ(scroll->contentSize().height(), alertPanel->frame().height());
    Button *ok = view_testing::findButton(QStringLiteral("确定"));
    ASSERT_NE(ok, nullptr);
    // The button starts 10 below the text and the alert's panel ends 10 below the button, so both
    // have moved along with the growing text.
    EXPECT_EQ(ok->frame().top(), text->frame().bottom() + 10);
    EXPECT_EQ(ok->frame().bottom(), alertPanel->frame().height() - 10);

    QList<QRectF> link;
    // The link's key is the one that begins with "$", and its value is a list of rectangles. A
    // link broken across lines may have several, and the last one is tapped.
    for (auto entry = text->keyAttributeDict().cbegin(); entry != text->keyAttributeDict().cend(); ++entry)
        if (entry.key().startsWith(u'$'))
            link = entry.value();
    ASSERT_FALSE(link.isEmpty()) << "the link on the last line";
    // The rectangle is in the text view's own coordinates, so its centre is converted before the
    // tap.
    view_testing::tapAt(text->convertPoint(link.last().center(), nullptr));
    ASSERT_TRUE(testing_support::waitUntil([] { return !CustomAlertView::sharedAlert()->blackView(); }));
    // One entry with the value 1: the tap opened the hub once and did not also count as a second
    // press.
    EXPECT_EQ(hubsOpened, QList<int>{1});
}

// Outside the lottery's sale hours the panel says that betting has not begun, not that the issue is sealed.
// A screen reader's second press while the order is out, with the amount typed again, sends nothing; the
// order sent reaches the server once though the connection breaks, and the member learns where to look.
TEST_F(BettingPanelTest, ABrokenOrderArrivesOnceAndSaysWhereToLook)
{
    // The connection breaks 300 ms after the order, which leaves time for the second press while
    // the first order is still out.
    answerOrders(FakeReply::drop().delayed(300));
    panel->touZhuBtnClick();
    ASSERT_TRUE(panel->isOpen());
    for (int press = 0; press < 2; ++press) {
        // Typed again in each round, as sending clears the field. An empty amount would otherwise
        // be reason enough to send nothing.
        panel->textField()->setText(QStringLiteral("100"));
        ASSERT_TRUE(view_testing::pressByAccessibility(panel->touZhuButton()));
    }
    ASSERT_TRUE(testing_support::waitUntil([] { return view_testing::findLabel(orderMayHaveArrived()); }));
    // One request after two presses and a break: the second press was ignored, and the broken
    // order was not sent again by itself.
    EXPECT_EQ(server.requests(orderPath).size(), 1);
    EXPECT_EQ(room.remainReloads, 1) << "the balance is asked again";
    CustomAlertView::sharedAlert()->DetermineTishi();

    // A follow that breaks says the same.
    ASSERT_TRUE(testing_support::waitUntil([] { return !CustomAlertView::sharedAlert()->blackView(); }));
    // Puts up the confirmation that a follow normally comes from. Calling genTouZhu next stands
    // for the member confirming it.
    CustomAlertView::sharedAlert()->followWithModel({QStringLiteral("张三"), QStringLiteral("880001@大@100@1@2.0@100")},
                                                    [](const QString &) {});
    panel->genTouZhu(card(QStringLiteral("880001@大@100@1@2.0@100")));
    ASSERT_TRUE(testing_support::waitUntil([] { return view_testing::findLabel(orderMayHaveArrived()); }));
    // The bet and the follow make two orders and two balance reloads, one of each for either
    // break.
    EXPECT_EQ(server.requests(orderPath).size(), 2);
    EXPECT_EQ(room.remainReloads, 2);
}

// The amount field is a number pad: what it has no key for changes nothing and is refused.
TEST_F(BettingPanelTest, WhatTheNumberPadCannotTypeLeavesTheAmountAndIsRefused)
{
    panel->touZhuBtnClick();
    ASSERT_TRUE(panel->isOpen());
    TextField *amount = panel->textField();
    EXPECT_EQ(amount->keyboardType(), TextField::KeyboardType::NumberPad);
    const struct {
        QString typed;
        // Typing "1e5" leaves "1": the digit before the refused letter stays, and the 5 after it
        // does not get in either. Inserting "0.5" into "10" is refused whole, so the field does
        // not end up with its digits.
        QString pasted;
        QString left;
    } cases[] = {
        {QStringLiteral("1e5"), {}, QStringLiteral("1")},
        {QStringLiteral("10"), QStringLiteral("0.5"), QStringLiteral("10")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        amount->setText({});
        ASSERT_TRUE(view_testing::typeInto(amount, c.typed));
        // Goes through the inner line edit, so the text arrives in one piece, as with a paste, and
        // not key by key.
        if (!c.pasted.isEmpty())
            amount->lineEdit()->insert(c.pasted);
        EXPECT_EQ(amount->text(), c.left);
        ASSERT_TRUE(testing_support::waitUntil([] { return view_testing::findLabel(BetChecks::notDigitsAlert()); }));
        CustomAlertView::sharedAlert()->DetermineTishi();
        ASSERT_TRUE(testing_support::waitUntil([] { return !CustomAlertView::sharedAlert()->blackView(); }));
    }
}

TEST_F(BettingPanelTest, OutsideTheSaleHoursThePanelRefusesUntilBettingBegins)
{
    // Both the flag and the state are set, as the room reports the time before sale hours through
    // the two of them. The alert must then be the one about time and not the sealed one.
    room.notTouZhuTime = true;
    room.state = DrawState::OutsideSaleHours;
    panel->touZhuBtnClick();
    EXPECT_FALSE(panel->isOpen());
    EXPECT_NE(view_testing::findLabel(QStringLiteral("还未到投注时间噢")), nullptr);
    EXPECT_EQ(view_testing::findLabel(QStringLiteral("已封盘，停止下注")), nullptr);
    CustomAlertView::sharedAlert()->DetermineTishi();

    room.notTouZhuTime = false;
    room.state = DrawState::Open;
    panel->touZhuBtnClick();
    EXPECT_TRUE(panel->isOpen());
}

TEST_F(BettingPanelTest, QuickAmountButtonsFillTheField)
{
    // The smaller number wins: a balance of 37 is below the minimum of 50, so the button fills in
    // 37.
    room.remain = QStringLiteral("37 元宝");
    room.minimum = 50;
    room.maximum = 50;
    panel->touZhuBtnClick();
    ASSERT_TRUE(view_testing::tap(panel->dsMinBtn()));
    EXPECT_EQ(panel->textField()->text(), QStringLiteral("37"));
    room.remain = QStringLiteral("100 元宝");
    // The typed 30 is replaced, not added to: the field reads 50, the room's maximum, and not 80.
    panel->textField()->setText(QStringLiteral("30"));
    ASSERT_TRUE(view_testing::tap(panel->dsMaxBtn()));
    EXPECT_EQ(panel->textField()->text(), QStringLiteral("50"));
    // A balance that is still being fetched has no number in it and counts as 0, so the button
    // fills in 0 and the alert says the balance is too low.
    room.remain = QStringLiteral("获取中...");
    ASSERT_TRUE(view_testing::tap(panel->dsMinBtn()));
    EXPECT_EQ(panel->textField()->text(), QStringLiteral("0"));
    EXPECT_NE(view_testing::findLabel(QStringLiteral("余额不足")), nullptr);
}

TEST_F(BettingPanelTest, FollowsOfTheCurrentIssueOnlyAndOfCardsThatRead)
{
    answerOrders(FakeReply::json(QJsonObject{{"flag", 1}, {"leftmoney", 700}}));
    room.minimum = 500;  // the room's limits do not apply to a follow
    room.maximum = 600;
    // The play id "01" on the card is sent as "1", and the card shown afterwards carries "1" too.
    CustomAlertView::sharedAlert()->followWithModel({QStringLiteral("张三"), QStringLiteral("880001@大单@100@01@4.6@107")},
                                                    [](const QString &) {});
    panel->genTouZhu(card(QStringLiteral("880001@大单@100@01@4.6@107")));
    ASSERT_TRUE(server.waitForRequests(orderPath, 1));
    const RecordedRequest request = server.requests(orderPath).first();
    // The fields change places on the way from card to order: the card has amount, play id, odds
    // and rule id, while betstr has rule id, odds and then amount.
    EXPECT_EQ(value(request, "betstr"), QStringLiteral("大单,107,4.6,100"));
    EXPECT_EQ(value(request, "playid"), QStringLiteral("1"));
    EXPECT_EQ(value(request, "issue"), QStringLiteral("880001"));
    EXPECT_EQ(value(request, "money"), QStringLiteral("100"));
    EXPECT_EQ(value(request, "roomid"), QStringLiteral("R&8"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !room.cards.isEmpty(); }));
    EXPECT_EQ(room.cards.first(), (QStringList{"880001", "大单", "100", "1", "4.6", "107"}));
    EXPECT_EQ(room.remain, QStringLiteral("700.00 元宝"));
    EXPECT_FALSE(panel->isOpen()) << "a follow leaves the panel as it was";
    EXPECT_EQ(CustomAlertView::sharedAlert()->cus(), nullptr) << "the confirmation ended";

    // Each body breaks a single rule of an otherwise good card, so none of them can be refused for
    // another's reason. In the last one the odds field is no number.
    const QString refused[] = {
        QStringLiteral("880000@大@100@1@2.0@100"),              // an older issue
        QStringLiteral("880001@大@100@1@2.0"),                  // too few fields
        QStringLiteral("880001@大@1e2@1@2.0@100"),              // amount does not read
        QStringLiteral("880001@大,999,9.9,1@100@1@2.0@100"),  // a name that rewrites betstr
        QStringLiteral("880001@大@100@1@2.0&money=1@100"),
    };
    for (const QString &body : refused)
        panel->genTouZhu(card(body));
    // The same good card is now refused for the balance alone, as 50 does not cover 100. This
    // refusal shows the rich text with the recharge link.
    room.remain = QStringLiteral("50 元宝");
    panel->genTouZhu(card(QStringLiteral("880001@大@100@1@2.0@100")));  // above the balance
    EXPECT_NE(shownRichText(), nullptr);
    // Waits until an order sent by now would have arrived. Counting at once could miss one still
    // on its way.
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_EQ(server.requests(orderPath).size(), 1) << "nothing else was placed";
    EXPECT_EQ(room.cards.size(), 1);
}

// A follow goes while the balance covers its amount, the whole balance included.
TEST_F(BettingPanelTest, AFollowOfTheWholeBalanceGoesAndOneAboveItAsksForARecharge)
{
    answerOrders(FakeReply::json(QJsonObject{{"flag", 1}, {"leftmoney", 0}}));
    const QString body = QStringLiteral("880001@大@100@1@2.0@100");
    const struct {
        // The balance is compared with its decimals: 100.00 and 100.01 cover a bet of 100, while
        // 99.99 does not and must not be rounded up.
        QString remain;
        bool sent;
    } cases[] = {
        {QStringLiteral("100 元宝"), true},
        {QStringLiteral("100.00 元宝"), true},
        {QStringLiteral("100.01 元宝"), true},
        {QStringLiteral("99.99 元宝"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.remain.toStdString());
        const int before = int(server.requests(orderPath).size());
        // Set anew in each case, because the reply to the one before has put the balance at 0.00.
        room.remain = c.remain;
        CustomAlertView::sharedAlert()->followWithModel({QStringLiteral("张三"), body}, [](const QString &) {});
        panel->genTouZhu(card(body));
        if (c.sent) {
            ASSERT_TRUE(server.waitForRequests(orderPath, before + 1));
            EXPECT_EQ(value(server.requests(orderPath).last(), "money"), QStringLiteral("100"));
            // This change shows that the reply was handled. Without the wait, a late reply could
            // overwrite the balance the next case has just set.
            ASSERT_TRUE(testing_support::waitUntil([&] { return room.remain == QStringLiteral("0.00 元宝"); }));
            continue;
        }
        ASSERT_NE(shownRichText(), nullptr) << "the recharge pop-up";
        EXPECT_EQ(shownRichText()->text(), BetChecks::rechargeMarkup());
        CustomAlertView::sharedAlert()->DetermineTishi();
        ASSERT_TRUE(testing_support::waitUntil([] { return !CustomAlertView::sharedAlert()->blackView(); }));
        ASSERT_TRUE(testing_support::waitUntilAnswered());
        EXPECT_EQ(server.requests(orderPath).size(), before) << "nothing was placed";
    }
}

TEST_F(BettingPanelTest, AFollowConfirmedAfterTheClockMovedOnIsRefusedAsThePanelRefuses)
{
    answerOrders(FakeReply::json(QJsonObject{{"flag", 1}, {"leftmoney", 700}}));
    const QString body = QStringLiteral("880001@大单@100@01@4.6@107");
    const struct {
        DrawState state;
        bool notTouZhuTime;
        QString alert;
    } cases[] = {
        {DrawState::Sealed, false, QStringLiteral("已封盘，停止下注")},
        {DrawState::Waiting, false, QStringLiteral("已封盘，停止下注")},
        {DrawState::Maintenance, false, QStringLiteral("已封盘，停止下注")},
        {DrawState::SaleStopped, false, QStringLiteral("已封盘，停止下注")},
        {DrawState::OutsideSaleHours, true, QStringLiteral("还未到投注时间噢")},
    };
    for (const auto &c : cases) {
        // The state's number is part of the trace because four of the cases share one alert text.
        SCOPED_TRACE(c.alert.toStdString() + " " + std::to_string(int(c.state)));
        CustomAlertView::sharedAlert()->followWithModel({QStringLiteral("张三"), body}, [](const QString &) {});
        // Changed after the confirmation is up and before it is confirmed, so the state must be
        // checked when the follow is placed and not just when it is offered.
        room.state = c.state;
        room.notTouZhuTime = c.notTouZhuTime;
        panel->genTouZhu(card(body));
        // Read right after the call with no wait: a refused follow ends its confirmation within
        // genTouZhu.
        EXPECT_EQ(CustomAlertView::sharedAlert()->cus(), nullptr) << "the confirmation ended";
        ASSERT_TRUE(testing_support::waitUntil([&] { return view_testing::findLabel(c.alert) != nullptr; }));
        CustomAlertView::sharedAlert()->DetermineTishi();
        ASSERT_TRUE(testing_support::waitUntil([] { return !CustomAlertView::sharedAlert()->blackView(); }));
    }
    // Open again, the follow goes: the only order sent.
    room.state = DrawState::Open;
    room.notTouZhuTime = false;
    panel->genTouZhu(card(body));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !room.cards.isEmpty(); }));
    // This one order is the last follow's, so the five refused ones sent nothing.
    EXPECT_EQ(server.requests(orderPath).size(), 1);
}

// Once the panel (and so the room) has gone, an order's reply leaves the room alone.
TEST_F(BettingPanelTest, ABetReplyAfterThePanelHasGoneLeavesTheRoomAlone)
{
    // The reply is held back 300 ms so that the panel can be deleted while its order is still out.
    answerOrders(FakeReply::json(QJsonObject{{"flag", 1}, {"msg", "ok"}, {"leftmoney", 1}}).delayed(300));
    panel->touZhuBtnClick();
    bet(QStringLiteral("100"));
    // The fixture's room lives on, so its cards and balance can still be read to see whether the
    // reply touched them.
    delete panel;
    panel = nullptr;
    // The reply must have come in before the checks below, or they would hold merely because
    // nothing had happened yet.
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_TRUE(room.cards.isEmpty());
    // Had the reply been applied, the balance would read "1.00 元宝".
    EXPECT_EQ(room.remain, QStringLiteral("1000 元宝"));
    EXPECT_FALSE(CustomAlertView::sharedAlert()->blackView());
}

TEST_F(BettingPanelTest, AFollowBetsTheRoomsOwnRuleAtTheRoomsOddsAndRefusesACardTheRoomDoesNotOffer)
{
    answerOrders(FakeReply::json(QJsonObject{{"flag", 1}, {"leftmoney", 700}}));
    // The card's rule id is looked up in the room, and its name and odds must then agree with that
    // rule: 777 is unknown, 100 is called 大 and not 小, and 107 pays 4.6 and not 9.9. The play id
    // is not compared but replaced by the room's own, so 999 goes out as 1 and 7 as 3.
    const struct {
        const char *name;
        QString body;
        QString refusal;   // empty: the follow goes
        QString betstr;    // what it sends
        QString playId;
    } cases[] = {
        {"a rule the room lacks", QStringLiteral("880001@大@50@999@99.0@777"), QStringLiteral("本房间没有该玩法,无法跟投")},
        {"another rule's name", QStringLiteral("880001@小@100@1@2.0@100"), QStringLiteral("本房间没有该玩法,无法跟投")},
        {"odds the room does not pay", QStringLiteral("880001@大单@100@1@9.9@107"), QStringLiteral("该注赔率与本房间不符,无法跟投")},
        {"a play id of its own", QStringLiteral("880001@大单@100@999@4.6@107"), {}, QStringLiteral("大单,107,4.6,100"), QStringLiteral("1")},
        {"two decimals on the third page", QStringLiteral("880001@蓝@100@7@3.15@302"), {}, QStringLiteral("蓝,302,3.15,100"), QStringLiteral("3")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = int(server.requests(orderPath).size());
        CustomAlertView::sharedAlert()->followWithModel({QStringLiteral("张三"), c.body}, [](const QString &) {});
        panel->genTouZhu(card(c.body));
        if (c.refusal.isEmpty()) {
            ASSERT_TRUE(server.waitForRequests(orderPath, before + 1));
            const RecordedRequest request = server.requests(orderPath).last();
            EXPECT_EQ(value(request, "betstr"), c.betstr);
            EXPECT_EQ(value(request, "playid"), c.playId);
            // Takes the expected values out of betstr by position: "大单,107,4.6,100" has 107 in
            // field 1 and 4.6 in field 2. The separate parameters must agree with the string.
            EXPECT_EQ(value(request, "ruleid"), c.betstr.section(u',', 1, 1));
            EXPECT_EQ(value(request, "odds"), c.betstr.section(u',', 2, 2));
            // The follow's confirmation has to be gone before the next case puts up its own.
            ASSERT_TRUE(testing_support::waitUntil([&] { return CustomAlertView::sharedAlert()->cus() == nullptr; }));
            continue;
        }
        EXPECT_EQ(CustomAlertView::sharedAlert()->cus(), nullptr) << "the confirmation ended";
        ASSERT_TRUE(testing_support::waitUntil([&] { return view_testing::findLabel(c.refusal) != nullptr; }));
        CustomAlertView::sharedAlert()->DetermineTishi();
        ASSERT_TRUE(testing_support::waitUntil([] { return !CustomAlertView::sharedAlert()->blackView(); }));
        EXPECT_EQ(server.requests(orderPath).size(), before) << "nothing was placed";
    }
}
