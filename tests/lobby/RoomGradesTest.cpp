/*
 * Drives the grades screen against the fake server: the parent it asks for, how a reply fills its
 * three cards, what a tap on a card or an odds button sends and opens, and what stays when there
 * is no list or no network. Tests usually call openGrades, which sets the reply and pushes the
 * screen, and then answered, which waits until the reply is applied. Only then are texts read and
 * views tapped. Buttons are found by tag: 1000 to 1002 are the cards, 10001 is the odds button of
 * the second grade.
 */
#include "agency/BackWaterRule.h"
#include "betting/PeiLvInfoView.h"
#include "lobby/HouseGradesViewController.h"
#include "lobby/HouseListViewController.h"
#include "platform/views/Button.h"
#include "platform/views/Font.h"
#include "platform/views/ImageView.h"
#include "tests/lobby/RoomsTesting.h"

using namespace rooms_testing;
using testing_support::waitUntilAnswered;
using testing_support::waitUntil;

namespace {

class RoomGradesTest : public RoomsTest {
protected:
    // Takes any JSON value as the result, so a test can send a text or an object where a list
    // belongs; the flag is 1 in each case. The reply is set before the push, so the screen's first
    // request finds it.
    HouseGradesViewController *openGrades(qint64 lotteryID, const QJsonValue &result)
    {
        server.on("GET", roomsPath, FakeReply::json(QJsonObject{{"flag", 1}, {"result", result}}));
        auto *grades = new HouseGradesViewController;
        grades->setLotteryID(lotteryID);
        navigation->pushViewController(grades, false);
        return grades;
    }
    // The order matters: no overlay is up before the request starts either, so the overlay count
    // means something only once the request has arrived. `requests` is the total recorded since
    // the server was last cleared, not the number of new ones.
    bool answered(int requests = 1)
    {
        return server.waitForRequests(roomsPath, requests) && waitUntil([] { return overlaysLeft() == 0; }) &&
               waitUntilAnswered();
    }
    // Gives null unless exactly one view carries the tag and that view is a Button, so a duplicate
    // is never picked by chance.
    static Button *cardWithTag(int tag)
    {
        const QList<View *> found = view_testing::findViews([tag](View *v) { return v->tag() == tag; });
        return found.size() == 1 ? qobject_cast<Button *>(found.first()) : nullptr;
    }
    // Name, info and people count, in that order, of the card at a zero-based position.
    static QStringList cardTexts(HouseGradesViewController *grades, int card)
    {
        return {grades->houseNameLabArr().at(card)->text(), grades->houseInfLabArr().at(card)->text(),
                grades->peopleNumLabs().at(card)->text()};
    }
};

// Ids and people counts come both as numbers and as text, such as 33 beside "35/b" and 12 beside
// "8", and must show alike. There are four grades for three cards, so the last one has no card.
const QJsonArray fourGrades = {grade(33, "初级房", "1元起", 12), grade("35/b", "中级房", "10元起", "8"),
                               grade(36, "高级房", "100元起", 1234567), grade(37, "贵宾房", "1000元起", 1)};

}  // namespace

TEST_F(RoomGradesTest, TheLotteryPicksItsParentAndTheFirstGradesFillTheCardsInReplyOrder)
{
    // Lottery 1 must ask for parent 1 and gets two grades, which leaves the third card on its
    // placeholders. Lottery 3 must ask for parent 34 and gets four, one more than there are cards.
    struct Case {
        qint64 lottery;
        const char *parent;
        int grades;
    } cases[] = {{1, "1", 2}, {3, "34", 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lottery);
        // Without this, first() below would return the request of the previous lottery, and its
        // entry check would be counted again.
        server.clear();
        navigation->popToRootViewController(false);
        QJsonArray first;
        for (int i = 0; i < c.grades; ++i)
            first.append(fourGrades.at(i));
        HouseGradesViewController *grades = openGrades(c.lottery, first);
        ASSERT_TRUE(answered());
        const QUrlQuery query = server.requests(roomsPath).first().query;
        EXPECT_EQ(query.queryItemValue(QStringLiteral("parentID")), QString::fromLatin1(c.parent));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("lottery_id")), QString::number(c.lottery));
        EXPECT_EQ(grades->dataArr().size(), c.grades) << "every grade is kept, with a card or not";
        EXPECT_EQ(cardTexts(grades, 0), (QStringList{"初级房", "(1元起)", "12 人"}));
        EXPECT_EQ(cardTexts(grades, 1), (QStringList{"中级房", "(10元起)", "8 人"}));
        const QStringList third = c.grades > 2 ? QStringList{"高级房", "(100元起)", "1234567 人"}
                                               : QStringList{"获取中", "获取中", "0 人"};
        EXPECT_EQ(cardTexts(grades, 2), third);
        for (int card = 0; card < 3; ++card) {
            Label *people = grades->peopleNumLabs().at(card);
            // A label of its own gives the text's natural width, whatever frame the screen has
            // laid out. The card's label must be exactly that wide, but at most 100.
            Label measure;
            measure.setFont(Font::system(16));
            measure.setText(people->text());
            EXPECT_EQ(people->frame().width(), qMin<qreal>(100, measure.sizeThatFits(QSizeF(100, 0)).width()));
            EXPECT_LE(grades->peopleImgViews().at(card)->frame().right(), people->frame().left())
                << "the icon stands beside its label";
        }
        // The third card asks nothing without a grade of its own.
        ASSERT_TRUE(view_testing::tap(cardWithTag(1002)));
        // Lets a check that the tap may have started reach the server first; otherwise a count of
        // 0 would prove nothing.
        ASSERT_TRUE(waitUntilAnswered());
        EXPECT_EQ(server.requests(entryPath).size(), c.grades > 2 ? 1 : 0);
    }
}

TEST_F(RoomGradesTest, AGradesReplyWithoutAListKeepsThePlaceholdersAndTheCardsAskNothing)
{
    // An empty list, a text and an object, each under flag 1: none of them supplies a grade, so
    // the cards keep their first texts and a tap finds no id to ask with.
    for (const QJsonValue &result : {QJsonValue(QJsonArray{}), QJsonValue("x"), QJsonValue(QJsonObject{{"id", 1}})}) {
        server.clear();
        navigation->popToRootViewController(false);
        HouseGradesViewController *grades = openGrades(3, result);
        ASSERT_TRUE(answered());
        EXPECT_EQ(cardTexts(grades, 0), (QStringList{"获取中", "获取中", "0 人"}));
        ASSERT_TRUE(view_testing::tap(cardWithTag(1000)));
        ASSERT_TRUE(waitUntilAnswered());
        EXPECT_TRUE(server.requests(entryPath).isEmpty());
    }
    // The bar's back button, over the cards, leaves the screen.
    ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("返回"))));
    // The stack held the root and the grades screen, so one controller left means the screen was
    // popped.
    EXPECT_TRUE(waitUntil([&] { return navigation->viewControllers().size() == 1; }));
}

TEST_F(RoomGradesTest, TheEntryCheckSendsTheIdsEncodedAndTheAddressAsKeptAndOpensTheGradesRooms)
{
    HouseGradesViewController *grades = openGrades(3, QJsonArray{grade(7, "初级房", "", 1), grade("35/b&c", "中级房", "", 2)});
    ASSERT_TRUE(answered());
    server.on("GET", entryPath, FakeReply::json(QJsonObject{{"flag", 1}}));
    ASSERT_TRUE(view_testing::tap(cardWithTag(1001)));
    ASSERT_TRUE(server.waitForRequests(entryPath, 1));
    const RecordedRequest check = server.requests(entryPath).first();
    EXPECT_EQ(check.query.queryItemValue(QStringLiteral("memberid"), QUrl::FullyDecoded), awkwardMemberID);
    // Sent without encoding, "35/b&c" would end at "35/b" and its "c" would become a separate key.
    // Decoding the received value fully allows comparison with the id itself, and the count of
    // three keys below rules out such a split.
    EXPECT_EQ(check.query.queryItemValue(QStringLiteral("roomid"), QUrl::FullyDecoded), QStringLiteral("35/b&c"));
    EXPECT_EQ(check.query.queryItems().size(), 3) << "no id spilled into a key of its own";
    // The address is compared in its raw form, because decoding would hide it if the screen had
    // encoded it on the way.
    EXPECT_EQ(rawQueryValue(entryPath, QStringLiteral("client_Ip")), clientIp);

    ASSERT_TRUE(waitUntil([&] { return qobject_cast<HouseListViewController *>(navigation->topViewController()); }));
    auto *list = qobject_cast<HouseListViewController *>(navigation->topViewController());
    EXPECT_EQ(list->parentID(), 35) << "the integer value of the grade's id";
    EXPECT_EQ(list->lotteryID(), 3);
    navigation->popViewController(false);
    // The pointer comparison makes sure the same grades screen is back. Its overlays must be gone
    // too before the next card is tapped.
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == grades && overlaysLeft() == 0; }));
    ASSERT_TRUE(view_testing::tap(cardWithTag(1000)));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<HouseListViewController *>(navigation->topViewController()); }));
    EXPECT_EQ(qobject_cast<HouseListViewController *>(navigation->topViewController())->parentID(), 7);
}

TEST_F(RoomGradesTest, TheOddsButtonOpensItsGradesSheetOnDimmedBlackWhoseLinkOpensTheRebateRules)
{
    HouseGradesViewController *grades = openGrades(1, fourGrades);
    ASSERT_TRUE(answered());
    view_testing::saveShot(QStringLiteral("room_grades"));
    // Searches the views anew at each call, so the same lambda serves before and after a sheet
    // opens.
    const auto sheets = [] {
        return view_testing::findViews([](View *v) { return qobject_cast<PeiLvInfoView *>(v) != nullptr; });
    };

    // The refused answer goes first, while no sheet exists, so an empty search afterwards shows
    // that none was opened.
    server.on("GET", oddsPath, FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "x"}}));
    ASSERT_TRUE(view_testing::tap(cardWithTag(10001)));
    ASSERT_TRUE(server.waitForRequests(oddsPath, 1));
    ASSERT_TRUE(waitUntil([] { return overlaysLeft() == 0; }));
    EXPECT_TRUE(sheets().isEmpty()) << "only an answer with flag 1 opens the sheet";

    const QJsonArray rows = {QJsonObject{{"name", "大小单双"}, {"Info", "1.98倍"}}};
    server.on("GET", oddsPath,
              FakeReply::json(QJsonObject{{"flag", 1}, {"result", rows}, {"description", "中级房特殊说明"}}));
    ASSERT_TRUE(view_testing::tap(cardWithTag(10001)));
    ASSERT_TRUE(waitUntil([&] { return sheets().size() == 1; }));
    // Takes the last request because the refused one is recorded on the same path. The id "35/b"
    // is the second grade's, which ties tag 10001 to the second card.
    EXPECT_EQ(server.requests(oddsPath).last().query.queryItemValue(QStringLiteral("roomid"), QUrl::FullyDecoded),
              QStringLiteral("35/b"));
    auto *sheet = qobject_cast<PeiLvInfoView *>(sheets().first());
    EXPECT_EQ(sheet->superview(), grades->view());
    EXPECT_EQ(sheet->backgroundColor(), QColor::fromRgbF(0, 0, 0, 0.6));
    EXPECT_EQ(sheet->descriptionStr(), QStringLiteral("中级房特殊说明"));
    EXPECT_EQ(overlaysLeft(), 0);
    view_testing::saveShot(QStringLiteral("room_grades_odds"));

    // Calls the sheet's link handler directly, with the link text as its value and no text view,
    // instead of finding the link's place on the screen.
    sheet->ct_textDisplayView(nullptr, {{QStringLiteral("key"), QStringLiteral("$")},
                                        {QStringLiteral("value"), PeiLvInfoView::linkText()}});
    EXPECT_TRUE(waitUntil([&] { return qobject_cast<BackWaterRule *>(navigation->topViewController()) != nullptr; }));
}

TEST_F(RoomGradesTest, WithoutNetworkItAsksNothingAndSaysSoOnAppearingAndOnATap)
{
    // Set before the screen opens, because the check on appearing is the first thing tested.
    // Appearing and tapping show different texts, so each message can be told from the other.
    AppState::shared()->networkStatus = QStringLiteral("NotReachable");
    openGrades(3, fourGrades);
    EXPECT_TRUE(view_testing::findLabel(QStringLiteral("哎呦,网络开小差了")));
    ASSERT_TRUE(waitUntilAnswered());
    EXPECT_TRUE(server.requests(roomsPath).isEmpty());
    EXPECT_EQ(overlaysLeft(), 0);
    // Takes down the notice shown on appearing, so that the tap is tested apart from it.
    Common::unShowNoNetWork();
    ASSERT_TRUE(view_testing::tap(cardWithTag(1000)));
    EXPECT_TRUE(view_testing::findLabel(QStringLiteral("请检查您的网络")));
    ASSERT_TRUE(waitUntilAnswered());
    EXPECT_TRUE(server.requests(entryPath).isEmpty());
}
