/*
 * Drives the muted-member screen against a fake server and checks paging, row contents, the empty
 * state and the release of a member. A test fills `pages` with canned replies, opens the screen
 * through the fixture and then polls until the table has the expected rows, because replies arrive
 * asynchronously. Row counts come from the table and ids from the screen's own data array, so both
 * what is shown and what is held are checked. Releases go to a second path, whose recorded
 * requests are read back to see which member was asked for.
 */
#include "Common/Common.h"
#include "chatroom/menu/JinYanCell.h"
#include "chatroom/menu/JinYanListVC.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/RefreshControl.h"
#include "tests/betting/BettingScreens.h"

#include <QSet>

namespace {

const QString mutedListPath = QStringLiteral("/api/Room/GetTop10NoWordsUser");
const QString releasePath = QStringLiteral("/api/room/SetRoomNoWord");

// The id is worked into each field, so a row filled from the wrong member shows up in the
// comparison: id 7 gives user7, 昵称7 and /face/7.png.
QJsonObject member(const QString &id)
{
    return {{"memberid", id}, {"user_name", "user" + id}, {"nick_name", "昵称" + id}, {"picurl", "/face/" + id + ".png"}};
}

// The members with the ids first, first + 1, ... as one reply.
FakeReply members(int first, int count)
{
    QJsonArray list;
    for (int id = first; id < first + count; ++id)
        list.append(member(QString::number(id)));
    // A count of 0 skips the loop and yields a successful reply with an empty list, which is how
    // members(1, 0) stands for "nobody is muted".
    return FakeReply::json(QJsonObject{{"flag", 1}, {"result", list}});
}

FakeReply flagged(int flag, const QString &msg = {})
{
    return FakeReply::json(QJsonObject{{"flag", flag}, {"msg", msg}});
}

class JinYanListTest : public BettingScreenTest {
protected:
    void SetUp() override
    {
        BettingScreenTest::SetUp();
        // The replies are looked up in `pages` when a request comes in, so a test can assign to
        // `pages` after this call, or swap one page between two refreshes.
        answerPagesOf(mutedListPath);
    }
    void TearDown() override
    {
        Common::unShowLoginSuccView();
        BettingScreenTest::TearDown();
    }
    JinYanListVC *open()
    {
        auto *screen = new JinYanListVC;
        push(screen);
        return screen;
    }
    static int rows(JinYanListVC *screen) { return screen->listTableView->numberOfRows(0); }
    static QStringList ids(JinYanListVC *screen)
    {
        QStringList shown;
        for (const JinYanModel &model : screen->dataArr())
            shown << model.memberid;
        return shown;
    }
    // The cast is unchecked, so the row has to be one of this table's member rows. A null cell
    // stays null through the cast.
    static JinYanCell *cell(JinYanListVC *screen, int row)
    {
        return static_cast<JinYanCell *>(screen->listTableView->cellForRow({0, row}));
    }
    // The release requests' released member ids, in order.
    QStringList released() const
    {
        QStringList ids;
        // Full decoding turns a percent-encoded ampersand back into the character, so the id
        // 7&state=1 compares as it was given.
        for (const RecordedRequest &request : server.requests(releasePath))
            ids << request.query.queryItemValue(QStringLiteral("banMemberid"), QUrl::FullyDecoded);
        return ids;
    }
};

}  // namespace

TEST_F(JinYanListTest, PullUpAsksTheNextPageAndNoMemberIsListedTwice)
{
    // Page 2 starts with the last member of page 1: someone was muted between the two pages.
    pages = {{1, members(1, 10).delayed(150)}, {2, members(10, 5)}};
    // The pages hold ids 1 to 10 and 10 to 14: fifteen entries, but fourteen members. The 150 ms
    // delay keeps the first request open while the overlay is checked.
    JinYanListVC *screen = open();
    ASSERT_TRUE(waitForRequests(1));
    EXPECT_TRUE(LoadVeil::instance()->shown()) << "the loading overlay shows while a page is asked";
    EXPECT_EQ(server.requests(mutedListPath).first().query.toString(), QStringLiteral("page=1&pageSize=10"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen) == 10; }));
    EXPECT_FALSE(LoadVeil::instance()->shown());
    EXPECT_TRUE(screen->noDataLab->isHidden());

    pullUp(screen->listTableView);
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen) == 14; }));
    EXPECT_EQ(askedPages(), (QList<int>{1, 2})) << "pull-up asks the next page, not page 1 again";
    const QStringList shown = ids(screen);
    // A set drops duplicates, so the two sizes are equal only if no id occurs twice.
    EXPECT_EQ(QSet<QString>(shown.cbegin(), shown.cend()).size(), shown.size()) << shown.join(',').toStdString();
    EXPECT_EQ(shown.mid(9), (QStringList{"10", "11", "12", "13", "14"}));

    // Page 2 brought 5 entries where 10 were asked for, so the list has reached its end. This pull
    // must send nothing, which the page list 1, 2, 1 confirms after the refresh.
    pullUp(screen->listTableView);
    EXPECT_EQ(screen->refreshFooter()->state(), RefreshControl::State::NoMoreData);

    pullDown(screen->listTableView);
    ASSERT_TRUE(waitForRequests(3));
    EXPECT_EQ(askedPages(), (QList<int>{1, 2, 1})) << "no request after a short page";
    // Going from 14 rows back to 10 shows that a refresh replaces the list instead of adding to
    // it.
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen) == 10; }));
    EXPECT_EQ(ids(screen).last(), QStringLiteral("10"));
}

TEST_F(JinYanListTest, RowsShowTheMemberAndEmptyOrRefusedRepliesTheirState)
{
    pages = {{1, members(7, 2)}};
    JinYanListVC *screen = open();
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen) == 2; }));
    JinYanCell *first = cell(screen, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->nameLab->text(), QStringLiteral("昵称7"));
    EXPECT_EQ(first->userLab->text(), QStringLiteral("用户名:user7"));
    EXPECT_EQ(first->faceImgeView->imageUrl().path(), QStringLiteral("/face/7.png"));
    // The reply gives only a path for the picture; the port shows that it was completed with the
    // image server's address.
    EXPECT_EQ(first->faceImgeView->imageUrl().port(), server.imagePort());
    EXPECT_EQ(screen->listTableView->rectForRow({0, 1}).height(), 60);
    // With 15 above and 30 of its own height, the button is centred in the 60 high row, and 88 -
    // 72 leaves 16 to the right edge.
    EXPECT_EQ(first->jieChuBtn->frame(), QRectF(first->bounds().width() - 88, 15, 72, 30));

    struct Case {
        const char *name;
        FakeReply reply;
        int rowsAfter;
        bool noDataShown;
    };
    // The order matters, as one screen runs through the cases and each starts from the rows left
    // before it. Both failures keep the 2 rows, the null result clears them, and "members again"
    // refills the table so that "empty" has something to remove.
    const QList<Case> cases = {
        {"refused", flagged(0, QStringLiteral("x")), 2, false},
        {"transport failure", FakeReply::drop(), 2, false},
        {"not a list", FakeReply::json(QJsonObject{{"flag", 1}, {"result", QJsonValue()}}), 0, true},
        {"members again", members(7, 2), 2, false},
        {"empty", members(1, 0), 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pages[1] = c.reply;
        const int asked = requestCount();
        pullDown(screen->listTableView);
        ASSERT_TRUE(waitForRequests(asked + 1));
        // A failed refresh leaves the row count as it was, so the end of loading is the only sign
        // that the reply has been handled.
        ASSERT_TRUE(testing_support::waitUntil([&] { return !screen->list().isLoading(); }));
        EXPECT_EQ(rows(screen), c.rowsAfter);
        EXPECT_EQ(screen->noDataLab->isHidden(), !c.noDataShown);
        EXPECT_FALSE(LoadVeil::instance()->shown());
        EXPECT_EQ(screen->refreshHeader()->state(), RefreshControl::State::Idle);
    }
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("muted_list_empty")).isEmpty());
}

TEST_F(JinYanListTest, AReleaseSlidesOutExactlyThatMembersRow)
{
    // Put into the query unescaped, the middle id would break off at the ampersand and add a
    // second state parameter.
    QJsonArray list{member("21"), member("7&state=1"), member("23")};
    pages = {{1, FakeReply::json(QJsonObject{{"flag", 1}, {"result", list}})}};
    QMap<QString, FakeReply> answers{{"21", flagged(1, QStringLiteral("解除成功")).delayed(300)},
                                     {"7&state=1", flagged(1, QStringLiteral("解除成功"))},
                                     {"23", flagged(0, QStringLiteral("失败"))}};
    // The map is captured by reference, so changing an entry later in the test changes the next
    // answer for that id.
    server.on("GET", releasePath, [&answers](const RecordedRequest &request) {
        return answers.value(request.query.queryItemValue(QStringLiteral("banMemberid"), QUrl::FullyDecoded));
    });
    JinYanListVC *screen = open();
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen) == 3; }));
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("muted_list")).isEmpty());

    // The first row's release is slow; the second row is released meanwhile.
    const QPointer<JinYanCell> firstCell = cell(screen, 0);
    ASSERT_TRUE(view_testing::tap(firstCell->jieChuBtn));
    ASSERT_TRUE(server.waitForRequests(releasePath, 1));
    EXPECT_TRUE(LoadVeil::instance()->shown());
    screen->requestJieChuJinYanData(screen->dataArr().at(1));
    // The second release is answered at once and the first after 300 ms, so the rows go from 3 to
    // 2 to 1, in the reverse order of the requests.
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen) == 2; }));
    EXPECT_EQ(ids(screen), (QStringList{"21", "23"}));
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen) == 1; }));
    EXPECT_EQ(ids(screen), QStringList{"23"}) << "the slow reply removes its own member, not the row it once had";
    EXPECT_EQ(firstCell->frame().right(), 0) << "the released row slid out to the left";
    EXPECT_TRUE(view_testing::findLabel(QStringLiteral("解除成功")));
    EXPECT_EQ(released(), (QStringList{"21", "7&state=1"}));
    const QUrlQuery query = server.requests(releasePath).at(1).query;
    EXPECT_EQ(query.queryItemValue(QStringLiteral("memberid")), QStringLiteral("1001"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("state")), QStringLiteral("2"));
    EXPECT_EQ(query.queryItems().size(), 3) << "the peer's id stays one value";

    // A refused release keeps the row; releasing rows never shows the empty text.
    ASSERT_TRUE(view_testing::tap(cell(screen, 0)->jieChuBtn));
    ASSERT_TRUE(server.waitForRequests(releasePath, 3));
    // A refusal changes no row, so the overlay going away marks the moment the reply has been
    // dealt with.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !LoadVeil::instance()->shown(); }));
    EXPECT_EQ(ids(screen), QStringList{"23"});
    answers["23"] = flagged(1, QStringLiteral("解除成功"));
    ASSERT_TRUE(view_testing::tap(cell(screen, 0)->jieChuBtn));
    ASSERT_TRUE(testing_support::waitUntil([&] { return rows(screen) == 0; }));
    EXPECT_TRUE(screen->noDataLab->isHidden());
}
