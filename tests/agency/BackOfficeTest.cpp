/*
 * Tests the agent's back-office start screen: two user counts taken from a server reply, and three
 * rows that lead to income, subordinates and the agreement. The fixture opens the screen and
 * returns once the count request has arrived, so a test still has to wait for the answer before it
 * reads the labels.
 */
#include "agency/DeleBackCell.h"
#include "agency/DeleBackgroundVC.h"
#include "agency/IncomeAnalysisVC.h"
#include "agency/LowerUserVC.h"
#include "agency/ProtocolDele.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "tests/agency/AgencyScreens.h"
#include "ui/Mytable.h"

namespace {

class BackOfficeTest : public AgencyScreenTest {
protected:
    DeleBackgroundVC *openBackOffice()
    {
        auto *office = open(new DeleBackgroundVC);
        // EXPECT and not ASSERT, because this helper returns a value and a fatal assertion needs a
        // void function.
        EXPECT_TRUE(server.waitForRequests(agency_replies::userCountPath, 1));
        return office;
    }
    static QStringList counts(DeleBackgroundVC *office) { return {office->sumLab->text(), office->perLab->text()}; }
};

}  // namespace

// Runs one reply per case through a new screen. A count may be a number or a text, and 0 is a real
// count that shows as "0". A refusal, or a count nested in result, gives the failure text, and
// with one count null only that label fails. An HTTP 500 leaves the loading text standing.
TEST_F(BackOfficeTest, TheCountsComeFromTheTopLevelOfTheReplyAndAMissingOneSaysSo)
{
    struct Case {
        QString name;
        FakeReply reply;
        QStringList shown;
    };
    const QString failed = QStringLiteral("获取失败");
    const QList<Case> cases{
        {"counts", FakeReply::json(QJsonObject{{"flag", 1}, {"totalcount", 25}, {"todaycount", 0}}), {"25", "0"}},
        {"counts as text", FakeReply::json(QJsonObject{{"flag", 1}, {"totalcount", "1024"}, {"todaycount", "7"}}), {"1024", "7"}},
        {"refused", FakeReply::json(QJsonObject{{"flag", 0}, {"totalcount", 25}, {"todaycount", 3}}), {failed, failed}},
        {"sign-out reply", FakeReply::json(QJsonObject{{"flag", -2}, {"msg", "请重新登录"}}), {failed, failed}},
        {"inside result", FakeReply::json(QJsonObject{{"flag", 1}, {"result", QJsonObject{{"totalcount", 25}, {"todaycount", 3}}}}),
         {failed, failed}},
        {"one missing", FakeReply::json(QJsonObject{{"flag", 1}, {"totalcount", 25}, {"todaycount", QJsonValue()}}), {"25", failed}},
        {"lost", FakeReply::json(QJsonObject{{"flag", 1}}, 500), {"获取中...", "获取中..."}},
    };
    for (const Case &c : cases) {
        server.on("GET", agency_replies::userCountPath, c.reply);
        DeleBackgroundVC *office = openBackOffice();
        EXPECT_EQ(decoded(onlyQuery(agency_replies::userCountPath), "memberid"), "10001");
        ASSERT_TRUE(testing_support::waitUntilAnswered());
        EXPECT_EQ(counts(office), c.shown) << c.name.toStdString();
        navigation->popViewController(false);
        // The next case expects a single count request, so this one's is dropped; its reply is set
        // again at the top of the loop.
        server.clear();
        closeAlerts();
    }
}

// Checks the look of each row and then where it leads. The agreement must be fetched from the
// image port without the session headers.
TEST_F(BackOfficeTest, ThreeRowsInTheirOrderAndTheAgreementLoadsWithoutHeaders)
{
    // A token has to be set, or its absence from the agreement request would prove nothing.
    UserManager::sharedUser()->setSessionToken(QStringLiteral("session"));
    DeleBackgroundVC *office = openBackOffice();
    ASSERT_TRUE(testing_support::waitUntil([&] { return counts(office) == QStringList{"25", "3"}; }));
    office->view()->layoutIfNeeded();
    ASSERT_EQ(office->tableV->numberOfRows(0), 3);
    const QStringList titles{"收益分析", "用户信息", "代理协议"};
    const QList<QColor> colours{QColor(23, 75, 154), QColor(59, 110, 29), QColor(132, 38, 12)};
    for (int row = 0; row < 3; ++row) {
        auto *cell = qobject_cast<DeleBackCell *>(office->tableV->cellForRow({0, row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->lab->text(), titles.at(row));
        EXPECT_EQ(cell->lab->textColor(), colours.at(row));
        EXPECT_EQ(cell->backBut->tag(), row);
        EXPECT_EQ(Images::nameOf(cell->backBut->backgroundImage(Button::State::Highlighted)), office->selectBackCArr.at(row));
        EXPECT_EQ(cell->leftline, Screen::width() / 2 - 75);
    }
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("back_office")).isEmpty());

    // Each tap pushes a new screen of its row's kind.
    const std::function<bool(ViewController *)> kinds[] = {
        [](ViewController *top) { return qobject_cast<IncomeAnalysisVC *>(top) != nullptr; },
        [](ViewController *top) { return qobject_cast<LowerUserVC *>(top) != nullptr; },
        [](ViewController *top) { return qobject_cast<ProtocolDele *>(top) != nullptr; },
    };
    // Row 1 is tapped twice, with another row between, to show that it opens again after being
    // popped. The depth is 3 each time, one screen above the office. Row 2 comes last and stays
    // open, because its request is awaited next.
    for (int row : {1, 0, 1, 2}) {
        ASSERT_TRUE(view_testing::tap(office->tableV->cellForRow({0, row}))) << row;
        EXPECT_EQ(navigation->viewControllers().size(), 3) << row;
        EXPECT_TRUE(kinds[row](navigation->topViewController())) << row;
        if (row != 2) {
            navigation->popViewController(false);
        }
    }
    ASSERT_TRUE(server.waitForRequests(agency_replies::agreementPath, 1, 20000));
    const RecordedRequest request = server.requests(agency_replies::agreementPath).first();
    EXPECT_EQ(request.port, server.imagePort());
    EXPECT_FALSE(request.headers.contains("session-token"));
    EXPECT_FALSE(request.headers.contains("authorization"));
    // The user manager is shared, so the token is removed before other tests use it.
    UserManager::sharedUser()->setSessionToken({});
}
