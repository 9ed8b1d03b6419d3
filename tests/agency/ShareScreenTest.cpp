/*
 * Tests the share screen: how the address of its QR picture is built, when the picture can be
 * saved, and when sharing is allowed. On opening, the screen asks for the picture's address and,
 * for a member, for the share content; the two answers are independent, and each unlocks its own
 * button's work. Saved pictures land in the fixture's album, where the tests decode or compare
 * them. Time for long presses comes from a manual clock, so no test really holds a finger down.
 */
#include "Common/GetIPUtil.h"
#include "agency/ShareSheet.h"
#include "agency/ShareViewController.h"
#include "platform/core/ManualClock.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Screen.h"
#include "tests/agency/AgencyScreens.h"
#include "tests/platform/media/QrDecoding.h"

namespace {

class ShareScreenTest : public AgencyScreenTest {
protected:
    // Waits until the address has been asked for, not until it is answered, so callers still have
    // to wait for the result they check.
    ShareViewController *openShare()
    {
        auto *share = open(new ShareViewController);
        EXPECT_TRUE(server.waitForRequests(agency_replies::aboutPath, 1));
        return share;
    }
    void answerQrAddress(const QJsonValue &shareqrcode, int flag = 1)
    {
        server.on("GET", agency_replies::aboutPath,
                  FakeReply::json(QJsonObject{{"flag", flag}, {"shareqrcode", shareqrcode}}));
    }
    // Presses the middle of the view, converted out of its own coordinates, and holds for 1000 on
    // the manual clock.
    static void longPress(View *view, ManualClock &clock)
    {
        view_testing::press(view->convertPoint(view->bounds().center(), nullptr), clock, 1000);
    }
    // Tells the placeholder from a loaded picture by the name of the image, so no pixels need
    // comparing.
    static bool showsPlaceholder(ShareViewController *share)
    {
        return Images::nameOf(share->zhenErwei->image()) == QLatin1String("img_erweima_morenfenxiang");
    }
};

}  // namespace

TEST_F(ShareScreenTest, OnlyAnHttpOrHttpsAddressIsTakenWhole)
{
    server.useAsServer();
    const QString base = GetIPUtil::getImgIP();
    const QList<std::pair<QString, QString>> cases{
        {"http://cdn.example/qr.png", "http://cdn.example/qr.png"},
        {"https://cdn.example/qr.png", "https://cdn.example/qr.png"},
        {"/upload/qr.png", base + "/upload/qr.png"},
        {"upload/qr.png", base + "upload/qr.png"},
        {"ftp://cdn.example/qr.png", base + "ftp://cdn.example/qr.png"},
        {"HTTP://cdn.example/qr.png", base + "HTTP://cdn.example/qr.png"},
        {"", base},
    };
    for (const auto &[shareqrcode, address] : cases)
        EXPECT_EQ(ShareViewController::qrImageAddress(shareqrcode), address) << shareqrcode.toStdString();
}

TEST_F(ShareScreenTest, TheOperatorsQrImageLoadsThenTheSaveButtonAndTheLongPressWork)
{
    // Opened directly and not through openShare, whose wait could let the picture arrive before
    // the hidden button is checked.
    ShareViewController *share = open(new ShareViewController);
    EXPECT_FALSE(view_testing::isShown(share->downBut)) << "hidden until the picture has loaded";
    const QList<View *> titles = view_testing::findViews([](View *view) {
        auto *image = qobject_cast<ImageView *>(view);
        return image && Images::nameOf(image->image()) == QLatin1String("img_erweimafenxiang_zi");
    });
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles.first()->frame(), QRectF((Screen::width() - 108) / 2, 30, 108, 24));
    ASSERT_TRUE(testing_support::waitUntil([&] { return view_testing::isShown(share->downBut); }));
    EXPECT_EQ(server.requests(QStringLiteral("/upload/shareqrcode.png")).size(), 1);
    // Decoding the shown picture proves that the operator's image replaced the placeholder; a
    // visible button alone would not, as it also appears after a failed load.
    EXPECT_EQ(decodedQrCodes(share->zhenErwei->image()), QStringList{"http://127.0.0.1:8888/r/share"});
    EXPECT_EQ(decoded(onlyQuery(agency_replies::aboutPath), "memberid"), "10001");
    EXPECT_EQ(decoded(onlyQuery(agency_replies::shareUrlPath), "type"), "1");
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("share_screen")).isEmpty());

    ManualClock clock;
    longPress(share->zhenErwei, clock);
    ASSERT_TRUE(ActionSheet::isSheetUp());
    ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("保存二维码"))));
    ASSERT_TRUE(testing_support::waitUntil([&] { return album.size() == 1; }));
    EXPECT_EQ(decodedQrCodes(album.first()), QStringList{"http://127.0.0.1:8888/r/share"});
    clock.advance(2000);
}

TEST_F(ShareScreenTest, AnUnreachablePictureLeavesThePlaceholderWhichASaveWrites)
{
    // A failed load still reveals the save button, so the wait is the same as for a good picture.
    // What gets saved is then the placeholder.
    answerQrAddress("/upload/missing.png");
    ShareViewController *share = openShare();
    ASSERT_TRUE(testing_support::waitUntil([&] { return view_testing::isShown(share->downBut); }));
    EXPECT_TRUE(showsPlaceholder(share));
    ASSERT_TRUE(view_testing::tap(share->downBut));
    ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("保存二维码"))));
    ASSERT_TRUE(testing_support::waitUntil([&] { return album.size() == 1; }));
    EXPECT_EQ(album.first(), Images::named(QStringLiteral("img_erweima_morenfenxiang")));
}

TEST_F(ShareScreenTest, WithoutAnAddressNothingLoadsAndALongPressDoesNothing)
{
    // The first reply does carry an address, but with flag 0 it must be ignored; the second gives
    // no answer at all. In both cases the button stays hidden and a long press opens no sheet.
    for (const FakeReply &reply : {FakeReply::json(QJsonObject{{"flag", 0}, {"shareqrcode", "/upload/shareqrcode.png"}}),
                                   FakeReply::drop()}) {
        server.on("GET", agency_replies::aboutPath, reply);
        ShareViewController *share = openShare();
        ASSERT_TRUE(testing_support::waitUntilAnswered());
        EXPECT_FALSE(view_testing::isShown(share->downBut));
        EXPECT_TRUE(showsPlaceholder(share));
        ManualClock clock;
        longPress(share->zhenErwei, clock);
        EXPECT_FALSE(ActionSheet::isSheetUp());
        navigation->popViewController(false);
    }
    EXPECT_TRUE(server.requests(QStringLiteral("/upload/shareqrcode.png")).isEmpty());
}

TEST_F(ShareScreenTest, AGuestAsksWithNullAsMemberIdAsksNoShareContentAndCannotShare)
{
    // Both ids are cleared to make the user a guest. The picture still loads, but no share content
    // is asked, and the share button answers with the login alert.
    UserManager::sharedUser()->setMemberid({});
    UserManager::sharedUser()->setGuid({});
    ShareViewController *share = openShare();
    EXPECT_EQ(decoded(onlyQuery(agency_replies::aboutPath), "memberid"), "(null)");
    ASSERT_TRUE(testing_support::waitUntil([&] { return view_testing::isShown(share->downBut); }));
    EXPECT_TRUE(server.requests(agency_replies::shareUrlPath).isEmpty());
    ASSERT_TRUE(view_testing::tap(share->shareBut));
    EXPECT_EQ(alertText(), QStringLiteral("提示|您尚未登录,无法分享"));
}

TEST_F(ShareScreenTest, AMemberSharesOnceTheShareContentHasCome)
{
    // With the content refused, a member gets the network alert, which differs from the guest's.
    server.on("GET", agency_replies::shareUrlPath, FakeReply::json(QJsonObject{{"flag", 0}}));
    ShareViewController *refused = openShare();
    ASSERT_TRUE(server.waitForRequests(agency_replies::shareUrlPath, 1));
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    ASSERT_TRUE(view_testing::tap(refused->shareBut));
    EXPECT_EQ(alertText(), QStringLiteral("提示|网络不畅,无法分享"));
    closeAlerts();
    navigation->popViewController(false);

    // Puts the full replies back. The content is asked on opening, so a new screen is needed to
    // pick them up.
    agency_replies::serve(server, agency_replies::dataSet());
    ShareViewController *share = openShare();
    // Tapping before the model is there would bring the alert again instead of the share sheet.
    ASSERT_TRUE(testing_support::waitUntil([&] { return share->shareModel().has_value(); }));
    EXPECT_EQ(share->shareModel()->title, QStringLiteral("邀请你一起玩"));
    ASSERT_TRUE(view_testing::tap(share->shareBut));
    EXPECT_TRUE(alertText().isEmpty());
    EXPECT_EQ(view_testing::findViews([](View *view) { return qobject_cast<ShareSheet *>(view) != nullptr; }).size(), 1);
}
