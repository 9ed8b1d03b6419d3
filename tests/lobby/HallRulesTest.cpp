// The home screen's rules, each as a table: the version gate, the
// statistics, the marquee, the banner keys and the top notice.
#include "agency/ShareViewController.h"
#include "betting/web/PlayWayVC.h"
#include "customer_service/KeFuViewController.h"
#include "lobby/BannerTap.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/lobby/HallTesting.h"
#include "ui/NoticeLabe.h"
#include "ui/WPAdView.h"
#include "ui/web/ADWebViewController.h"

#include <QJsonArray>
#include <QJsonDocument>

using testing_support::waitUntilAnswered;
using testing_support::waitUntil;

namespace {

Button *buttonTagged(int tag)
{
    const QList<View *> found = view_testing::findViews([tag](View *view) { return qobject_cast<Button *>(view) && view->tag() == tag; });
    return found.isEmpty() ? nullptr : qobject_cast<Button *>(found.first());
}

}  // namespace

// The running version and the server's by the a.bc rule, at the lottery
// buttons and at the service button alike.
TEST_F(HallTest, TheVersionGateReadsBothVersionsByTheABcRule)
{
    AppState::shared()->hxisenable = QStringLiteral("0");
    HallViewController *hall = showHall();
    const struct {
        const char *running;
        float offered;
        bool stops;
    } cases[] = {
        {"1.2.3", 1.23f, false},
        {"1.2.3", 1.24f, true},  // the service button once read 1.2.3 as 1.2 and stopped at 1.21 too
        {"1.2.3", 1.21f, false},
        {"1.2", 1.2f, false},
        {"1.2", 1.21f, true},
        {"1.2.3", 0, false},     // no version known from the server
        {"1.10.0", 1.1f, false},  // 1.10.0 reads as 1.100
        {"1.10.0", 1.2f, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.running) + " against " + std::to_string(c.offered));
        qputenv("TAVORAN_appVersion", c.running);
        AppState::shared()->netVersion = c.offered;
        ASSERT_TRUE(view_testing::tap(hall->keFuMenuBtn));
        waitUntil([&] { return c.stops ? view_testing::findLabel(QStringLiteral("检测到有新版本")) != nullptr
                                       : qobject_cast<KeFuViewController *>(navigation->topViewController()) != nullptr; });
        EXPECT_EQ(view_testing::findLabel(QStringLiteral("检测到有新版本")) != nullptr, c.stops);
        EXPECT_EQ(qobject_cast<KeFuViewController *>(navigation->topViewController()) != nullptr, !c.stops);
        if (c.stops)
            closeAlert();
        else
            navigation->popToViewController(hall, false);
        ASSERT_TRUE(view_testing::tap(buttonTagged(1000)));
        waitUntil([&] { return c.stops ? view_testing::findLabel(QStringLiteral("检测到有新版本")) != nullptr
                                       : root->signedIn != nullptr; });
        EXPECT_EQ(view_testing::findLabel(QStringLiteral("检测到有新版本")) != nullptr, c.stops);
        EXPECT_EQ(root->signedIn != nullptr, !c.stops) << "a guest passing the gate is asked to sign in";
        root->signedIn = nullptr;
        if (c.stops)
            closeAlert();
    }
}

// The configuration reply: the earning rate in single precision, the totals
// as whole numbers; a refusal changes nothing and a rate of 0 asks again.
TEST_F(HallTest, TheStatisticsShowTheRateInSinglePrecisionAndTheTotals)
{
    const struct {
        QJsonObject reply;
        const char *rate, *money, *people;
    } cases[] = {
        {QJsonObject{{"flag", 1}, {"earn_rate", 0.29}, {"earn_total", 2500}, {"reg_num", 1024}}, "29", "2500元宝", "1024人"},
        {QJsonObject{{"flag", 1}, {"earn_rate", 0.57}, {"earn_total", "2500"}, {"reg_num", "88"}}, "57", "2500元宝", "88人"},
        {QJsonObject{{"flag", "1"}, {"earn_rate", "0.355"}, {"earn_total", 9876543210.0}, {"reg_num", 7}}, "35", "9876543210元宝", "7人"},
        {QJsonObject{{"flag", 0}, {"earn_rate", 0.5}, {"earn_total", 1}, {"reg_num", 1}}, "0", "获取中...", "获取中..."},
        {QJsonObject{{"flag", 1}}, "0", "0元宝", "人"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QJsonDocument(c.reply).toJson(QJsonDocument::Compact).toStdString());
        server.clear();
        hall_replies::script(server);
        server.on("GET", hall_replies::configPath, FakeReply::json(c.reply));
        HallViewController *hall = showHall();
        ASSERT_TRUE(waitUntil([&] { return server.requests(hall_replies::configPath).size() >= 2; }));
        ASSERT_TRUE(waitUntilAnswered());
        EXPECT_EQ(hall->earningRate->text(), QString::fromUtf8(c.rate));
        EXPECT_EQ(hall->moneyLab->text(), QString::fromUtf8(c.money));
        EXPECT_EQ(hall->peopleLab->text(), QString::fromUtf8(c.people));

        // While the rate reads "0", every appearance asks again.
        const qsizetype asked = server.requests(hall_replies::configPath).size();
        navigation->pushViewController(new ViewController, false);
        navigation->popToViewController(hall, false);
        ASSERT_TRUE(waitUntilAnswered());
        EXPECT_EQ(server.requests(hall_replies::configPath).size(), asked + (hall->earningRate->text() == "0" ? 1 : 0));
        navigation->popToRootViewController(false);
    }
}

// The marquee text is a tab before each message; the same text builds
// nothing anew, and the parts below the banner make room once.
TEST_F(HallTest, TheMarqueeJoinsTheMessagesAndMakesRoomOnce)
{
    HallViewController *hall = showHall();
    ASSERT_TRUE(waitUntil([&] { return hall->noticeLab != nullptr; }));
    EXPECT_EQ(hall->noticeStr, QStringLiteral("\tA\tB"));
    NoticeLabe *first = hall->noticeLab;
    const qreal bannerTop = hall->adView()->frame().top(), infoTop = hall->infoView->frame().top();
    EXPECT_EQ(bannerTop, 89);
    EXPECT_EQ(infoTop, hall->adView()->frame().bottom());

    const struct {
        QJsonValue result;
        QString shown;
        bool rebuilt;
    } cases[] = {
        {QJsonArray{QJsonObject{{"Message", "A"}}, QJsonObject{{"Message", "B"}}}, QStringLiteral("\tA\tB"), false},
        {QJsonArray{}, QStringLiteral("\tA\tB"), false},
        {QJsonObject{{"Message", "C"}}, QStringLiteral("\tA\tB"), false},
        {QJsonArray{QJsonObject{{"Message", "C"}}}, QStringLiteral("\tC"), true},
        {QJsonArray{QJsonObject{{"Message", 5}}, QJsonObject{}}, QStringLiteral("\t5\t"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(hall->noticeStr.toStdString());
        server.on("GET", hall_replies::marqueePath, FakeReply::json(hall_replies::listReply(c.result)));
        const qsizetype asked = server.requests(hall_replies::marqueePath).size();
        hall->getNoticeData();
        ASSERT_TRUE(server.waitForRequests(hall_replies::marqueePath, int(asked) + 1));
        ASSERT_TRUE(waitUntilAnswered());
        EXPECT_EQ(hall->noticeStr, c.shown);
        EXPECT_EQ(hall->noticeLab != first, c.rebuilt);
        first = hall->noticeLab;
        EXPECT_EQ(hall->adView()->frame().top(), bannerTop);
        EXPECT_EQ(hall->infoView->frame().top(), infoTop);
    }
    // A banner built again afterwards stands where the banner stood.
    hall->requestADData();
    ASSERT_TRUE(waitUntil([&] { return server.requests(hall_replies::bannerPath).size() == 2; }));
    ASSERT_TRUE(waitUntilAnswered());
    EXPECT_EQ(hall->adView()->frame().top(), bannerTop);
}

// What a tap on each page opens: the entry's key, or the page number when
// that is 0; key 4 only with a link of 2 characters or more.
TEST_F(HallTest, ABannerPageOpensWhatItsKeyNames)
{
    const QList<ADModel> entries = {
        ADModel::initWithDictionary(hall_replies::advert("/a.png", "3")),
        ADModel::initWithDictionary(hall_replies::advert("/b.png", 0)),
        ADModel::initWithDictionary(hall_replies::advert("/c.png", "4", QStringLiteral("x"))),
        ADModel::initWithDictionary(hall_replies::advert("/d.png", 4, QStringLiteral("https://example.com/"))),
        ADModel::initWithDictionary(hall_replies::advert("/e.png", "1")),
        ADModel::initWithDictionary(hall_replies::advert("/f.png", 9)),
        ADModel::initWithDictionary(QJsonObject{}),
    };
    using Opens = std::function<bool(ViewController *)>;
    const auto rules = [](qint64 id) -> Opens {
        return [id](ViewController *top) { auto *r = qobject_cast<PlayWayVC *>(top); return r && r->ID() == id; };
    };
    const struct {
        int page;
        Opens opens;  // null: nothing opens
    } cases[] = {
        {1, [](ViewController *top) { return qobject_cast<ShareViewController *>(top) != nullptr; }},
        {2, rules(3)},  // sort_index 0 on page 2 counts as key 2
        {3, nullptr},   // key 4 with a one-character link
        {4, [](ViewController *top) {
             auto *web = qobject_cast<ADWebViewController *>(top);
             return web && web->webUrl() == QUrl(QStringLiteral("https://example.com/"));
         }},
        {5, rules(1)},
        {6, nullptr},   // no such key
        {7, nullptr},   // no sort_index reads 0: the page number, 7, names nothing
        {8, nullptr},   // a page with no entry
        {0, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        BannerTap::open(entries, c.page);
        ASSERT_TRUE(testing_support::waitForQueuedWork());
        ViewController *top = navigation->topViewController();
        if (c.opens)
            EXPECT_TRUE(c.opens(top));
        else
            EXPECT_EQ(top, root);
        navigation->popToRootViewController(false);
    }
}

// The top notice shows when its "ctype" differs from the one acknowledged,
// once however many appearances ask, with the date cut to 11 characters.
TEST_F(HallTest, TheTopNoticeShowsOncePerCtypeUntilAcknowledged)
{
    signIn();
    UserDefaults::standard().setString(QStringLiteral("NOTICE"), QStringLiteral("7"));
    const struct {
        QJsonObject reply;
        bool shows;
        const char *time;
    } cases[] = {
        {hall_replies::topNotice(7), false, ""},
        {hall_replies::topNotice("7"), false, ""},
        {hall_replies::topNotice(8, QStringLiteral("2026-12-02 08:30:00")), true, "2026-12-02 "},
        {hall_replies::topNotice("9", QStringLiteral("12-02")), true, "12-02"},
        {QJsonObject{{"flag", 0}, {"ctype", 10}}, false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QJsonDocument(c.reply).toJson(QJsonDocument::Compact).toStdString());
        server.clear();
        hall_replies::script(server);
        // Answered late, so that quick returns to the screen overlap the first request.
        server.on("GET", hall_replies::topNoticePath, FakeReply::json(c.reply).delayed(300));
        HallViewController *hall = showHall();
        for (int i = 0; i < 2; ++i) {
            navigation->pushViewController(new ViewController, false);
            navigation->popToViewController(hall, false);
        }
        ASSERT_TRUE(server.waitForRequests(hall_replies::topNoticePath, 1));
        EXPECT_EQ(server.requests(hall_replies::topNoticePath).first().query.queryItemValue(QStringLiteral("guid"), QUrl::FullyDecoded),
                  QStringLiteral("g/1+2"));
        ASSERT_TRUE(waitUntilAnswered());
        EXPECT_EQ(server.requests(hall_replies::topNoticePath).size(), 1);
        EXPECT_EQ(view_testing::findLabel(QStringLiteral("公告")) != nullptr, c.shows);
        if (c.shows) {
            EXPECT_TRUE(view_testing::findLabel(QStringLiteral("维护公告")));
            EXPECT_TRUE(view_testing::findLabel(QString::fromUtf8(c.time)));
            closeAlert();
            ASSERT_TRUE(testing_support::waitForQueuedWork());
            EXPECT_FALSE(view_testing::findLabel(QStringLiteral("公告"))) << "the same notice waited behind the first";
            EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("NOTICE")),
                      Strings::textForm(c.reply.value(QStringLiteral("ctype"))));
        }
        // Acknowledged or not shown, the next appearance asks again.
        navigation->pushViewController(new ViewController, false);
        navigation->popToViewController(hall, false);
        ASSERT_TRUE(server.waitForRequests(hall_replies::topNoticePath, 2));
        ASSERT_TRUE(waitUntilAnswered());
        EXPECT_FALSE(view_testing::findLabel(QStringLiteral("公告")));
        navigation->popToRootViewController(false);
    }
}
