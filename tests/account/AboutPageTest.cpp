/*
 * Drives the about screen against the fake operator and checks the version line, the contact
 * texts, the QR image, the copy buttons and the sheet that saves the image. Each case pushes a
 * fresh AboutUsVC with the fixture's open() and then waits, because contacts and image come by
 * reply; the save button coming into view is the usual sign that a good reply was taken in. The
 * save case works through the fixture's album and albumError, which receive the picture and decide
 * whether the write succeeds.
 */
#include "Common/AppVersion.h"
#include "account/AboutUsVC.h"
#include "platform/core/ManualClock.h"
#include "platform/media/Pasteboard.h"
#include "platform/views/Color.h"
#include "platform/views/ImageView.h"
#include "tests/account/AccountForms.h"
#include "tests/platform/media/QrDecoding.h"

using AboutPageTest = AccountFormTest;

namespace {

// The filter has matched the type by qobject_cast, so the static_cast cannot meet another kind of
// view. Null means no sheet is up, and callers assert on that before they press.
ActionSheet *sheetOnScreen()
{
    const QList<View *> sheets = view_testing::findViews([](View *view) { return qobject_cast<ActionSheet *>(view); });
    return sheets.isEmpty() ? nullptr : static_cast<ActionSheet *>(sheets.last());
}

}  // namespace

TEST_F(AboutPageTest, ShowsTheVersionTheContactsAndTheQrImage)
{
    auto *screen = open(new AboutUsVC);
    const QString version = QStringLiteral(" 当前版本:V%1  ").arg(AppVersion::runningText());
    EXPECT_EQ(screen->versionLab->text(), version);
    const AttributedString shown = screen->versionLab->attributedText();
    // Red runs from the V to the very end: the last index is one of the two trailing spaces. Index
    // 1 is the first character after the leading space and belongs to the part that must not be
    // red.
    EXPECT_EQ(shown.attributesAt(version.indexOf(QLatin1Char('V'))).foregroundColor, Color::rgb(217, 32, 48));
    EXPECT_EQ(shown.attributesAt(version.size() - 1).foregroundColor, Color::rgb(217, 32, 48));
    EXPECT_NE(shown.attributesAt(1).foregroundColor, Color::rgb(217, 32, 48));
    ASSERT_TRUE(testing_support::waitUntil([&] { return view_testing::isShown(screen->downBut); }));
    EXPECT_EQ(decoded(lastRequest(account_replies::aboutPath), QStringLiteral("memberid")), QStringLiteral("10001"));
    EXPECT_EQ(screen->urlLab->text(), QStringLiteral("http://www.tavoran.example"));
    EXPECT_EQ(screen->qqLab->text(), QStringLiteral("800012345"));
    EXPECT_EQ(screen->wchatLab->text(), QStringLiteral("tavoran_kefu"));
    EXPECT_EQ(decodedQrCodes(screen->zhenErweima->image()), QStringList{QStringLiteral("http://www.tavoran.example")});
    EXPECT_TRUE(screen->zhenErweima->isUserInteractionEnabled());
    view_testing::saveShot(QStringLiteral("about-page"));
}

TEST_F(AboutPageTest, TheQrAddressIsJoinedToTheImageBaseUnlessItIsWhole)
{
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.imagePort());
    // Each pair holds the address in the reply and the path that must then reach the image port;
    // an empty path stands for no request there at all.
    const QList<std::pair<QString, QString>> cases{
        {QStringLiteral("/upload/qr.png"), QStringLiteral("/upload/qr.png")},
        {base + QStringLiteral("/whole/http.png"), QStringLiteral("/whole/http.png")},
        // An https address is taken whole too: it points at a closed port, so nothing reaches the image base.
        {QStringLiteral("https://127.0.0.1:1/whole/https.png"), QString()},
    };
    for (const auto &[shareqrcode, servedPath] : cases) {
        SCOPED_TRACE(shareqrcode.toStdString());
        // The memory cache is shared and outlives a screen, so an image kept from an earlier round
        // could be shown without a request. The reply is registered after the clear, so it stands
        // whatever the clear drops.
        ImageCache::shared().clearMemory();
        server.clear();
        server.on("GET", account_replies::aboutPath,
                  FakeReply::json(QJsonObject{{"flag", 1}, {"shareqrcode", shareqrcode}}));
        auto *screen = open(new AboutUsVC);
        // The button is no proof of a loaded picture: it must show in the https round too, whose
        // port is closed.
        ASSERT_TRUE(testing_support::waitUntil([&] { return view_testing::isShown(screen->downBut); }));
        QStringList imagePaths;
        for (const RecordedRequest &request : server.requests())
            if (request.port == server.imagePort())
                imagePaths << request.path;
        // The whole list is compared, so a second fetch fails as well as a wrong path.
        EXPECT_EQ(imagePaths, servedPath.isEmpty() ? QStringList() : QStringList{servedPath});
        navigation->popToRootViewController(false);
    }
}

TEST_F(AboutPageTest, ARefusalSaysSoAndKeepsTheSaveButtonHidden)
{
    server.on("GET", account_replies::aboutPath, FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "busy"}}));
    auto *screen = open(new AboutUsVC);
    ASSERT_TRUE(testing_support::waitUntil([&] { return screen->qqLab->text() == QStringLiteral("获取失败"); }));
    EXPECT_EQ(screen->urlLab->text(), QStringLiteral("获取失败"));
    EXPECT_EQ(screen->wchatLab->text(), QStringLiteral("获取失败"));
    EXPECT_FALSE(view_testing::isShown(screen->downBut));
    EXPECT_FALSE(screen->zhenErweima->isUserInteractionEnabled());
    // The copy button stays live after a refusal and copies what its label shows, here the failure
    // text.
    ASSERT_TRUE(view_testing::tap(screen->urlCopyBut));
    EXPECT_EQ(Pasteboard::string(), QStringLiteral("获取失败"));
}

TEST_F(AboutPageTest, CopyingPutsTheTextOnThePasteboardAndGreysTheButtonForTwoSeconds)
{
    ManualClock clock;
    auto *screen = open(new AboutUsVC);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !screen->qqLab->text().isEmpty(); }));
    ASSERT_TRUE(view_testing::tap(screen->qqCopyBut));
    EXPECT_EQ(Pasteboard::string(), QStringLiteral("800012345"));
    EXPECT_NE(view_testing::findLabel(QStringLiteral("复制成功")), nullptr);
    EXPECT_EQ(look(screen->qqCopyBut), QStringLiteral("img_tianxiecunkuan_fuzhihuise"));
    clock.advance(1000);
    // This tap falls inside the grey spell and must not start it afresh: after the next step 2000
    // ms have passed since the first tap but only 1000 since this one, and the button has to be
    // back.
    ASSERT_TRUE(view_testing::tap(screen->qqCopyBut));
    clock.advance(1000);
    EXPECT_EQ(look(screen->qqCopyBut), QStringLiteral("img_tianxiecunkuan_fuzhi-2"));
    ASSERT_TRUE(view_testing::tap(screen->chatCopyBut));
    EXPECT_EQ(Pasteboard::string(), QStringLiteral("tavoran_kefu"));
    ASSERT_TRUE(view_testing::tap(screen->urlCopyBut));
    EXPECT_EQ(Pasteboard::string(), QStringLiteral("http://www.tavoran.example"));
}

TEST_F(AboutPageTest, TheSaveSheetWritesTheQrImageToTheAlbumOrAsksForPermission)
{
    auto *screen = open(new AboutUsVC);
    ASSERT_TRUE(testing_support::waitUntil([&] { return view_testing::isShown(screen->downBut); }));
    ASSERT_TRUE(view_testing::tap(screen->downBut));
    ActionSheet *sheet = sheetOnScreen();
    ASSERT_TRUE(sheet);
    view_testing::saveShot(QStringLiteral("about-save-sheet"));
    sheet->press(0);
    ASSERT_TRUE(testing_support::waitUntil([&] { return album.size() == 1; }));
    EXPECT_EQ(decodedQrCodes(album.first()), QStringList{QStringLiteral("http://www.tavoran.example")});
    ASSERT_TRUE(testing_support::waitUntil([] { return view_testing::findLabel(QStringLiteral("保存二维码成功")); }));

    // The fixture's writer returns this text but still appends the image, so the second round is
    // judged by the alert and not by the album's size.
    albumError = QStringLiteral("denied");
    // The first sheet has to be gone, or sheetOnScreen() could return it and the press would go to
    // the old one.
    testing_support::waitUntil([] { return !ActionSheet::isSheetUp(); });
    ASSERT_TRUE(view_testing::tap(screen->downBut));
    ASSERT_TRUE(sheetOnScreen());
    sheetOnScreen()->press(0);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertText(), QStringLiteral("此应用没有权限访问您的照片,您可以在‘设置’中启用访问"));
}
