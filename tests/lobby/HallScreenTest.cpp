// The home screen as the member sees it: the banner from the store, the
// third tab's badge, the guide, the service buttons, a lost network, and
// its pictures in both screen sizes.
#include "Common/Common.h"
#include "customer_service/SuspensionAssistiveTouch.h"
#include "lobby/HouseGradesViewController.h"
#include "lobby/LobbyBanner.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/lobby/HallTesting.h"
#include "ui/NoticeLabe.h"
#include "ui/WPAdView.h"

#include <QJsonArray>

using testing_support::waitUntilAnswered;
using testing_support::waitUntil;

namespace {

const QString storedBannerKey = QStringLiteral("ADModelArray_KEY");
const QString messageListPath = QStringLiteral("/api/user/GetMessageList");

QByteArray archived(const QJsonObject &advert)
{
    return KeyedArchive::archive(ADModel::initWithDictionary(advert).encodeWithCoder());
}

bool pictureShown(const QString &name)
{
    return !view_testing::findViews([&](View *view) {
                auto *image = qobject_cast<ImageView *>(view);
                return image && Images::nameOf(image->image()) == name;
            }).isEmpty();
}

}  // namespace

// The next start builds the banner from what the last reply stored, before
// any reply; an entry that no longer unarchives is left out.
TEST_F(HallTest, TheBannerComesFromTheStoreAtOnceAndAReplyReplacesIt)
{
    const struct {
        QVariant stored;
        QStringList pages;   // the pictures the stored banner shows
        bool placeholder;
    } cases[] = {
        {QVariant(), {}, true},
        {QVariantList{}, {QString(), QString(), QString(), QString()}, false},
        {QVariantList{archived(hall_replies::advert("/s1.png", 1)), QByteArray("not an archive"), QStringLiteral("text"),
                      archived(hall_replies::advert("/s2.png", 2))},
         {QStringLiteral("/s1.png"), QStringLiteral("/s2.png")}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pages.join(',').toStdString());
        server.clear();
        hall_replies::script(server);
        server.on("GET", hall_replies::bannerPath, FakeReply::json(hall_replies::listReply(QJsonArray{})).delayed(300));
        if (c.stored.isValid())
            UserDefaults::standard().setArray(storedBannerKey, c.stored.toList());
        else
            UserDefaults::standard().removeObject(storedBannerKey);
        auto *hall = new HallViewController;
        navigation->pushViewController(hall, false);
        EXPECT_EQ(hall->adHoderImageView != nullptr, c.placeholder);
        ASSERT_EQ(hall->adView() != nullptr, !c.placeholder);
        if (hall->adView()) {
            EXPECT_EQ(hall->adView()->adDataArray(), c.pages);
            EXPECT_EQ(hall->adView()->frame(), LobbyBanner::frame());
        }

        // An empty list from the server: four empty pages, stored, the placeholder gone.
        ASSERT_TRUE(waitUntil([&] { return hall->titleBool; }));
        EXPECT_FALSE(hall->adHoderImageView);
        EXPECT_EQ(hall->adView()->adDataArray(), QStringList(4, QString()));
        EXPECT_EQ(UserDefaults::standard().arrayForKey(storedBannerKey), QVariantList());
        navigation->popToRootViewController(false);
    }

    // The pictures of a reply come from the image port.
    server.clear();
    hall_replies::script(server);
    HallViewController *hall = showHall();
    EXPECT_EQ(hall->adView()->adDataArray(),
              (QStringList{"/banners/banner1.svg", "/banners/banner2.svg", "/banners/banner3.svg"}));
    ASSERT_TRUE(waitUntil([&] { return !server.requests(QStringLiteral("/banners/banner1.svg")).isEmpty(); }));
    EXPECT_EQ(server.requests(QStringLiteral("/banners/banner1.svg")).first().port, server.imagePort());
    EXPECT_EQ(LobbyBanner::stored()->size(), 3);
}

// The badge: hidden without a member id; while it shows, no check goes out.
TEST_F(HallTest, TheThirdTabsBadgeFollowsTheUnreadChecks)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:00:00");
    const auto reply = [](const QJsonValue &flag, const QJsonValue &result) {
        return FakeReply::json(QJsonObject{{"flag", flag}, {"result", result}});
    };
    const QJsonArray message{QJsonObject{{"Id", 1}, {"Title", "x"}, {"Add_Time", today}}};
    const struct {
        FakeReply unread;
        FakeReply notices;
        bool shown;
        int asked;  // requests of the two checks
    } cases[] = {
        {reply(1, message), reply(1, QJsonArray{}), true, 2},
        {reply(1, QJsonArray{}), reply(1, QJsonArray{}), false, 2},
        {reply(1, QJsonArray{}), reply(1, message), true, 2},      // a recent notice not yet read
        {reply(1, "none"), reply(1, QJsonArray{}), false, 2},      // no answer: the notice check still runs
        {reply(0, message), reply(1, message), false, 1},          // refused: nothing changes
    };
    signIn();
    HallViewController *hall = showHall();
    for (const auto &c : cases) {
        root->numberLab->setHidden(true);
        server.clear();
        hall_replies::script(server);
        server.on("GET", messageListPath, [&](const RecordedRequest &request) {
            return request.query.queryItemValue(QStringLiteral("type")) == QLatin1String("2") ? c.unread : c.notices;
        });
        hall->getmessage();
        ASSERT_TRUE(server.waitForRequests(messageListPath, c.asked));
        ASSERT_TRUE(waitUntilAnswered());
        EXPECT_EQ(root->badgeShown(), c.shown);
        EXPECT_EQ(server.requests(messageListPath).size(), c.asked);
    }

    // Shown: appearances ask nothing.
    root->numberLab->setHidden(false);
    server.clear();
    hall_replies::script(server);
    navigation->pushViewController(new ViewController, false);
    navigation->popToViewController(hall, false);
    ASSERT_TRUE(waitUntilAnswered());
    EXPECT_TRUE(server.requests(messageListPath).isEmpty());

    UserManager::sharedUser()->setMemberid({});
    hall->getmessage();
    EXPECT_FALSE(root->badgeShown());
}

// A signed-in start asks the member's group type, by the encoded guid.
TEST_F(HallTest, ASignedInStartFillsTheGroupType)
{
    signIn();
    showHall();
    ASSERT_TRUE(server.waitForRequests(hall_replies::groupTypePath, 1));
    EXPECT_EQ(server.requests(hall_replies::groupTypePath).first().query.toString(QUrl::FullyEncoded),
              QStringLiteral("guid=g%2F1%2B2"));
    ASSERT_TRUE(waitUntil([] { return AppState::shared()->grouptype.get() == QLatin1String("2"); }));
}

// The first-use guide covers the window above everything until a tap,
// and does not come back.
TEST_F(HallTest, TheFirstUseGuideShowsUntilTappedOnce)
{
    UserDefaults::standard().setBool(QStringLiteral("firstLaunch"), true);
    HallViewController *hall = showHall();
    ASSERT_TRUE(hall->backTiShiImg);
    EXPECT_EQ(hall->backTiShiImg->superview(), Window::key());
    EXPECT_EQ(hall->backTiShiImg->frame(), Screen::bounds());
    EXPECT_TRUE(pictureShown(QStringLiteral("img_sy_kfts750x1334")));
    view_testing::saveShot(QStringLiteral("hall_guide"));

    view_testing::tapAt(QPointF(180, 400));
    waitUntil([] { return !pictureShown(QStringLiteral("img_sy_kfts750x1334")); });
    EXPECT_FALSE(pictureShown(QStringLiteral("img_sy_kfts750x1334")));
    EXPECT_FALSE(UserDefaults::standard().boolForKey(QStringLiteral("firstLaunch")));
    EXPECT_EQ(navigation->topViewController(), hall) << "the tap opened nothing beneath";

    navigation->popToRootViewController(false);
    showHall();
    EXPECT_FALSE(pictureShown(QStringLiteral("img_sy_kfts750x1334")));
}

// The service button's red dot, and the floating button made 0.4 s after
// the load, held by the app, on the window.
TEST_F(HallTest, TheServiceButtonsShowTheWaitingMessage)
{
    HallViewController *hall = showHall();
    const auto dot = [&] { return Images::nameOf(hall->keFuMenuBtn->backgroundImage()); };
    EXPECT_EQ(dot(), QStringLiteral("nav_kefu"));
    NotificationCenter::defaultCenter().post(QStringLiteral("haveMessageNotification"));
    EXPECT_EQ(dot(), QStringLiteral("nav_kefu_hongdian"));
    navigation->pushViewController(new ViewController, false);
    navigation->popToViewController(hall, false);
    EXPECT_EQ(dot(), QStringLiteral("nav_kefu")) << "the appearance reads the app's flag";

    ASSERT_TRUE(waitUntil([] { return AppState::shared()->assistiveTouch != nullptr; }));
    auto *floating = qobject_cast<SuspensionAssistiveTouch *>(AppState::shared()->assistiveTouch);
    ASSERT_TRUE(floating);
    EXPECT_EQ(floating->frame(), QRectF(Screen::width() - 50, Screen::height() - 110, 50, 50));
    EXPECT_EQ(floating->superview(), Window::key());
    EXPECT_EQ(Images::nameOf(floating->touchButton()->backgroundImage()), QStringLiteral("img_touzhu_gn_button_kefuxf"));

    AppState::shared()->isHaveKeFuMessage = true;
    navigation->popToRootViewController(false);
    showHall();
    const QPointer<SuspensionAssistiveTouch> earlier = floating;
    ASSERT_TRUE(waitUntil([&] { return !earlier && AppState::shared()->assistiveTouch; }));
    floating = qobject_cast<SuspensionAssistiveTouch *>(AppState::shared()->assistiveTouch);
    EXPECT_EQ(Images::nameOf(floating->touchButton()->backgroundImage(Button::State::Disabled)),
              QStringLiteral("img_touzhu_gn_button_kefuxf_hongdian"));
}

// Without a network the load sends no banner request, the appearance says
// so, and a lottery button opens nothing.
TEST_F(HallTest, WithoutANetworkTheBannerWaitsAndTheLotteriesStayShut)
{
    AppState::shared()->networkStatus = QStringLiteral("NotReachable");
    auto *hall = new HallViewController;
    navigation->pushViewController(hall, false);
    EXPECT_TRUE(view_testing::findLabel(QStringLiteral("哎呦,网络开小差了")));
    ASSERT_TRUE(waitUntil([] { return !veilShown(); }));
    ASSERT_TRUE(waitUntilAnswered());
    EXPECT_TRUE(server.requests(hall_replies::bannerPath).isEmpty());
    EXPECT_TRUE(hall->adHoderImageView);

    Common::unShowNoNetWork();
    const QList<View *> lottery = view_testing::findViews([](View *view) { return view->tag() == 1001; });
    ASSERT_EQ(lottery.size(), 1);
    ASSERT_TRUE(view_testing::tap(lottery.first()));
    EXPECT_TRUE(view_testing::findLabel(QStringLiteral("请检查您的网络")));
    EXPECT_FALSE(root->signedIn);

    // The network comes back: the banner is asked for.
    AppState::shared()->networkStatus = QStringLiteral("WiFi");
    NotificationCenter::defaultCenter().post(QStringLiteral("checkNetworkStatus"));
    ASSERT_TRUE(server.waitForRequests(hall_replies::bannerPath, 1));
    ASSERT_TRUE(waitUntil([&] { return hall->adView() && !hall->adHoderImageView; }));
}

// Pictures of the screen in both sizes with its marquee, to look at.
TEST_F(HallTest, PicturesOfTheHomeScreen)
{
    for (const bool tall : {false, true}) {
        // A window of the screen's size.
        Screen::setTall(tall);
        delete Window::key();
        Window::key()->show();
        root = new SignInTabRoot;
        navigation = new NavigationController(root);
        Window::key()->setRootViewController(navigation);
        HallViewController *hall = showHall();
        ASSERT_TRUE(waitUntil([&] { return hall->noticeLab != nullptr; }));
        ASSERT_TRUE(waitUntil([&] { return hall->earningRate->text() == QLatin1String("29"); }));
        ASSERT_TRUE(waitUntilAnswered());
        const qreal top = tall ? 113 : 89;
        EXPECT_EQ(hall->adView()->frame().top(), top);
        EXPECT_EQ(hall->noticeLab->frame(), QRectF(35, tall ? 88 : 64, Screen::width() - 45, 24));
        EXPECT_EQ(hall->keFuMenuBtn->frame(), QRectF(Screen::width() - 88, tall ? 40 : 20, 44, 44));
        EXPECT_LE(hall->caiTypeScrollView->frame().bottom(), Screen::height() - (tall ? 78 : 48));
        view_testing::saveShot(tall ? QStringLiteral("hall_tall") : QStringLiteral("hall"));
    }
    Screen::setTall(false);
    delete Window::key();
}

// A guest's lottery tap opens the sign-in pop-up; once signed in, the
// grades of that lottery open at once. A member's tap opens them directly.
TEST_F(HallTest, ALotteryButtonOpensItsGradesAfterASignIn)
{
    showHall();
    const auto tapLottery = [](int tag) {
        const QList<View *> found = view_testing::findViews([tag](View *view) { return view->tag() == tag; });
        return !found.isEmpty() && view_testing::tap(found.first());
    };
    ASSERT_TRUE(tapLottery(1001));
    ASSERT_TRUE(root->signedIn);
    EXPECT_EQ(navigation->viewControllers().size(), 2) << "nothing opens before the sign-in";
    signIn();
    root->signedIn(QStringLiteral("yes"));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<HouseGradesViewController *>(navigation->topViewController()); }));
    EXPECT_EQ(qobject_cast<HouseGradesViewController *>(navigation->topViewController())->lotteryID(), 3);

    navigation->popViewController(false);
    ASSERT_TRUE(waitUntilAnswered());
    closePopUps();  // the top notice the member's return asked for
    root->signedIn = nullptr;
    ASSERT_TRUE(tapLottery(1000));
    EXPECT_FALSE(root->signedIn);
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<HouseGradesViewController *>(navigation->topViewController()); }));
    EXPECT_EQ(qobject_cast<HouseGradesViewController *>(navigation->topViewController())->lotteryID(), 1);
}
