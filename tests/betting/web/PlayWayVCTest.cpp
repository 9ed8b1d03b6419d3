/*
 * Tests PlayWayVC, the page that fetches the rules of a lottery and shows them in a web view, with
 * a fake server giving the answers. The page starts with a waiting label and a hidden web view; an
 * answer from the server swaps the two, and a transport failure leaves them as they were. The
 * fixture starts the server, makes it the one in use and puts up a navigation root, and open()
 * pushes a page onto it. Web loading is asynchronous, so the tests poll with long time limits.
 */
#include "betting/web/PlayWayVC.h"

#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "platform/web/WebView.h"
#include "platform/web/testing/WebTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

using testing_support::waitUntil;

namespace {

const QString rulesPath = QStringLiteral("/api/room/GetLotteryDescription");

// The flag is a JSON value so that a test can send it as a number or as text.
FakeReply rulesReply(const QJsonValue &flag, const QJsonValue &result)
{
    return FakeReply::json(QJsonObject{{"flag", flag}, {"result", result}});
}

// Counts the main-frame loads a web view starts.
class LoadStarts : public WebNavigationDelegate {
public:
    // Called once for each main-frame load that starts, so a count of 0 means the page handed the
    // view nothing to load.
    void didStartProvisionalNavigation(WebView &) override { ++count; }

    int count = 0;
};

class PlayWayVCTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server must be listening before it is put to use, and both must be done before a
        // test opens a page that sends a request.
        ASSERT_TRUE(server.listen());
        server.useAsServer();
        Animation::setInstant(true);
        navigation = view_testing::showNavigationRoot();
    }
    void TearDown() override
    {
        // The root controller, the animation mode, the screen size and the environment variables
        // outlive a test, so each is put back here; otherwise a tall screen, for example, would
        // change the frames the next test expects.
        Window::key()->setRootViewController(new ViewController);
        Animation::setInstant(false);
        Screen::setTall(false);
        for (const char *setting : {"TAVORAN_HOST_LIST", "TAVORAN_API_PORT", "TAVORAN_IMAGE_PORT"})
            qunsetenv(setting);
    }
    // The default of -1 stands for an opener that never calls setID; 0 and above are passed on.
    PlayWayVC *open(qint64 lotteryId = -1)
    {
        auto *page = new PlayWayVC;
        if (lotteryId >= 0)
            page->setID(lotteryId);
        navigation->pushViewController(page, false);
        return page;
    }
    // Waits until the page has had its answer.
    bool answered(PlayWayVC *page) { return waitUntil([page] { return !page->web()->isHidden(); }, 15000); }
    // The text is polled because it appears only some time after the web view is unhidden.
    bool loadedText(PlayWayVC *page, const QString &text)
    {
        return waitUntil([&] { return web_testing::pageText(*page->web()).contains(text); }, 15000);
    }
    QString pictureUrl() const { return QStringLiteral("http://127.0.0.1:%1/rules.png").arg(server.imagePort()); }

    FakeOperator server;
    NavigationController *navigation = nullptr;
};

TEST_F(PlayWayVCTest, AnOpenerThatSetsNoIdAsksForLotteryZero)
{
    server.on("GET", rulesPath, rulesReply(1, QJsonArray()));
    open();
    ASSERT_TRUE(server.waitForRequests(rulesPath, 1));
    EXPECT_EQ(server.requests(rulesPath).first().query.queryItemValue(QStringLiteral("lotteryId")), QStringLiteral("0"));
}

TEST_F(PlayWayVCTest, ShowsTheFirstRulesWithoutTheirScriptsOrRemoteContent)
{
    // The picture lives on the fake server, so a fetch of it would be recorded among the requests.
    server.serveFile(QStringLiteral("/rules.png"), QByteArray(), "image/png");
    // The script and the picture each leave a trace if let through: the script would replace the
    // body with 'script ran', and the picture would cause a request.
    const QString content =
        QStringLiteral("<h3>加拿大28 玩法说明</h3><p>开奖结果为三个数字相加之和。</p><p>豹子：三个数字一致即为中奖。</p>"
                       "<img src='%1'><script>document.body.innerHTML = 'script ran';</script>")
            .arg(pictureUrl());
    server.on("GET", rulesPath,
              rulesReply(1, QJsonArray{QJsonObject{{"Content", content}}, QJsonObject{{"Content", "<p>第二条</p>"}}}));
    PlayWayVC *page = open(3);
    // These checks come before any waiting, while the answer is still outstanding. The web view
    // takes everything below the top 70: 70 + 597 = 667, and the label starts at half of that,
    // 333.5.
    EXPECT_EQ(page->tishi()->text(), QStringLiteral("正在获取..."));
    EXPECT_EQ(page->tishi()->frame(), QRectF(10, 333.5, 355, 24));
    EXPECT_EQ(page->web()->frame(), QRectF(0, 70, 375, 597));
    EXPECT_TRUE(page->web()->isHidden());

    ASSERT_TRUE(answered(page));
    EXPECT_TRUE(page->tishi()->isHidden());
    EXPECT_EQ(server.requests(rulesPath).first().query.queryItemValue(QStringLiteral("lotteryId")), QStringLiteral("3"));
    ASSERT_TRUE(loadedText(page, QStringLiteral("三个数字一致即为中奖")));
    const QString shown = web_testing::pageText(*page->web());
    EXPECT_FALSE(shown.contains(QStringLiteral("script ran")));
    // Only the first entry of the list is shown; the second one's text must not appear.
    EXPECT_FALSE(shown.contains(QStringLiteral("第二条")));
    // The load ends once the picture has been loaded or refused.
    ASSERT_TRUE(waitUntil([page] { return !page->web()->isLoading(); }));
    // An empty request list means something only after the load has ended; earlier, the request
    // might just not have been sent yet.
    EXPECT_TRUE(server.requests(QStringLiteral("/rules.png")).isEmpty());
    view_testing::saveShot(QStringLiteral("rules_of_play"));
}

// Replies without rules: the waiting text goes and the page stays empty.
TEST_F(PlayWayVCTest, AReplyWithoutRulesShowsAnEmptyPage)
{
    // The flag 0 cases carry a real rule, so ignoring the flag would put text on the page and fail
    // the test.
    const QJsonArray oneRule{QJsonObject{{"Content", "<p>规则</p>"}}};
    const std::pair<const char *, FakeReply> cases[] = {
        {"flag 1, empty list", rulesReply(1, QJsonArray())},
        {"flag 0 with rules", rulesReply(0, oneRule)},
        {"flag \"0\" with rules", rulesReply(QStringLiteral("0"), oneRule)},
        {"no list", rulesReply(1, QStringLiteral("规则"))},
    };
    for (const auto &[what, reply] : cases) {
        SCOPED_TRACE(what);
        // Drops what the previous case left on the server before this case's reply is registered.
        server.clear();
        server.on("GET", rulesPath, reply);
        PlayWayVC *page = open(1);
        LoadStarts loads;
        // Set before the answer is waited for, so that a load caused by the answer is counted.
        page->web()->setNavigationDelegate(&loads);
        ASSERT_TRUE(answered(page));
        EXPECT_TRUE(page->tishi()->isHidden());
        // The view reports a load's start through work it queues as the load is given.
        ASSERT_TRUE(testing_support::waitForQueuedWork());
        EXPECT_EQ(loads.count, 0) << "no page was given";
        EXPECT_EQ(web_testing::pageText(*page->web()), QString());
        // The counter is local to this pass of the loop, so the view must let go of it before it
        // is destroyed.
        page->web()->setNavigationDelegate(nullptr);
        navigation->popViewController(false);
    }
}

TEST_F(PlayWayVCTest, ATransportFailureLeavesTheWaitingText)
{
    server.on("GET", rulesPath, FakeReply::drop());
    PlayWayVC *page = open(1);
    ASSERT_TRUE(server.waitForRequests(rulesPath, 1));
    // The label looks the same before and after the failure, so the test waits for the request to
    // end before checking it.
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_FALSE(page->tishi()->isHidden());
    EXPECT_TRUE(view_testing::isShown(view_testing::findLabel(QStringLiteral("正在获取..."))));
    EXPECT_TRUE(page->web()->isHidden());
}

TEST_F(PlayWayVCTest, OnTheTallScreenThePageStartsAt94AndBackPops)
{
    // Set before the page is opened, since its frames depend on the screen size. Here 94 + 718 =
    // 812, against 667 on the ordinary screen.
    Screen::setTall(true);
    server.on("GET", rulesPath, rulesReply(1, QJsonArray()));
    PlayWayVC *page = open(1);
    EXPECT_EQ(page->web()->frame(), QRectF(0, 94, 375, 718));
    // The back button is recognised by its frame alone and stays null if no button has it, so
    // moving the button means changing this rectangle.
    Button *back = nullptr;
    for (View *view : page->navigationView()->subviews())
        if (auto *button = qobject_cast<Button *>(view); button && button->frame() == QRectF(0, 40, 44, 44))
            back = button;
    ASSERT_TRUE(view_testing::tap(back));
    // A single controller left means that the page was popped and the root remains.
    EXPECT_TRUE(waitUntil([this] { return navigation->viewControllers().size() == 1; }));
}

}  // namespace
