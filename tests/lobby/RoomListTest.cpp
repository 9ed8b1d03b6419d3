/*
 * Covers the room list from request to opened chat room: how rooms are laid out in pairs, what a
 * tap sends and hands on, the nickname asked for first, and how overlapping, failed or odd replies
 * change the rows. openList sets a reply and pushes the screen, and answered waits for it;
 * openAndPullAgain instead returns with two requests sent, for the tests about overlap. Request
 * totals run on within a test unless the server is cleared, so later waits name a higher number.
 */
#include "chatroom/views/ChatRoomViewController.h"
#include "lobby/HouseListCell.h"
#include "lobby/HouseListViewController.h"
#include "platform/views/Button.h"
#include "platform/views/Images.h"
#include "platform/views/RefreshControl.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "tests/lobby/RoomsTesting.h"
#include "ui/Mytable.h"
#include "ui/Nickname.h"

using namespace rooms_testing;
using testing_support::waitUntilAnswered;
using testing_support::waitUntil;

namespace {

const QString nicknamePath = QStringLiteral("/Api/User/ChangeUserInfo");

// Room i is called 房间i and has 100 + i people. The sixth differs from the rest: its id 16 and its
// level 2 are numbers where the others have text, so a list of six or more also tests their
// conversion.
QJsonArray rooms(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(house(i == 5 ? QJsonValue(16) : QJsonValue(QStringLiteral("r%1").arg(i)), QStringLiteral("房间%1").arg(i),
                          100 + i, QStringLiteral("A,B"), i == 5 ? QJsonValue(2) : QJsonValue(QStringLiteral("1"))));
    return list;
}

class RoomListTest : public RoomsTest {
protected:
    HouseListViewController *openList(const QJsonArray &result)
    {
        server.on("GET", roomsPath, FakeReply::json(listReply(result)));
        auto *list = new HouseListViewController;
        list->setLotteryID(3);
        list->setParentID(35);
        navigation->pushViewController(list, false);
        return list;
    }
    // Waits in this order because the overlay count is also 0 before the request begins.
    // `requests` is a running total, so a second list opened without clearing the server needs 2.
    bool answered(int requests = 1)
    {
        return server.waitForRequests(roomsPath, requests) && waitUntil([] { return overlaysLeft() == 0; }) &&
               waitUntilAnswered();
    }
    // Opens the list and pulls it down while its first request is on its way.
    HouseListViewController *openAndPullAgain()
    {
        // Sets no reply of its own: the caller must have set one that is slow enough for the first
        // request to be still open when the pull begins.
        auto *list = new HouseListViewController;
        list->setParentID(35);
        navigation->pushViewController(list, false);
        EXPECT_TRUE(server.waitForRequests(roomsPath, 1));
        list->refreshHeader()->beginRefreshing();
        EXPECT_TRUE(server.waitForRequests(roomsPath, 2));
        return list;
    }
    static HouseListCell *rowCell(HouseListViewController *list, int row)
    {
        // Scrolls before asking for the cell, since a row such as 2500 of a long list is far
        // outside the window.
        list->myTableView()->scrollToRow(IndexPath{0, row}, TableView::ScrollPosition::Bottom, false);
        return static_cast<HouseListCell *>(list->myTableView()->cellForRow(IndexPath{0, row}));
    }
    // Null while another kind of screen is on top, which makes it usable as a condition to wait
    // for.
    ChatRoomViewController *openedRoom() const
    {
        return qobject_cast<ChatRoomViewController *>(navigation->topViewController());
    }
};

}  // namespace

TEST_F(RoomListTest, RoomsGoTwoToARowWithTheirPicturesInTurnAndAnOddLastRoomAlone)
{
    // Five and six rooms both take three rows; only the right half of the last row tells them
    // apart. Without rooms there must be no row at all.
    struct Case {
        int rooms;
        int rows;
        bool lastRightShown;
    } cases[] = {{0, 0, false}, {5, 3, false}, {6, 3, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rooms);
        server.clear();
        navigation->popToRootViewController(false);
        HouseListViewController *list = openList(rooms(c.rooms));
        ASSERT_TRUE(answered());
        const QUrlQuery query = server.requests(roomsPath).first().query;
        EXPECT_EQ(query.queryItemValue(QStringLiteral("parentID")), QStringLiteral("35"));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("lottery_id")), QStringLiteral("3"));
        ASSERT_EQ(list->myTableView()->numberOfRows(0), c.rows);
        // Without rows there is no cell to look at, and the checks below would ask for row 0.
        if (c.rows == 0)
            continue;
        // Two cells share the width less 16, and the height follows at 51 to 38: a screen 396 wide
        // gives cells of 190 and rows of 255.
        EXPECT_DOUBLE_EQ(list->myTableView()->rectForRow(IndexPath{0, 0}).height(), (Screen::width() - 16) / 2 * 51 / 38);
        if (c.rooms == 6)
            view_testing::saveShot(QStringLiteral("room_list"));
        for (int index = 0; index < c.rooms; ++index) {
            // Row index / 2 and side index % 2 place a room, while its picture repeats after four:
            // index 5 is row 2, right, with fjlb_tu1.
            HouseListCell *cell = rowCell(list, index / 2);
            ASSERT_TRUE(cell);
            Button *button = cell->button(index % 2);
            EXPECT_FALSE(button->isHidden());
            EXPECT_EQ(Images::nameOf(button->backgroundImage()), QStringLiteral("fjlb_tu%1").arg(index % 4));
            EXPECT_EQ(cell->nameLabel(index % 2)->text(), QStringLiteral("房间%1").arg(index));
            EXPECT_EQ(cell->peopleLabel(index % 2)->text(), QStringLiteral("在线 %1 人").arg(100 + index));
        }
        // Row 2 is the last row for five rooms as well as for six, the only cases that get this
        // far.
        EXPECT_EQ(!rowCell(list, 2)->houseBtn->isHidden(), c.lastRightShown);
    }
}

TEST_F(RoomListTest, TheRightButtonOfTheThirdRowOpensTheSixthRoomWithItsValuesInOrder)
{
    HouseListViewController *list = openList(rooms(6));
    ASSERT_TRUE(answered());
    server.on("GET", entryPath, FakeReply::json(QJsonObject{{"flag", 1}}));
    // Right in row 2 is index 2 * 2 + 1 = 5, the room whose id and level come as numbers.
    ASSERT_TRUE(view_testing::tap(rowCell(list, 2)->houseBtn));
    ASSERT_TRUE(waitUntil([&] { return openedRoom() != nullptr; }));
    const RecordedRequest check = server.requests(entryPath).first();
    EXPECT_EQ(check.query.queryItemValue(QStringLiteral("roomid")), QStringLiteral("16"));
    EXPECT_EQ(check.query.queryItemValue(QStringLiteral("memberid"), QUrl::FullyDecoded), awkwardMemberID);
    EXPECT_EQ(check.query.queryItems().size(), 3);
    EXPECT_EQ(rawQueryValue(entryPath, QStringLiteral("client_Ip")), clientIp);
    const ChatRoom::Inputs &inputs = openedRoom()->room()->inputs();
    EXPECT_EQ(inputs.titleStr, QStringLiteral("房间5"));
    EXPECT_EQ(inputs.roomID, QStringLiteral("16")) << "the number id as text";
    // The room gets its own id as text above, and here the parent id that openList gave the list.
    EXPECT_EQ(inputs.roomID2, 35);
    EXPECT_EQ(inputs.lotteryID, 3);
    // The entry carries these as the single text "A,B", so the comma splits it into two titles.
    EXPECT_EQ(inputs.titleArray, (QStringList{"A", "B"}));
    EXPECT_EQ(inputs.room_level, QStringLiteral("2"));
}

TEST_F(RoomListTest, AMemberWithoutANicknameNamesHimselfFirstAndThenEntersWithoutASecondTap)
{
    server.on("GET", entryPath, FakeReply::json(QJsonObject{{"flag", 1}}));
    server.on("POST", nicknamePath, FakeReply::json(QJsonObject{{"flag", 1}}));
    CustomAlertView *alert = CustomAlertView::sharedAlert();
    // Cancelling comes first because it must leave neither a nickname nor an entry check behind.
    // The second pass then starts from the same state, with no check on record yet.
    for (const bool stores : {false, true}) {
        SCOPED_TRACE(stores ? "stored" : "cancelled");
        UserManager::sharedUser()->setNick_name({});
        UserManager::resetForTesting();  // the field as absent as after a sign-in without one
        navigation->popToRootViewController(false);
        HouseListViewController *list = openList(rooms(3));
        ASSERT_TRUE(answered(stores ? 2 : 1));
        ASSERT_TRUE(view_testing::tap(rowCell(list, 1)->button(0)));
        ASSERT_TRUE(waitUntil([alert] { return alert->nickView() != nullptr; }));
        // Gives an entry check sent along with the dialog time to be recorded, so that the empty
        // list below means none was sent.
        ASSERT_TRUE(waitUntilAnswered());
        EXPECT_TRUE(server.requests(entryPath).isEmpty()) << "no entry check before the nickname";
        if (!stores) {
            alert->quxiaoNick();
            ASSERT_TRUE(waitUntilAnswered());
            EXPECT_TRUE(server.requests(entryPath).isEmpty());
            EXPECT_EQ(navigation->topViewController(), list);
            continue;
        }
        alert->nickView()->nickText->setText(QStringLiteral("阿强"));
        ASSERT_TRUE(view_testing::tap(alert->nickView()->querenBut));
        // Nothing is tapped between confirming the nickname and this wait, so the room has to open
        // from the first tap. That was on row 1, left, which is index 2 and so the id "r2" below.
        ASSERT_TRUE(waitUntil([&] { return openedRoom() != nullptr; }));
        EXPECT_EQ(UserManager::sharedUser()->nick_name(), QStringLiteral("阿强"));
        EXPECT_EQ(server.requests(entryPath).first().query.queryItemValue(QStringLiteral("roomid")), QStringLiteral("r2"));
    }
}

TEST_F(RoomListTest, APullWhileARequestIsOnItsWayLeavesNoOverlayAndAnOverlayGoesWithItsScreen)
{
    // The delay keeps the first request open while the pull sends the second, so both overlays can
    // be counted at once.
    server.on("GET", roomsPath, FakeReply::json(listReply(rooms(4))).delayed(600));
    HouseListViewController *list = openAndPullAgain();
    EXPECT_EQ(overlaysLeft(), 2) << "each request shows its own";
    ASSERT_TRUE(waitUntil([] { return overlaysLeft() == 0; })) << "both went";
    ASSERT_TRUE(waitUntilAnswered());
    EXPECT_FALSE(list->refreshHeader()->isRefreshing());
    // Two replies of four rooms leave four, not eight: a reply replaces the rows and does not add
    // to them.
    EXPECT_EQ(list->dataArr().size(), 4);

    // This request gets no answer, so its overlay cannot go because of a reply; only leaving the
    // screen is left to remove it.
    server.on("GET", roomsPath, FakeReply::hang());
    list->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(server.waitForRequests(roomsPath, 3));
    EXPECT_EQ(overlaysLeft(), 1);
    navigation->popViewController(false);
    EXPECT_TRUE(waitUntil([] { return overlaysLeft() == 0; })) << "the overlay went with its screen";
}

TEST_F(RoomListTest, AFlagOneReplyReplacesTheRowsEvenWithNoRoomsAndEveryAnswerEndsThePull)
{
    HouseListViewController *list = openList(rooms(4));
    ASSERT_TRUE(answered());
    // The cases share one list and build on each other, so their order matters: a refused and a
    // lost answer keep the four rooms from the opening, then flag 1 without a list empties them.
    // Among the mixed entries only the two objects count as rooms; the number, the null, the text
    // and the nested array are passed over.
    const struct {
        const char *name;
        FakeReply answer;
        int roomsAfter;
    } cases[] = {
        {"refused", FakeReply::json(QJsonObject{{"flag", 0}, {"result", rooms(1)}}), 4},
        {"lost", FakeReply::drop(), 4},
        {"no list", FakeReply::json(QJsonObject{{"flag", 1}, {"result", "none"}}), 0},
        {"three rooms", FakeReply::json(listReply(rooms(3))), 3},
        {"entries that are not rooms",
         FakeReply::json(listReply({7, QJsonValue(), "x", rooms(2).at(0), QJsonArray{rooms(1).at(0)}, rooms(2).at(1)})), 2},
        {"no rooms", FakeReply::json(listReply({})), 0},
    };
    // Starts at 1 for the request that opened the list; each pull then waits for the next one.
    int asked = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.on("GET", roomsPath, c.answer);
        list->refreshHeader()->beginRefreshing();
        ASSERT_TRUE(server.waitForRequests(roomsPath, ++asked));
        ASSERT_TRUE(waitUntil([&] { return !list->refreshHeader()->isRefreshing() && overlaysLeft() == 0; }));
        ASSERT_TRUE(waitUntilAnswered());
        EXPECT_EQ(list->dataArr().size(), c.roomsAfter);
        // Rounds up, so that three rooms take two rows and none takes no row.
        EXPECT_EQ(list->myTableView()->numberOfRows(0), (c.roomsAfter + 1) / 2);
    }
}

TEST_F(RoomListTest, EveryRoomOfALongReplyIsShownInItsPlace)
{
    // An odd count, so the 5001 rooms fill 2501 rows and the last, index 5000, stands on the left
    // of row 2500.
    const int count = 5001;
    HouseListViewController *list = openList(rooms(count));
    ASSERT_TRUE(answered());
    ASSERT_EQ(list->dataArr().size(), count);
    ASSERT_EQ(list->myTableView()->numberOfRows(0), (count + 1) / 2);
    for (const int index : {0, 1, 2500, count - 2, count - 1}) {
        SCOPED_TRACE(index);
        HouseListCell *cell = rowCell(list, index / 2);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->nameLabel(index % 2)->text(), QStringLiteral("房间%1").arg(index));
        EXPECT_EQ(cell->peopleLabel(index % 2)->text(), QStringLiteral("在线 %1 人").arg(100 + index));
    }
    EXPECT_TRUE(rowCell(list, count / 2)->houseBtn->isHidden()) << "the odd last room stands alone";
}

TEST_F(RoomListTest, TheRoomsOfAnEarlierRequestThatAnswersLastAreDropped)
{
    int asked = 0;
    // The first request gets six rooms after a delay and the later one gets two at once, so the
    // answers arrive in the reverse order of the requests.
    server.on("GET", roomsPath, [&asked](const RecordedRequest &) {
        return ++asked == 1 ? FakeReply::json(listReply(rooms(6))).delayed(800) : FakeReply::json(listReply(rooms(2)));
    });
    HouseListViewController *list = openAndPullAgain();
    ASSERT_TRUE(waitUntil([&] { return list->dataArr().size() == 2; })) << "the later request's rooms";
    // The later rooms are already in place here, but the slow answer is still on its way. Without
    // this wait the checks below would run before it could change anything.
    ASSERT_TRUE(waitUntilAnswered());
    EXPECT_EQ(overlaysLeft(), 0);
    EXPECT_EQ(list->dataArr().size(), 2) << "the slow first answer came after and changed nothing";
    EXPECT_EQ(list->myTableView()->numberOfRows(0), 1);
    EXPECT_EQ(rowCell(list, 0)->nameLabel(1)->text(), QStringLiteral("房间1"));
}
