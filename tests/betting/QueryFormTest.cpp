/*
 * Drives the query form by taps as a user would and reads the outcome from its fields, from the
 * screen on top of the navigation stack and from the query the fake server recorded. The form
 * takes a game, a record kind and a first and last day; the confirm button either opens the list
 * screen, which then asks the server, or raises a pop-up and sends nothing. The time is fixed
 * before a form is created, since the form fills both day fields with today.
 */
#include "betting/recordResultVC.h"
#include "betting/recordVC.h"
#include "platform/core/Clock.h"
#include "platform/views/Button.h"
#include "platform/views/DatePicker.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/TextField.h"
#include "tests/betting/BettingScreens.h"

namespace {

const QString formRecordsPath = QStringLiteral("/Api/Betting/GetBettingRecordList");

class QueryFormTest : public BettingScreenTest {
protected:
    // The base SetUp has to come first: it starts the server and builds the navigation stack that
    // open() pushes onto.
    void SetUp() override
    {
        BettingScreenTest::SetUp();
        answerPagesOf(formRecordsPath);
        // 2017-05-02 in GMT+8 while still 1 May in UTC.
        const qint64 now = QDateTime::fromString(QStringLiteral("2017-05-01T20:00:00Z"), Qt::ISODate)
                               .toMSecsSinceEpoch();
        // 20:00 UTC plus 8 hours is 04:00 on 2 May, so a form that took the UTC day would show
        // 2017-05-01. The lambda copies the value because the local is gone when the clock is read
        // later.
        Clock::setSource([now] { return now; });
    }
    recordVC *open(qint64 lottery = 0)
    {
        auto *form = new recordVC;
        // Set before push(), so that the view is laid out with the game already chosen.
        form->setLotteryID(lottery);
        push(form);
        return form;
    }
    // The list screen the confirm button opened, or nullptr.
    recordResultVC *openedList() const { return qobject_cast<recordResultVC *>(navigation->topViewController()); }
    // Turns a date wheel one row up (earlier) by a tap on the row above the
    // middle, and lets the wheel glide there.
    void turnEarlier(DatePicker *picker, int wheel)
    {
        // Takes the last row as the middle one, so this works while the wheel stands on its latest
        // value, as it does when the panel has just opened on today. From any other row the tap
        // would land elsewhere.
        const QPointF middle = picker->pointOfRow(wheel, picker->columnTexts(wheel).last());
        view_testing::tapAt(picker->convertPoint(middle - QPointF(0, DatePicker::rowHeight), nullptr));
        clock.advance(450);
    }
};

}  // namespace

TEST_F(QueryFormTest, TheSameDayTwiceOpensTheListOfThatGameAndDay)
{
    recordVC *form = open(3);
    EXPECT_EQ(form->gameTypeField()->text(), QStringLiteral("加拿大28"));
    EXPECT_EQ(form->recordField()->text(), QStringLiteral("投注记录"));
    EXPECT_EQ(form->startTimeField()->text(), QStringLiteral("2017-05-02")) << "today in GMT+8";
    EXPECT_EQ(form->endTimeField()->text(), QStringLiteral("2017-05-02"));

    // Equal days are a valid range of one day; the next test shows that just a first day later
    // than the last is refused.
    ASSERT_TRUE(view_testing::tap(form->confirmBtn()));
    recordResultVC *list = openedList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitForRequests(1));
    const QUrlQuery query = server.requests(formRecordsPath).first().query;
    EXPECT_EQ(query.queryItemValue(QStringLiteral("lotteryId")), QStringLiteral("3"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("startdate")), QStringLiteral("2017-05-02"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("enddate")), QStringLiteral("2017-05-02"));
    EXPECT_TRUE(form->confirmBtn()->isEnabled());
}

TEST_F(QueryFormTest, AFirstDayAfterTheLastShowsThePopUpAndOpensNothing)
{
    recordVC *form = open();
    // Buttons 0 to 3 stand for game, record kind, first day and last day; arrow() takes the same
    // index. While a panel is open its arrow shows the "-an" image.
    ASSERT_TRUE(view_testing::tap(form->choiceButton(3)));
    ASSERT_TRUE(form->datePicker());
    EXPECT_EQ(Images::nameOf(form->arrow(3)->image()), QStringLiteral("img_jlcx_xl_sanjiao-an"));
    // Wheel 2 holds the days. The last day goes from 2 to 1 May while the first stays on 2 May,
    // which makes the range run backwards.
    turnEarlier(form->datePicker(), 2);
    EXPECT_EQ(form->endTimeField()->text(), QStringLiteral("2017-05-01"));
    form->viewRemove();

    ASSERT_TRUE(view_testing::tap(form->confirmBtn()));
    ASSERT_TRUE(testing_support::waitUntil([] { return view_testing::findLabel(QStringLiteral("开始时间超过了结束时间")); }));
    EXPECT_FALSE(form->confirmBtn()->isEnabled());
    EXPECT_EQ(navigation->topViewController(), form);

    // The button stays disabled while the pop-up is up, and confirming the pop-up is what enables
    // it again.
    CustomAlertView::sharedAlert()->DetermineTishi();
    ASSERT_TRUE(testing_support::waitUntil([&] { return form->confirmBtn()->isEnabled(); }));
    // A count of 0 proves something only once the network is quiet; a request still on its way
    // would otherwise slip past the check.
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_EQ(requestCount(), 0);
}

TEST_F(QueryFormTest, DropDownsChooseTheGameAndTheOnlyRecordKind)
{
    const struct {
        const char *game;
        const char *lottery;
    } games[] = {{"北京28", "1"}, {"全部", "0"}, {"加拿大28", "3"}};
    // The form starts on 北京28, so the first round picks the game already chosen, the second goes
    // to 全部, sent as 0, and the third to another game.
    recordVC *form = open(1);
    EXPECT_EQ(form->gameTypeField()->text(), QStringLiteral("北京28"));
    for (const auto &g : games) {
        SCOPED_TRACE(g.game);
        ASSERT_TRUE(view_testing::tap(form->choiceButton(0)));
        for (const QString &game : recordVC::gameArr())
            EXPECT_TRUE(view_testing::findLabel(game)) << game.toStdString();
        ASSERT_TRUE(view_testing::tap(view_testing::findLabel(QString::fromUtf8(g.game))));
        EXPECT_FALSE(form->bgView()) << "choosing closes the drop-down";
        EXPECT_EQ(form->gameTypeField()->text(), QString::fromUtf8(g.game));
        EXPECT_EQ(Images::nameOf(form->arrow(0)->image()), QStringLiteral("img_jlcx_xl_sanjiao"));

        // Forgets the requests of the round before, so that first() below is the one this choice
        // caused. The page replies are registered again after it.
        server.clear();
        answerPagesOf(formRecordsPath);
        ASSERT_TRUE(view_testing::tap(form->confirmBtn()));
        ASSERT_TRUE(waitForRequests(1));
        EXPECT_EQ(server.requests(formRecordsPath).first().query.queryItemValue(QStringLiteral("lotteryId")),
                  QString::fromUtf8(g.lottery));
        navigation->popViewController(false);
        // The next round taps the form, so it must be the top screen again first.
        ASSERT_TRUE(testing_support::waitUntil([&] { return navigation->topViewController() == form; }));
    }

    ASSERT_TRUE(view_testing::tap(form->choiceButton(1)));
    const auto rows = view_testing::findViews([](View *view) { return qobject_cast<TableViewCell *>(view); });
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(view_testing::findLabel(QStringLiteral("投注记录")));
    // A point outside the list of choices, so the tap reaches the cover behind it.
    view_testing::tapAt(QPointF(20, 600));
    EXPECT_FALSE(form->bgView()) << "a tap on the cover closes the drop-down";
}

TEST_F(QueryFormTest, TheDatePanelOffersDaysFrom2015ToTodayAndWritesTheField)
{
    recordVC *form = open();
    // A first day chosen before: opening its panel shows today at once.
    ASSERT_TRUE(view_testing::tap(form->choiceButton(2)));
    turnEarlier(form->datePicker(), 2);
    EXPECT_EQ(form->startTimeField()->text(), QStringLiteral("2017-05-01"));
    form->viewRemove();
    ASSERT_TRUE(view_testing::tap(form->choiceButton(2)));
    // Opening the panel writes the picker's start value, today, into the field without any turn of
    // a wheel, so the 1 May chosen before is lost.
    EXPECT_EQ(form->startTimeField()->text(), QStringLiteral("2017-05-02"));

    DatePicker *picker = form->datePicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->minimumDate(), QDate(2015, 1, 1));
    EXPECT_EQ(picker->maximumDate(), QDate(2017, 5, 2));
    EXPECT_EQ(picker->date(), QDate(2017, 5, 2));
    EXPECT_EQ(picker->columnTexts(0).first(), QStringLiteral("2015年"));
    EXPECT_EQ(picker->columnTexts(0).last(), QStringLiteral("2017年"));
    EXPECT_EQ(picker->columnTexts(1).last(), QStringLiteral("5月"));
    EXPECT_EQ(picker->columnTexts(2).last(), QStringLiteral("2日"));

    // Wheel 1 holds the months: one row up from May keeps the day and gives 2 April.
    turnEarlier(picker, 1);
    EXPECT_EQ(form->startTimeField()->text(), QStringLiteral("2017-04-02"));
    EXPECT_EQ(form->endTimeField()->text(), QStringLiteral("2017-05-02")) << "only the panel's own field";
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("bet_record_query_form")).isEmpty());

    // The picker lies over the cover, whose taps close the panel; a tap on the picker itself must
    // not count as one of those.
    ASSERT_TRUE(view_testing::tap(picker));
    EXPECT_TRUE(form->bgView()) << "a tap on the picker keeps the panel";
    view_testing::tapAt(QPointF(20, 600));
    EXPECT_FALSE(form->bgView());
    EXPECT_EQ(Images::nameOf(form->arrow(2)->image()), QStringLiteral("img_jlcx_xl_sanjiao"));
}
