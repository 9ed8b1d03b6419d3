/*
 * Runs each kind of answer to the entry check through the two screens that ask for it, the grades
 * and the room list, and compares the screen left on top and the alerts shown. entryCases() holds
 * the table, the fixture serves both screens' lists and taps into one of them, and the test loops
 * over rows and screens. Each pass signs in and pops to the root first, because an earlier answer
 * may have dropped the sign-in or left screens pushed.
 */
#include "chatroom/views/ChatRoomViewController.h"
#include "lobby/HouseGradesViewController.h"
#include "lobby/HouseListCell.h"
#include "lobby/HouseListViewController.h"
#include "platform/views/Button.h"
#include "tests/lobby/RoomsTesting.h"
#include "ui/Mytable.h"

using namespace rooms_testing;
using testing_support::waitUntil;

namespace {

// One answer and its outcome on both screens. The two "opens" fields are class names of the screen
// on top afterwards; the asking screen's own name means that it stayed.
struct EntryCase {
    const char *name;
    FakeReply reply;
    // What each screen shows for it.
    const char *gradesOpens;
    QStringList gradesAlerts;
    const char *listOpens;
    QStringList listAlerts;
    bool droppedNotice;
};

const QString refused = QStringLiteral("您的等级不足");

QList<EntryCase> entryCases()
{
    // Each flag comes with the same message, so a row that expects another text, or none, also
    // shows that this message was not displayed.
    const auto reply = [](int flag) { return FakeReply::json(QJsonObject{{"flag", flag}, {"msg", refused}}); };
    // The screens part in two rows: for flag 7 and for a lost answer the grades show an alert,
    // while the room list stays silent.
    return {
        {"allowed", reply(1), "HouseListViewController", {}, "ChatRoomViewController", {}, false},
        {"refused", reply(0), "HouseGradesViewController", {refused}, "HouseListViewController", {refused}, false},
        {"sign-in dropped", reply(-2), "HouseGradesViewController", {}, "HouseListViewController", {}, true},
        {"banned", reply(-3), "HouseGradesViewController", {QStringLiteral("您的账号已被封禁")}, "HouseListViewController",
         {QStringLiteral("您的账号已被封禁")}, false},
        {"message and sign-out", reply(-4), "HouseGradesViewController", {refused}, "HouseListViewController", {refused},
         false},
        {"another flag", reply(7), "HouseGradesViewController", {refused}, "HouseListViewController", {}, false},
        {"no answer", FakeReply::drop(), "HouseGradesViewController", {QStringLiteral("请检查您的网络")},
         "HouseListViewController", {}, false},
    };
}

class RoomEntryTest : public RoomsTest {
protected:
    void SetUp() override
    {
        RoomsTest::SetUp();
        // Both screens ask the same path, so parentID tells them apart: 34, which the grades send
        // for lottery 3, gets two grades, and another parent gets six rooms.
        server.on("GET", roomsPath, [](const RecordedRequest &request) {
            if (request.query.queryItemValue(QStringLiteral("parentID")) == QLatin1String("34"))
                return FakeReply::json(listReply({grade(33, "初级房", "1元起", 12), grade("35/b", "中级房", "10元起", 8)}));
            QJsonArray rooms;
            for (int i = 0; i < 6; ++i)
                rooms.append(house(QStringLiteral("r%1&x").arg(i), QStringLiteral("房间%1").arg(i), 3, "A,B", 2));
            return FakeReply::json(listReply(rooms));
        });
    }

    // Runs the entry check of the second grade and returns the screen on top once it is answered.
    QString enterGrade()
    {
        auto *grades = new HouseGradesViewController;
        grades->setLotteryID(3);
        navigation->pushViewController(grades, false);
        if (!waitUntil([&] { return grades->dataArr().size() == 2 && overlaysLeft() == 0; }))
            return QStringLiteral("no grades");
        const QList<View *> cards = view_testing::findViews([](View *v) { return v->tag() == 1001; });
        // Counted before the tap, because checks from earlier passes are still recorded: with 4 on
        // record, answeredTop waits for the fifth.
        const int asked = int(server.requests(entryPath).size());
        if (cards.size() != 1)
            return QStringLiteral("no card");
        // Near its top-left corner: a toast the room left may still stand in the window's middle.
        view_testing::tapAt(cards.first()->convertPoint(QPointF(20, 20), nullptr));
        return answeredTop(asked);
    }

    // Runs the entry check of the room at index 5 (row 2, right) and returns the screen on top once it is answered.
    QString enterRoom()
    {
        auto *list = new HouseListViewController;
        list->setLotteryID(3);
        list->setParentID(35);
        navigation->pushViewController(list, false);
        if (!waitUntil([&] { return list->dataArr().size() == 6 && overlaysLeft() == 0; }))
            return QStringLiteral("no rooms");
        // The room at index 5 sits in row 5 / 2 = 2 on side 5 % 2 = 1, so that row is brought into
        // view before its cell is fetched.
        list->myTableView()->scrollToRow(IndexPath{0, 2}, TableView::ScrollPosition::Bottom, false);
        auto *cell = static_cast<HouseListCell *>(list->myTableView()->cellForRow(IndexPath{0, 2}));
        const int asked = int(server.requests(entryPath).size());
        // The null check must stay first, since button(1) is called on the cell.
        if (!cell || !view_testing::tap(cell->button(1)))
            return QStringLiteral("no room button");
        return answeredTop(asked);
    }

    // The screen on top once the entry check after the `asked` earlier ones is answered.
    QString answeredTop(int asked)
    {
        if (!server.waitForRequests(entryPath, asked + 1))
            return QStringLiteral("no entry check");
        // The request reaching the server does not mean its answer was applied, so the top screen
        // is read only after both waits. A timeout of this one is not reported here; the test's
        // own overlay count catches it.
        waitUntil([] { return overlaysLeft() == 0; });
        EXPECT_TRUE(testing_support::waitUntilAnswered());
        return QString::fromLatin1(navigation->topViewController()->metaObject()->className());
    }
};

}  // namespace

TEST_F(RoomEntryTest, EachAnswerOfTheEntryCheckOpensOrShowsExactlyWhatItsScreenSays)
{
    for (const EntryCase &c : entryCases()) {
        for (const bool grades : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (grades ? " (grades)" : " (rooms)"));
            signIn();
            navigation->popToRootViewController(false);
            // Set before the screen is opened, so the tap inside enterGrade or enterRoom already
            // meets this row's answer.
            server.on("GET", entryPath, c.reply);
            const QString top = grades ? enterGrade() : enterRoom();
            EXPECT_EQ(top, QString::fromLatin1(grades ? c.gradesOpens : c.listOpens));
            EXPECT_EQ(overlaysLeft(), 0) << "no overlay is left";
            EXPECT_EQ(droppedNoticeShown(), c.droppedNotice);
            // The alert object is shared by all passes, so a notice still open is dismissed before
            // the alert texts are gathered and the next pass begins.
            if (CustomAlertView::sharedAlert()->dro())
                CustomAlertView::sharedAlert()->iknow();
            EXPECT_EQ(alertTextsClosingEach(), grades ? c.gradesAlerts : c.listAlerts);
        }
    }
}
