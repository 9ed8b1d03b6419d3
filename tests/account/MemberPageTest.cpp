/*
 * Drives the member page, from its rows, header and balance to the avatar upload, and checks what
 * it shows against what the fake operator was asked. Cases set the shared AppState and UserManager
 * first, then push the page with showPage(), which returns once the server has answered;
 * appearAgain() covers and uncovers the page so that its appearance runs once more. Several cases
 * turn on answers that come late or are lost: after a sign-out, after a betting room has closed,
 * or on a broken connection. The last case follows a lost withdrawal through a ledger shared by
 * the wallet and the records list.
 */
#include "Common/GetIPUtil.h"
#include "account/AboutUsVC.h"
#include "account/AccountViewController.h"
#include "account/MineCell.h"
#include "account/alertInfoVC.h"
#include "account/MineViewController.h"
#include "account/setUpVC.h"
#include "agency/DeleBackgroundVC.h"
#include "agency/DelegateUserViewController.h"
#include "agency/ShareViewController.h"
#include "agency/VipEarnings.h"
#include "agency/backwaterVC.h"
#include "betting/recordVC.h"
#include "chatroom/views/BettingPanel.h"
#include "platform/core/NotificationCenter.h"
#include "platform/media/ImagePickerController.h"
#include "platform/views/Button.h"
#include "platform/views/TextField.h"
#include "prizes/LotteryViewController.h"
#include "tests/account/MemberTesting.h"
#include "tests/chatroom/BettingRoomFake.h"
#include "tests/chatroom/PanelOdds.h"
#include "tests/fixtures/WalletReplies.h"
#include "tests/fixtures/account/AccountReplies.h"
#include "tests/fixtures/local/LocalLedger.h"
#include "tests/fixtures/local/LocalRooms.h"
#include "tests/fixtures/local/LocalWallet.h"
#include "tests/platform/media/PicturesFolder.h"
#include "ui/Mytable.h"
#include "ui/UncertainOutcome.h"
#include "wallet/purseVC.h"
#include "wallet/withdrawCashVC.h"
#include "wallet/withdrawCashView.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStringList>

using testing_support::waitUntilAnswered;
using testing_support::waitUntil;

namespace {

// The titles stand in display order, and all three lists include the lucky draw. Tests take them
// as they are when the draw is on offer and pass them through withoutLuckyDraw() when it is not.
const QStringList nineRows{"钱包", "我的回水", "幸运抽奖", "帐变记录", "游戏记录", "我要分享", "表情", "设置", "关于"};
const QStringList tenRows{"钱包", "我的回水", "幸运抽奖", "帐变记录", "游戏记录", "VIP 分享", "我的收益", "表情", "设置", "关于"};
const QStringList elevenRows{"钱包",     "我的回水", "幸运抽奖", "帐变记录", "游戏记录", "我要分享",
                             "代理开户", "代理后台", "表情",     "设置",     "关于"};

// The list comes in by value, so the shared constants keep all their rows.
QStringList withoutLuckyDraw(QStringList rows)
{
    rows.removeAll(QStringLiteral("幸运抽奖"));
    return rows;
}

class MemberPageTest : public MemberTest {
protected:
    void SetUp() override
    {
        // A group type reply with flag 0 leaves the type in AppState alone, so a case can choose
        // its rows by setting grouptype before showPage().
        MemberTest::SetUp();
        // The group type is the app's own unless a case says otherwise.
        server.on("GET", "/api/User/GetUserGroupType", FakeReply::json(QJsonObject{{"flag", 0}}));
    }

    MineViewController *showPage()
    {
        page = new MineViewController;
        navigation->pushViewController(page, false);
        // Waits for the balance request to be logged before waiting for answers: with nothing sent
        // yet, there would be nothing outstanding to wait for.
        waitUntil([this] { return !server.requests(member_replies::amountPath).isEmpty(); });
        EXPECT_TRUE(waitUntilAnswered());
        return page;
    }
    // The page appears again, as when a screen over it is popped.
    void appearAgain()
    {
        auto *over = new ViewController;
        navigation->pushViewController(over, false);
        navigation->popViewController(false);
        EXPECT_TRUE(waitUntilAnswered());
    }
    // Reads the page's own row data and not the table, so cells that are scrolled away count too.
    // That the table agrees has to be checked separately.
    QStringList rowTitles() const
    {
        QStringList titles;
        for (const MineRow &row : page->logoTitleArray)
            titles << row.title;
        return titles;
    }
    // Scrolls the row into view and taps its button.
    bool tapRow(const QString &title)
    {
        const int index = int(rowTitles().indexOf(title));
        // A title the current group type does not offer ends here, before the table is asked for a
        // row -1.
        if (index < 0)
            return false;
        // A row out of view may have no cell. Scrolling without animation and laying out at once
        // brings one in, and if there is still none the tap is reported as failed.
        page->myTable->scrollToRow({0, index}, TableView::ScrollPosition::Middle, false);
        page->myTable->layoutIfNeeded();
        auto *cell = qobject_cast<MineCell *>(page->myTable->cellForRow({0, index}));
        return cell && view_testing::tap(cell->backBtn);
    }

    // The page showPage() pushed last. The navigation stack holds it, so after backToRoot() the
    // pointer must not be used until showPage() has set it again.
    MineViewController *page = nullptr;
};

TEST_F(MemberPageTest, RowsFollowTheGroupTypeAndTheLuckyDrawOffer)
{
    // Empty, non-numeric, 0 and 1 give the nine rows, 3 gives eleven, and 2, 4 and 9 give ten.
    // With -1 the page keeps the rows it has: nine when it showed no other type, eleven after 3
    // and ten after 2.
    const struct {
        const char *grouptype;
        const char *shownBefore;  // a type the page showed first, or none
        QStringList rows;
    } cases[] = {
        {"", nullptr, nineRows},     {"abc", nullptr, nineRows},  {"0", nullptr, nineRows},
        {"1", nullptr, nineRows},    {"2", nullptr, tenRows},     {"3", nullptr, elevenRows},
        {"4", nullptr, tenRows},     {"9", nullptr, tenRows},     {"-1", nullptr, nineRows},
        {"-1", "3", elevenRows},     {"-1", "2", tenRows},
    };
    for (const auto &c : cases) {
        for (const int enabled : {0, 1}) {
            SCOPED_TRACE(QStringLiteral("group type \"%1\" after %2, enabled %3")
                             .arg(c.grouptype, c.shownBefore ? c.shownBefore : "nothing")
                             .arg(enabled)
                             .toStdString());
            backToRoot();
            AppState::shared()->enabled = enabled;
            // The page is first shown with the earlier type and appears again with the one under
            // test. Where there is no earlier type both are the same, and the second appearance
            // must not add the rows twice.
            AppState::shared()->grouptype = QString::fromLatin1(c.shownBefore ? c.shownBefore : c.grouptype);
            showPage();
            AppState::shared()->grouptype = QString::fromLatin1(c.grouptype);
            appearAgain();
            const QStringList expected = enabled == 1 ? c.rows : withoutLuckyDraw(c.rows);
            EXPECT_EQ(rowTitles(), expected);
            // The table has to be reloaded along with the row data, or the two counts part.
            EXPECT_EQ(page->myTable->numberOfRows(0), expected.size());
        }
    }
}

TEST_F(MemberPageTest, ReloadTabAddsAndRemovesTheLuckyDrawAtOnceWithoutARequest)
{
    AppState::shared()->grouptype = QStringLiteral("3");
    showPage();
    ASSERT_EQ(rowTitles(), withoutLuckyDraw(elevenRows));
    // Taken once the page has settled, so that any request after this point would come from the
    // notification.
    const qsizetype requestsBefore = server.requests().size();

    AppState::shared()->enabled = 1;
    NotificationCenter::defaultCenter().post(QStringLiteral("reloadTab"));
    EXPECT_TRUE(waitUntil([this] { return rowTitles() == elevenRows; }));
    // Looks for the title on screen, since the row data alone would not show that the table was
    // reloaded.
    EXPECT_TRUE(view_testing::findLabel(QStringLiteral("幸运抽奖")));
    EXPECT_EQ(server.requests().size(), requestsBefore);
    view_testing::saveShot(QStringLiteral("member-page-group-3"));

    // The draw is on offer for the value 1 alone; 2 takes the row away just as 0 does.
    AppState::shared()->enabled = 2;
    NotificationCenter::defaultCenter().post(QStringLiteral("reloadTab"));
    EXPECT_TRUE(waitUntil([this] { return rowTitles() == withoutLuckyDraw(elevenRows); }));
}

TEST_F(MemberPageTest, ADifferentGroupTypeReplyRebuildsTheRowsAndIsStoredAsPlainText)
{
    // The flag comes as text and the type with a leading zero. The page has to read "03" as the
    // number 3 and store it as "3", which turns the rows of type 1 into those of type 3.
    server.on("GET", "/api/User/GetUserGroupType", FakeReply::json(QJsonObject{{"flag", "1"}, {"grouptype", "03"}}));
    AppState::shared()->grouptype = QStringLiteral("1");
    showPage();
    ASSERT_TRUE(waitUntil([] { return AppState::shared()->grouptype.get() == QLatin1String("3"); }));
    EXPECT_EQ(rowTitles(), withoutLuckyDraw(elevenRows));
    // The guid holds an ampersand, so sent without escaping it would arrive cut off as g/1+2.
    EXPECT_EQ(server.requests("/api/User/GetUserGroupType").value(0).query.queryItemValue("guid", QUrl::FullyDecoded),
              "g/1+2&x");
}

TEST_F(MemberPageTest, EachRowOpensItsScreen)
{
    const struct {
        // A type whose rows include the title: VIP 分享 and 我的收益 belong to the ten rows and need
        // "2", while the other titles are tried under "3".
        const char *grouptype;
        const char *title;
        std::function<bool(ViewController *)> opened;
    } rows[] = {
        {"3", "钱包", [](ViewController *s) { return qobject_cast<purseVC *>(s); }},
        {"3", "我的回水", [](ViewController *s) { return qobject_cast<backwaterVC *>(s); }},
        {"3", "幸运抽奖", [](ViewController *s) { return qobject_cast<LotteryViewController *>(s); }},
        {"3", "帐变记录", [](ViewController *s) { return qobject_cast<AccountViewController *>(s); }},
        {"3", "游戏记录", [](ViewController *s) { return qobject_cast<recordVC *>(s); }},
        {"3", "我要分享", [](ViewController *s) { return qobject_cast<ShareViewController *>(s); }},
        {"2", "VIP 分享",
         [](ViewController *s) {
             // This screen opens from two rows, so its class alone proves little. Its type tells
             // them apart: 2 from VIP 分享 and 1 from 代理开户.
             auto *centre = qobject_cast<DelegateUserViewController *>(s);
             return centre && centre->type() == 2;
         }},
        {"2", "我的收益", [](ViewController *s) { return qobject_cast<VipEarnings *>(s); }},
        {"3", "代理开户",
         [](ViewController *s) {
             auto *centre = qobject_cast<DelegateUserViewController *>(s);
             return centre && centre->type() == 1;
         }},
        {"3", "代理后台", [](ViewController *s) { return qobject_cast<DeleBackgroundVC *>(s); }},
        {"3", "设置", [](ViewController *s) { return qobject_cast<setUpVC *>(s); }},
        {"3", "关于", [](ViewController *s) { return qobject_cast<AboutUsVC *>(s); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.title);
        backToRoot();
        AppState::shared()->grouptype = QString::fromLatin1(row.grouptype);
        // Without this the lucky draw row would be missing and tapRow() would fail for it.
        AppState::shared()->enabled = 1;
        showPage();
        ASSERT_TRUE(tapRow(QString::fromUtf8(row.title)));
        EXPECT_TRUE(waitUntil([&] { return row.opened(top()); }));
    }

    // 表情 is kept out of the table above because it opens no screen: the page stays on top and a
    // label says the feature is not open yet.
    backToRoot();
    showPage();
    ASSERT_TRUE(tapRow(QStringLiteral("表情")));
    EXPECT_EQ(top(), page);
    EXPECT_TRUE(view_testing::findLabel(QStringLiteral("此功能暂未开放")));

    // The names area opens the profile editor.
    page->myTable->setContentOffset({0, 0});
    // Scrolling back to the top has to be laid out before the tap, since tapRow() had moved the
    // table to a lower row.
    page->myTable->layoutIfNeeded();
    ASSERT_TRUE(view_testing::tap(page->nickNameLab));
    EXPECT_TRUE(waitUntil([this] { return qobject_cast<alertInfoVC *>(top()); }));
}

TEST_F(MemberPageTest, TheWalletRowShowsTheBalanceAskedWithTheMembersHeaders)
{
    showPage();
    ASSERT_TRUE(waitUntil([] { return view_testing::findLabel(QStringLiteral("1288.5 元宝")); }));
    // With no request logged, value(0) gives an empty record, so the expectations fail where
    // first() would break the run.
    const RecordedRequest request = server.requests(member_replies::amountPath).value(0);
    EXPECT_EQ(request.query.queryItemValue("guid", QUrl::FullyDecoded), "g/1+2&x");
    EXPECT_EQ(request.headers.value("session-token"), "10001|sess");
    EXPECT_EQ(request.headers.value("authorization"), "Bearer acc");

    // Without a network: the toast, no request, the balance as it was.
    AppState::shared()->networkStatus = QStringLiteral("NotReachable");
    appearAgain();
    EXPECT_TRUE(view_testing::findLabel(QStringLiteral("哎呦，网络开小差了")));
    // The one request is the one showPage() caused; the appearance without a network added none.
    EXPECT_EQ(server.requests(member_replies::amountPath).size(), 1);
}

TEST_F(MemberPageTest, TheNetworkComingBackAsksTheBalanceOnlyForASignedInMember)
{
    showPage();
    ASSERT_TRUE(waitUntil([] { return view_testing::findLabel(QStringLiteral("1288.5 元宝")); }));
    // With the guid gone the member counts as signed out, so the notification that follows must
    // not ask for a balance.
    UserManager::sharedUser()->setGuid({});
    NotificationCenter::defaultCenter().post(QStringLiteral("checkNetworkStatus"));
    // Signed in again, the next return asks with the new guid.
    UserManager::sharedUser()->setGuid(QStringLiteral("g2"));
    NotificationCenter::defaultCenter().post(QStringLiteral("checkNetworkStatus"));
    const auto guids = [this] {
        QStringList sent;
        for (const RecordedRequest &request : server.requests(member_replies::amountPath))
            sent << request.query.queryItemValue("guid", QUrl::FullyDecoded);
        return sent;
    };
    // Waiting for the later guid is enough: the notification for the signed-out state was posted
    // before it, so its request, had there been one, would be expected in the log as well.
    ASSERT_TRUE(waitUntil([&] { return guids().contains(QStringLiteral("g2")); }));
    // The whole list is compared. A request sent while signed out would put a third, empty entry
    // between these two.
    EXPECT_EQ(guids(), (QStringList{"g/1+2&x", "g2"}));
    EXPECT_EQ(CustomAlertView::sharedAlert()->dro(), nullptr);
}

// The page stays the tab's root after a sign-out: appearing then asks about
// no member; signed in again, it asks about the new one.
TEST_F(MemberPageTest, AfterASignOutAppearingAsksNothingAboutAMember)
{
    showPage();
    Common::loginQuit();
    // Empties the log, so that what follows is judged without the requests the first member's page
    // made.
    server.clear();
    // Nothing is checked right after this appearance. Its requests, if any, stay in the log and
    // are caught by the count and the loop at the end.
    appearAgain();

    UserManager::sharedUser()->setMemberid(QStringLiteral("10002"));
    UserManager::sharedUser()->setGuid(QStringLiteral("g2"));
    appearAgain();
    ASSERT_TRUE(waitUntil([this] { return !server.requests("/api/User/GetUserGroupType").isEmpty(); }));
    ASSERT_TRUE(waitUntilAnswered());
    // One request for two appearances: the first had no member to ask about and the second asked
    // about g2.
    EXPECT_EQ(server.requests("/api/User/GetUserGroupType").size(), 1);
    EXPECT_EQ(server.requests("/api/User/GetUserGroupType").first().query.queryItemValue("guid"), QStringLiteral("g2"));
    // Requests that name no member are allowed. One that carries either key must have a value in
    // it, since an empty one would mean it was sent for nobody.
    for (const RecordedRequest &request : server.requests())
        for (const char *id : {"guid", "memberid"})
            if (request.query.hasQueryItem(id))
                EXPECT_FALSE(request.query.queryItemValue(id).isEmpty()) << request.path.toStdString() << " " << id;
}

TEST_F(MemberPageTest, HeaderTextsStandInForMissingNicknameAndSignature)
{
    // Each empty field gets its own prompt in the header, while a field with text is shown as it
    // is.
    const struct {
        QString nickname, signature, nicknameShown, signatureShown;
    } cases[] = {
        {"", "", "点击设置昵称", "这个人很懒，没有签名"},
        {"阿明", "天天向上", "阿明", "天天向上"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nicknameShown.toStdString());
        backToRoot();
        // Both fields are set before the page is pushed, because the labels are read as soon as
        // showPage() returns.
        UserManager::sharedUser()->setNick_name(c.nickname);
        UserManager::sharedUser()->setSignature(c.signature);
        showPage();
        EXPECT_EQ(page->nickNameLab->text(), c.nicknameShown);
        EXPECT_EQ(page->signLab->text(), c.signatureShown);
    }
}

TEST_F(MemberPageTest, WhileTheBadgeShowsNoUnreadCheckIsSent)
{
    // One message in the list is enough to bring up the badge, which sits on the root controller
    // and not on the page.
    server.on("GET", "/api/user/GetMessageList", FakeReply::json(QJsonObject{{"flag", 1}, {"result", QJsonArray{QJsonObject{{"Id", 1}}}}}));
    showPage();
    ASSERT_TRUE(waitUntil([this] { return !root->numberLab->isHidden(); }));
    // Counted only when the badge is up: checks made before that are in order, and the next
    // appearance must add none.
    const qsizetype checks = server.requests("/api/user/GetMessageList").size();
    appearAgain();
    EXPECT_EQ(server.requests("/api/user/GetMessageList").size(), checks);
}

TEST_F(MemberPageTest, TheAvatarSheetOffersTheAlbumAndClosesOnCancel)
{
    AppState::shared()->grouptype = QStringLiteral("1");
    AppState::shared()->enabled = 1;
    showPage();
    // This wait only gives the saved picture a loaded balance; the case does not depend on it.
    waitUntil([] { return view_testing::findLabel(QStringLiteral("1288.5 元宝")); });
    view_testing::saveShot(QStringLiteral("member-page-group-1"));
    ASSERT_TRUE(view_testing::tap(page->mineFaceBtn));
    ASSERT_TRUE(page->tishiView);
    EXPECT_TRUE(view_testing::findLabel(QStringLiteral("更改头像")));
    view_testing::saveShot(QStringLiteral("member-avatar-sheet"));

    // No camera here: that source presents nothing, and the sheet closes.
    ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("摄像头"))));
    EXPECT_TRUE(waitUntil([this] { return !page->tishiView; }));
    // The sheet closes before anything would be presented, so queued work has to run first.
    // Without it the next check could pass merely because it came too early.
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    EXPECT_FALSE(navigation->presentedViewController());

    ASSERT_TRUE(view_testing::tap(page->mineFaceBtn));
    ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("取消"))));
    EXPECT_TRUE(waitUntil([this] { return !page->tishiView; }));

    ASSERT_TRUE(view_testing::tap(page->mineFaceBtn));
    ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("相册"))));
    EXPECT_TRUE(waitUntil([this] { return qobject_cast<ImagePickerController *>(navigation->presentedViewController()); }));
    // The sheet has to be gone by the time the picker is up, or it would still cover the page when
    // the picker closes.
    EXPECT_FALSE(page->tishiView);
}

// Puts a picture, red on the left half and blue on the right, in the album.
void putPictureInTheAlbum(const PicturesFolder &pictures)
{
    // Two plain halves let the upload test tell left from right after the picture has been resized
    // and compressed.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The painter is a temporary and ends with this statement, so the picture is finished before
    // it is saved.
    QPainter(&picture).fillRect(150, 0, 150, 200, Qt::blue);
    QDir().mkpath(pictures.album());
    ASSERT_TRUE(picture.save(QDir(pictures.album()).filePath("picked.png")));
}

// Taps the avatar, the album and the album's first picture.
void pickTheAlbumsFirstPicture(MineViewController *page, NavigationController *navigation)
{
    // An ASSERT in this helper ends the helper and not the test. Callers notice a failure by the
    // upload request they wait for next, which then does not come.
    ASSERT_TRUE(view_testing::tap(page->mineFaceBtn));
    ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("相册"))));
    auto *picker = qobject_cast<ImagePickerController *>(navigation->presentedViewController());
    ASSERT_TRUE(picker);
    // The cells are made during layout, so without this there may be no cell to tap yet.
    picker->collectionView()->layoutIfNeeded();
    ASSERT_TRUE(view_testing::tap(picker->collectionView()->cellForItem(IndexPath{0, 0})));
}

TEST_F(MemberPageTest, TheAlbumsPictureGoesUpAsA128SquareJpegInLinesOf64AndItsAddressIsKept)
{
    PicturesFolder pictures;
    putPictureInTheAlbum(pictures);
    member_replies::serveUploadAndLogout(server);
    showPage();

    pickTheAlbumsFirstPicture(page, navigation);

    ASSERT_TRUE(server.waitForRequests(member_replies::postPicPath, 1));
    const RecordedRequest upload = server.requests(member_replies::postPicPath).value(0);
    EXPECT_EQ(member_replies::formField(upload, "guid"), "g/1+2&x");
    const QStringList lines = member_replies::formField(upload, "base64").split(QStringLiteral("\r\n"));
    // With a single line the loop below would check nothing, so at least one break is required
    // first.
    ASSERT_GT(lines.size(), 1);
    // Stops before the last line, which holds the remainder and may be shorter than 64.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 64) << "line " << i;
    const QImage sent = member_replies::uploadedPicture(upload);
    EXPECT_EQ(sent.size(), QSize(128, 128));
    // JPEG does not keep exact colours, hence a threshold. Columns 10 and 118 lie far from the
    // middle at 64, where red and blue meet and may blend.
    EXPECT_EQ(QColor(sent.pixel(10, 64)).red() > 200, true);
    EXPECT_EQ(QColor(sent.pixel(118, 64)).blue() > 200, true);

    EXPECT_TRUE(waitUntil([this] { return !navigation->presentedViewController(); }));
    // The file name is the guid with its reserved characters escaped: g/1+2&x becomes
    // g%2F1%2B2%26x. The address must be kept in this form, as a decoded slash would turn into a
    // folder.
    const QString logo = GetIPUtil::getImgIP() + QStringLiteral("/upload/g%2F1%2B2%26x.jpg");
    ASSERT_TRUE(waitUntil([&] { return UserManager::sharedUser()->userlogo() == logo; }));
    // The next appearance keeps the picture just chosen; the one after loads the address.
    appearAgain();
    EXPECT_TRUE(page->huoquIma);
}

// A picture the server refused is not shown, nor is the address it named kept.
TEST_F(MemberPageTest, ARefusedUploadLeavesThePictureShownAndTheAddressKept)
{
    PicturesFolder pictures;
    putPictureInTheAlbum(pictures);
    server.on("POST", member_replies::postPicPath,
              FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "上传失败"}, {"result", QJsonObject{{"user_logo", "/upload/no.jpg"}}}}));
    showPage();
    // QImage compares by content, so the check below asks whether the same picture is shown, not
    // whether it is the same object.
    const QImage shownBefore = page->mineFaceBtn->image();
    const QString logoBefore = UserManager::sharedUser()->userlogo();

    pickTheAlbumsFirstPicture(page, navigation);
    ASSERT_TRUE(server.waitForRequests(member_replies::postPicPath, 1));
    ASSERT_TRUE(waitUntilAnswered());
    EXPECT_EQ(page->mineFaceBtn->image(), shownBefore);
    EXPECT_EQ(UserManager::sharedUser()->userlogo(), logoBefore);
}

TEST_F(MemberPageTest, APickWhoseAnswerIsLostGoesUpOnce)
{
    PicturesFolder pictures;
    putPictureInTheAlbum(pictures);
    server.on("POST", member_replies::postPicPath, FakeReply::drop());
    showPage();

    pickTheAlbumsFirstPicture(page, navigation);
    ASSERT_TRUE(server.waitForRequests(member_replies::postPicPath, 1));
    // Leaves time for a repeated upload to show up before the requests are counted. The server may
    // have taken the first one, so sending it again is not harmless.
    ASSERT_TRUE(waitUntilAnswered());
    EXPECT_EQ(server.requests(member_replies::postPicPath).size(), 1);
    EXPECT_TRUE(UserManager::sharedUser()->userlogo().isEmpty());
}

// The page outlives a sign-out: what it asked for one member never reaches the next.
TEST_F(MemberPageTest, AnswersOwedToAMemberWhoSignedOutReachNothingOfTheNext)
{
    PicturesFolder pictures;
    putPictureInTheAlbum(pictures);
    showPage();
    const QStringList rows = rowTitles();
    const QString groupType = AppState::shared()->grouptype.get();
    // Held until the next member has surely signed in.
    server.on("POST", member_replies::postPicPath,
              FakeReply::json(QJsonObject{{"flag", 1}, {"result", QJsonObject{{"user_logo", "/upload/A.jpg"}}}}).delayed(400));
    // Both late answers differ from what the page shows, so either would be noticed if it got
    // through: 777 as the balance, and type 2 by replacing the rows with the ten of that type.
    server.on("GET", member_replies::amountPath, FakeReply::json(QJsonObject{{"flag", 1}, {"result", 777}}).delayed(400));
    server.on("GET", "/api/User/GetUserGroupType", FakeReply::json(QJsonObject{{"flag", 1}, {"grouptype", 2}}).delayed(400));
    // The log already holds the requests of showPage(). The waits below therefore ask for one more
    // than these counts, or the old ones would satisfy them at once.
    const qsizetype amounts = server.requests(member_replies::amountPath).size();
    const qsizetype groupTypes = server.requests("/api/User/GetUserGroupType").size();

    // The picker going uncovers the page, which asks the balance and the group type again.
    pickTheAlbumsFirstPicture(page, navigation);
    ASSERT_TRUE(server.waitForRequests(member_replies::postPicPath, 1));
    ASSERT_TRUE(server.waitForRequests(member_replies::amountPath, int(amounts + 1)));
    ASSERT_TRUE(server.waitForRequests("/api/User/GetUserGroupType", int(groupTypes + 1)));
    // All three requests are with the server at this point and none has been answered, given the
    // 400 ms delay. Signing out any earlier could mean that they were not sent for the first
    // member.
    Common::loginQuit();
    UserManager *user = UserManager::sharedUser();
    user->setMemberid(QStringLiteral("20002"));
    user->setGuid(QStringLiteral("g-B"));
    user->setSessionToken(QStringLiteral("s-B"));
    // The second member has a picture address of their own, so a late upload answer would be seen
    // to overwrite it with A.jpg.
    user->setUserlogo(QStringLiteral("http://pictures.example/B.jpg"));
    ASSERT_TRUE(waitUntilAnswered());
    // The expectations below say that something did not happen. They mean nothing until the
    // delayed answers are in and the work they queued has run.
    ASSERT_TRUE(testing_support::waitForQueuedWork());

    EXPECT_EQ(user->userlogo(), QStringLiteral("http://pictures.example/B.jpg"));
    EXPECT_EQ(view_testing::findLabel(QStringLiteral("777 元宝")), nullptr);
    EXPECT_EQ(AppState::shared()->grouptype.get(), groupType);
    EXPECT_EQ(rowTitles(), rows);
}

// A bet is the member's: answered once its room has gone, the balance the page
// shows follows it, and a refusal is told on the window.
TEST_F(MemberPageTest, ABetAnsweredAfterItsRoomHasGoneMovesTheBalanceShownAndARefusalIsTold)
{
    const QString orderPath = QStringLiteral("/Api/Betting/BettingOrder");
    // Refusals carry a balance too, and it has to be shown as well. The amounts differ, 959 and
    // 969, so the balance left from the first round cannot pass for that of the second.
    const struct {
        const char *name;
        QJsonObject reply;
        QString balance;  // on the page afterwards
        QString refusal;  // on the window afterwards; none for a placed bet
    } cases[] = {
        {"placed", QJsonObject{{"flag", 1}, {"msg", "ok"}, {"leftmoney", 959}}, QStringLiteral("959.00 元宝"), {}},
        {"refused", QJsonObject{{"flag", 0}, {"msg", "本期已封盘"}, {"leftmoney", 969}}, QStringLiteral("969.00 元宝"),
         QStringLiteral("本期已封盘")},
    };
    // One page serves both rounds and stays on the stack beneath each betting room, as it must be
    // alive when the late answer arrives.
    showPage();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The room outlives the panel built on it: the panel goes with its screen at the pop, the
        // room at the end of the round. That is why its cards can still be read afterwards.
        BettingRoomFake room;
        auto *roomScreen = new ViewController;
        navigation->pushViewController(roomScreen, false);
        auto *panel = new BettingPanel(room);
        roomScreen->view()->addSubview(panel);
        ASSERT_TRUE(panel_odds::fill(panel));
        panel->touZhuBtnClick();
        ASSERT_TRUE(panel->isOpen());
        // Answered once the room has surely gone.
        server.on("GET", orderPath, FakeReply::json(c.reply).delayed(400));
        // The page asks its balance again when it shows; that answer stays out.
        server.on("GET", member_replies::amountPath, FakeReply::hang());
        // Orders from the first round are still in the log, so the wait below needs the count
        // before this one.
        const int orders = int(server.requests(orderPath).size());
        panel->textField()->setText(QStringLiteral("10"));
        ASSERT_TRUE(view_testing::tap(panel->touZhuButton()));
        ASSERT_TRUE(server.waitForRequests(orderPath, orders + 1));
        // Becomes null when the screen is destroyed. Waiting for that proves the room has really
        // gone, where the pop alone would not.
        const QPointer<ViewController> left = roomScreen;
        navigation->popViewController(false);
        ASSERT_TRUE(waitUntil([&] { return left.isNull(); }));

        EXPECT_TRUE(waitUntil([&] { return page->moneyLab->text() == c.balance; })) << page->moneyLab->text().toStdString();
        if (c.refusal.isEmpty()) {
            // The balance comes with the answer: an alert of it would stand by now.
            ASSERT_TRUE(testing_support::waitForQueuedWork());
            EXPECT_EQ(alert_testing::alertLabels(), QStringList());
        } else {
            // The refusal may come up after the balance has changed, so it gets a wait of its own.
            EXPECT_TRUE(waitUntil([&] { return alert_testing::alertLabels().contains(c.refusal); }))
                << alert_testing::alertLabels().join(u'|').toStdString();
        }
        EXPECT_TRUE(room.cards.isEmpty()) << "no card goes to a room that has gone";
        // An alert left standing would carry over into whatever runs next and be read as its own.
        closePopUps();
    }
}

}  // namespace

// A withdrawal whose answer is lost: its notice sends the member to the
// member page's 帐变记录, which lists it as the server booked it.
TEST_F(MemberPageTest, ALostWithdrawalIsListedUnderTheAccountChangesTheNoticeNames)
{
    // One ledger stands behind both the wallet and the records list, so a withdrawal booked by the
    // first can be listed by the second. It starts with 1288.5 and no changes.
    const auto ledger = std::make_shared<LocalLedger>(1288.5, QJsonArray{}, QStringLiteral("trial01"), QStringLiteral("10001"));
    QJsonObject account = account_replies::dataSet();
    // The withdrawal form below sends this password, so the account must have it from the start.
    account.insert(QStringLiteral("payPassword"), QStringLiteral("123456"));
    account_replies::Member member;
    member.accountChanges = [ledger](int page, int pageSize) { return ledger->page(page, pageSize); };
    const std::shared_ptr<const account_replies::Desk> desk = account_replies::serve(server, account, member);
    // The wallet gets a function and not the password itself, so it reads the desk's current one
    // whenever it needs it.
    local_wallet::serve(server, local_rooms::readDataSet(local_wallet::defaultDataSetFile()),
                        [desk] { return desk->payPassword; }, ledger);
    // The withdrawal is still carried out and just its answer is lost, as the ledger's balance
    // shows further down. A plain drop() reply would leave nothing booked to find.
    server.loseAnswers(wallet_replies::drawMoneyPath);

    auto *form = new withdrawCashVC;
    navigation->pushViewController(form, false);
    // The hint is filled once the form has its data; typing and confirming before that would test
    // a form that is not ready.
    ASSERT_TRUE(waitUntil([form] { return !form->tixianView->tishiLab->text().isEmpty(); }));
    form->tixianView->quField->setText(QStringLiteral("100"));
    form->tixianView->tiField->setText(QStringLiteral("123456"));
    ASSERT_TRUE(view_testing::pressByAccessibility(form->tixianView->confirmBtn));
    ASSERT_TRUE(waitUntil([] { return !alert_testing::alertLabels().isEmpty(); }));
    EXPECT_TRUE(view_testing::findLabel(UncertainOutcome::text(UncertainOutcome::accountRecords)));
    tapAlertOk();
    // 1288.5 less the 100 withdrawn is 1188.50: the member was told the outcome is unknown, yet
    // the booking exists.
    EXPECT_EQ(ledger->balanceText(), QStringLiteral("1188.50")) << "the server took the withdrawal";

    backToRoot();
    showPage();
    // Goes the way the notice describes, through the page's own row, so a renamed or missing row
    // fails here too.
    ASSERT_TRUE(tapRow(QStringLiteral("帐变记录")));
    ASSERT_TRUE(waitUntil([this] { return qobject_cast<AccountViewController *>(top()) != nullptr; }));
    // The list writes an outgoing amount with its minus and two decimals, so the 100 typed into
    // the form appears as -100.00.
    ASSERT_TRUE(waitUntil([] { return view_testing::findLabel(QStringLiteral("-100.00")) != nullptr; }))
        << "the lost withdrawal, as the server booked it";
}
