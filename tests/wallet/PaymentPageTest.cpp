/*
 * Opens the payment page against a provider played by the local server and checks what each kind
 * of answer leaves on it. The fixture points the three QR address prefixes at the server's image
 * port, and openPage pushes a page whose payment id and resolve type decide how the answer is
 * read. The tests then compare the picture shown, the state of the two buttons, alerts, toasts and
 * the addresses handed to other apps. Later ones tap the buttons, to ask for the order's status or
 * to save the code and open a wallet. Loops pop back to a plain screen between pages and count
 * requests from a fresh baseline.
 */
#include "platform/core/ManualClock.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/Images.h"
#include "platform/web/WebView.h"
#include "tests/platform/media/QrDecoding.h"
#include "tests/wallet/RechargeTesting.h"
#include "wallet/ChatRechargeTVC.h"
#include "wallet/ChatResultVC.h"
#include "wallet/PayFailViewController.h"

#include <QFile>
#include <QTemporaryDir>


using namespace recharge_testing;
using testing_support::waitUntil;

namespace {


class PaymentPageTest : public RechargeTest {
protected:
    // Leaves the stack as root plus one plain screen. Tests pop back to that screen at index 1
    // between pages, and a refusal's OK has a screen of its own to land on.
    void SetUp() override
    {
        RechargeTest::SetUp();
        // The port belongs to the running server, so the prefixes are set again for each test,
        // before a page is created.
        const QString images = QStringLiteral("http://127.0.0.1:%1").arg(server.imagePort());
        qputenv("TAVORAN_qrPrefixA", (images + "/MakeQRCode.aspx").toUtf8());
        qputenv("TAVORAN_qrPrefixB", (images + "/share/qrcode").toUtf8());
        qputenv("TAVORAN_qrPrefixC", (images + "/qr.aspx").toUtf8());
        scriptProvider(server, images + "/MakeQRCode.aspx");
        server.serveFile("/MakeQRCode.aspx", picture(), "image/png");
        navigation->pushViewController(new ViewController, false);
    }
    // Returns as soon as the page is pushed, without waiting for the provider. The amount has
    // leading zeros so that the tests can see it shown as given, not as the number 100.
    ChatRechargeTVC *openPage(qint64 paymentId, qint64 resolve, const QString &erweima, qint64 payType = 3)
    {
        auto *page = new ChatRechargeTVC;
        page->dingdan = QStringLiteral("R1");
        page->jine = QStringLiteral("00100");
        page->erweima = erweima;
        page->type = paymentId;
        page->resolve = resolve;
        page->payType = payType;
        page->remarkStr = QStringLiteral("扫码后请在五分钟内完成支付。");
        navigation->pushViewController(page, false);
        return page;
    }
    // The page once the provider has answered and its overlay has gone.
    ChatRechargeTVC *answered(ChatRechargeTVC *page)
    {
        // Waits for the first provider request of the test, so this suits only the first page a
        // test opens; the loops count up from the requests already made.
        EXPECT_TRUE(server.waitForRequests(providerPath, 1));
        EXPECT_TRUE(waitUntil([] { return overlaysLeft() == 0; }));
        settle();
        return page;
    }
    // True only if both buttons take taps and both carry their normal pictures. A page with just
    // the paid button usable therefore counts as not released.
    static bool released(ChatRechargeTVC *page)
    {
        return page->yizhifuBut->isUserInteractionEnabled() && page->liJiPayBtn->isUserInteractionEnabled()
               && Images::nameOf(page->yizhifuBut->backgroundImage()) == QLatin1String("img_yizhifu")
               && Images::nameOf(page->liJiPayBtn->backgroundImage()) == QLatin1String("img_lijichongzhi");
    }
    static bool toastShows(const QString &text)
    {
        // Polls for the label, because a toast may come a moment after the reply that causes it.
        return waitUntil([&text] { return view_testing::findLabel(text) != nullptr; });
    }
};

}  // namespace

TEST_F(PaymentPageTest, ThePageShowsTheOrderAndTheQrCodeOfTheProvidersText)
{
    ChatRechargeTVC *page = answered(openPage(20, 1, providerAddress(server, "qr")));
    const RecordedRequest post = server.requests(providerPath).first();
    EXPECT_EQ(post.method, "POST");
    // The provider gets a bare POST: no body, no content type and, below, no session token of the
    // member's.
    EXPECT_TRUE(post.body.isEmpty());
    EXPECT_FALSE(post.headers.contains("content-type"));
    EXPECT_FALSE(post.headers.contains("session-token"));
    EXPECT_EQ(post.port, server.imagePort());
    EXPECT_EQ(page->titleL->text(), QStringLiteral("微信支付扫码信息:"));
    EXPECT_EQ(page->dingdanLab->text(), QStringLiteral("订单号: R1"));
    EXPECT_EQ(page->jineLab->text(), QStringLiteral("充值金额: 00100 元"));
    EXPECT_EQ(page->erweimaIma->image().size(), QSize(140, 140));
    // Reads the drawn code back to text, so a code of the right size with the wrong content fails.
    EXPECT_EQ(decodedQrCodes(page->erweimaIma->image()), QStringList{qrText()});
    EXPECT_TRUE(page->wancheng);
    EXPECT_TRUE(released(page));
    EXPECT_FALSE(page->buzhou->isHidden());
    view_testing::saveShot(QStringLiteral("recharge_payment_qr"));
}

// Each row opens a new page with its own payment id, resolve type and kind of answer, then checks
// picture, buttons and message together. The same "qr" answer is a code for id 14, an error for id
// 16 and a hand-off for id 20 with resolve 5.
TEST_F(PaymentPageTest, EveryKindOfProviderAnswerEndsInItsOwnContentOrRefusal)
{
    enum class Shows { Qr, Picture, Placeholder, HandOff };
    // An alert and a released page can go together: id 13 reports its refusal but still draws the
    // code "x" and frees the buttons, while id 16 without a picture shows an alert and stays
    // locked. An empty alert means that no alert may stand at all; an empty toast is not checked.
    struct Case {
        qint64 paymentId;
        qint64 resolve;
        QString kind;
        Shows shows;
        bool released;
        QString alert;
        QString toast;
    } cases[] = {
        {12, 1, "json", Shows::Qr, true, {}, {}},
        {13, 1, "json-refused", Shows::Qr, true, "通道维护中", {}},
        {14, 1, "qr", Shows::Qr, true, {}, {}},
        {16, 1, "base64", Shows::Picture, true, {}, {}},
        {16, 1, "qr", Shows::Placeholder, false, "获取二维码错误", {}},
        {16, 1, "base64-text", Shows::Placeholder, false, "获取二维码错误", {}},
        {17, 1, "image-url", Shows::Picture, true, {}, {}},
        {6, 1, "html", Shows::Picture, true, {}, {}},
        {9, 1, "html", Shows::Placeholder, true, "网络繁忙，请稍后再试", {}},
        {20, 2, "image-url", Shows::Picture, true, {}, {}},
        {20, 3, "picture", Shows::Picture, true, {}, {}},
        {20, 3, "qr", Shows::Placeholder, false, {}, "此充值方式不可用"},  // text, no picture
        {20, 3, "drop", Shows::Placeholder, false, {}, "此充值方式不可用"},
        {20, 1, "empty", Shows::Placeholder, false, {}, "此充值方式不可用"},
        {20, 7, "qr", Shows::Placeholder, false, {}, "此充值方式不可用"},
        {20, 5, "qr", Shows::HandOff, false, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("id %1 resolve %2 %3").arg(c.paymentId).arg(c.resolve).arg(c.kind).toStdString());
        // Drops the previous row's page and keeps the plain screen, so each page starts from the
        // same stack.
        navigation->popToViewController(navigation->viewControllers().at(1), false);
        Common::unShowNoNetWork();
        const int posts = int(server.requests(providerPath).size());
        ChatRechargeTVC *page = openPage(c.paymentId, c.resolve, providerAddress(server, c.kind));
        ASSERT_TRUE(server.waitForRequests(providerPath, posts + 1));
        ASSERT_TRUE(waitUntil([] { return overlaysLeft() == 0; }));
        // A picture named by an address takes a second request after the provider's reply, so the
        // overlay being gone is not enough; the page's finished flag is awaited too.
        if (c.shows == Shows::Picture)
            ASSERT_TRUE(waitUntil([page] { return page->wancheng; }));
        settle();
        const QImage shown = page->erweimaIma->image();
        switch (c.shows) {
        // Only the refused answer of id 13 carries "x"; the other rows that show a code, ids 12
        // and 14, carry the common text.
        case Shows::Qr: EXPECT_EQ(decodedQrCodes(shown), QStringList{c.kind == "qr" ? qrText() : c.paymentId == 13 ? "x" : qrText()}); break;
        // The size tells the provider's own picture, 24 by 24, from a code drawn by the page,
        // which is 140 by 140.
        case Shows::Picture: EXPECT_EQ(shown.size(), QSize(24, 24)); break;
        case Shows::Placeholder: EXPECT_EQ(Images::nameOf(shown), QStringLiteral("img_erweima_morenfenxiang")); break;
        case Shows::HandOff: EXPECT_EQ(Images::nameOf(shown), QStringLiteral("img_erweima_zhifu")); break;
        }
        EXPECT_EQ(released(page), c.released);
        if (!c.toast.isEmpty())
            EXPECT_TRUE(toastShows(c.toast));
        if (c.alert.isEmpty()) {
            EXPECT_TRUE(shownAlertTexts().isEmpty());
        } else {
            EXPECT_TRUE(alertShows(c.alert));
            pressAlertOk();
            // Only the pointer is compared, since the page may be deleted once it is popped.
            EXPECT_TRUE(waitUntil([this, page] { return navigation->topViewController() != page; })) << "OK leaves the page";
        }
    }
}

// A picture on this device is never the provider's: only web addresses load.
TEST_F(PaymentPageTest, PictureAddressesOutsideTheWebAreRefusedAndLeaveThePageLocked)
{
    // The file is a real, readable picture, so the refusal must come from its address and not from
    // a failed load.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("qr.png"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(picture());
    // Closing writes the buffered bytes out before a page could try to read the file.
    out.close();
    // Id 17 takes the answer as a picture address whatever the resolve type, which is why its rows
    // have 1 and 5; id 20 does so through resolve 2.
    struct Case {
        qint64 paymentId;
        qint64 resolve;
        QString address;
    } cases[] = {
        {17, 1, QUrl::fromLocalFile(file).toString()},
        {20, 2, QUrl::fromLocalFile(file).toString()},
        {20, 2, QStringLiteral("file://localhost") + file},
        {17, 5, QStringLiteral("qrc:/images/back.svg")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        navigation->popToViewController(navigation->viewControllers().at(1), false);
        Common::unShowNoNetWork();
        // The answer is the address itself as plain text.
        server.on("POST", providerPath, FakeReply::raw(c.address.toUtf8(), "text/plain"));
        const int posts = int(server.requests(providerPath).size());
        ChatRechargeTVC *page = openPage(c.paymentId, c.resolve, providerAddress(server, "x"));
        ASSERT_TRUE(server.waitForRequests(providerPath, posts + 1));
        EXPECT_TRUE(toastShows(QStringLiteral("此充值方式不可用")));
        EXPECT_EQ(overlaysLeft(), 0);
        EXPECT_EQ(Images::nameOf(page->erweimaIma->image()), QStringLiteral("img_erweima_morenfenxiang"));
        // A refused address leaves the page unfinished with both buttons locked, unlike a web page
        // that times out, which ends finished with the paid button usable.
        EXPECT_FALSE(page->wancheng);
        EXPECT_FALSE(page->yizhifuBut->isUserInteractionEnabled());
        EXPECT_FALSE(page->liJiPayBtn->isUserInteractionEnabled());
    }
}

TEST_F(PaymentPageTest, AProviderPageThatNeverLoadsGivesUpAtTheRequestLimit)
{
    // Stands before the page is opened, so that the page's time limit runs on this clock.
    ManualClock clock;
    server.on("GET", providerPagePath, FakeReply::hang());
    ChatRechargeTVC *page = openPage(20, 4, providerAddress(server, "page"));
    ASSERT_TRUE(server.waitForRequests(providerPagePath, 1));
    ASSERT_NE(page->web(), nullptr);
    // The limit is 20000 ms: at 19999 the overlay must still stand, and the one millisecond after
    // it must end the wait.
    clock.advance(19999);
    EXPECT_EQ(overlaysLeft(), 1);
    clock.advance(1);
    EXPECT_TRUE(toastShows(QStringLiteral("此充值方式不可用")));
    EXPECT_TRUE(waitUntil([] { return overlaysLeft() == 0; }));
    EXPECT_TRUE(page->wancheng);
    // After giving up, the member can still ask about the order, but the button that saves a code
    // and opens a wallet stays locked, as there is no code.
    EXPECT_TRUE(page->yizhifuBut->isUserInteractionEnabled());
    EXPECT_FALSE(page->liJiPayBtn->isUserInteractionEnabled());
}

// A failed HTML search and the empty address it leads to are one refusal:
// one pop-up, whose OK leaves the page and nothing more.
TEST_F(PaymentPageTest, ABusyNetworkShowsOnePopUpAndItsOkPopsOnlyThePage)
{
    ViewController *below = navigation->topViewController();
    // The host matches none of the prefixes set up, so the search of the page finds no address.
    server.on("POST", providerPath, FakeReply::raw("<img src='https://nowhere.test/MakeQRCode.aspx'>", "text/html"));
    openPage(7, 1, providerAddress(server, "html"));
    ASSERT_TRUE(alertShows(QStringLiteral("网络繁忙，请稍后再试")));
    pressAlertOk();
    // Lets any further work run first; a second pop-up or a second pop would show only after it.
    settle();
    EXPECT_TRUE(shownAlertTexts().isEmpty()) << "no second pop-up waits";
    EXPECT_EQ(navigation->topViewController(), below);
    // The root and the plain screen remain, so OK has popped one page and no more.
    EXPECT_EQ(navigation->viewControllers().size(), 2);
}

// Resolve 5 hands the address to another app and resolve 4 loads it in the page; the rows give
// both of them addresses they must turn down.
TEST_F(PaymentPageTest, HandedOnAddressesOpenOnlyWhenTheyAreWebOrWalletAddresses)
{
    // The schemes the device answers for. An address is turned down for "unknown-app", which is
    // not among them.
    installed = QStringList{"alipay", "bwapp"};
    // With resolve 4 and pay type 6, the script address is not loaded and the bare wallet scheme
    // "bwapp:" is opened instead; the file address with pay type 3 opens nothing.
    struct Case {
        qint64 resolve;
        QByteArray body;
        qint64 payType;
        QList<QUrl> opened;
        bool loadsPage;
    } cases[] = {
        {5, "alipay://platformapi/startapp?x=1", 2, {QUrl("alipay://platformapi/startapp?x=1")}, false},
        {5, "file:///etc/passwd", 2, {}, false},
        {5, "unknown-app://pay", 2, {}, false},
        {5, "http://127.0.0.1:1/pay", 2, {QUrl("http://127.0.0.1:1/pay")}, false},
        {4, "file:///etc/passwd", 3, {}, false},
        {4, "javascript:alert(1)", 6, {QUrl("bwapp:")}, false},
        {4, "http://127.0.0.1:1/pay", 3, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        navigation->popToViewController(navigation->viewControllers().at(1), false);
        opened.clear();
        server.on("POST", providerPath, FakeReply::raw(c.body, "text/plain"));
        const int posts = int(server.requests(providerPath).size());
        ChatRechargeTVC *page = openPage(20, c.resolve, providerAddress(server, "x"), c.payType);
        ASSERT_TRUE(server.waitForRequests(providerPath, posts + 1));
        // The page counts as finished even if the address was refused, so this wait ends for each
        // row.
        ASSERT_TRUE(waitUntil([page] { return page->wancheng; }));
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(page->web() != nullptr, c.loadsPage);
        EXPECT_TRUE(page->yizhifuBut->isUserInteractionEnabled());
        EXPECT_FALSE(page->liJiPayBtn->isUserInteractionEnabled());
        // The steps are hidden here, whereas a page that shows a QR code keeps them visible.
        EXPECT_TRUE(page->buzhou->isHidden());
    }
}

// One page serves all rows: tap, wait for the status request, then check the message or the page
// that follows and that the button works again.
TEST_F(PaymentPageTest, PaidAsksAboutThePagesOwnOrderAndEveryAnswerGivesTheButtonBack)
{
    // Flag 0 is split by its message: "充值中..." gives an alert, "充值失败" leads to the failure page.
    // Flag 1 leads to the result page, while 2, -2 and a dropped connection end without either
    // page.
    struct Case {
        FakeReply reply;
        QString alert;
        bool success;
        bool failure;
    } cases[] = {
        {FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "充值中..."}}), "充值中...", false, false},
        {FakeReply::json(QJsonObject{{"flag", 2}}), {}, false, false},
        {FakeReply::json(QJsonObject{{"flag", -2}}), {}, false, false},
        {FakeReply::drop(), {}, false, false},
        {FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "充值失败"}}), {}, false, true},
        {FakeReply::json(QJsonObject{{"flag", 1}}), {}, true, false},
    };
    ChatRechargeTVC *page = answered(openPage(20, 1, providerAddress(server, "qr")));
    // Stores a different order number, so a request that took the stored one would ask about R9
    // and not the page's R1.
    UserDefaults::standard().setString("orderid", "R9");
    for (const Case &c : cases) {
        // Removes the result or failure page that the previous row may have pushed.
        navigation->popToViewController(page, false);
        server.on("GET", statusPath, c.reply);
        const int asked = int(server.requests(statusPath).size());
        ASSERT_TRUE(view_testing::tap(page->yizhifuBut));
        // Locked from the tap on, so a second tap cannot ask again while the first question is
        // open.
        EXPECT_FALSE(page->yizhifuBut->isUserInteractionEnabled());
        ASSERT_TRUE(server.waitForRequests(statusPath, asked + 1));
        const RecordedRequest request = server.requests(statusPath).last();
        EXPECT_EQ(request.query.queryItemValue("orderid"), QStringLiteral("R1")) << "the page's order, not the latest stored";
        EXPECT_EQ(request.query.queryItemValue("memberid"), QStringLiteral("10001"));
        if (!c.alert.isEmpty()) {
            ASSERT_TRUE(alertShows(c.alert));
            // The answer has come, yet the button stays locked until the alert is confirmed.
            EXPECT_FALSE(page->yizhifuBut->isUserInteractionEnabled());
            pressAlertOk();
        }
        EXPECT_TRUE(waitUntil([page] { return page->yizhifuBut->isUserInteractionEnabled(); }));
        auto *result = qobject_cast<ChatResultVC *>(navigation->topViewController());
        EXPECT_EQ(result != nullptr, c.success);
        if (result)
            EXPECT_EQ(result->czMoney->text(), QStringLiteral("充值金额 00100 元"));
        EXPECT_EQ(qobject_cast<PayFailViewController *>(navigation->topViewController()) != nullptr, c.failure);
    }

    navigation->popToViewController(page, false);
    // Without an order number the tap must send nothing, and the button must not stay locked
    // waiting for an answer.
    page->dingdan.clear();
    const int asked = int(server.requests(statusPath).size());
    ASSERT_TRUE(view_testing::tap(page->yizhifuBut));
    settle();
    EXPECT_EQ(server.requests(statusPath).size(), asked) << "no order, no question";
    EXPECT_TRUE(page->yizhifuBut->isUserInteractionEnabled());
}

// The three rows are a wallet that opens, a wallet that is not installed and an album that refuses
// the picture.
TEST_F(PaymentPageTest, RechargeNowSavesTheShownCodeAndOpensTheWalletOrSaysWhatIsMissing)
{
    // Pay type 2 is 支付宝, which the question and the missing-app message below name.
    ChatRechargeTVC *page = openPage(20, 1, providerAddress(server, "qr"), 2);
    ASSERT_TRUE(waitUntil([page] { return page->liJiPayBtn->isUserInteractionEnabled(); }));
    struct Case {
        QStringList installed;
        bool refuses;
        QList<QUrl> opened;
        QString told;
    } cases[] = {
        {{"alipay"}, false, {QUrl("alipay:")}, {}},
        {{}, false, {}, "您尚未安装支付宝，请下载安装"},
        {{"alipay"}, true, {}, "此应用没有权限访问您的照片,您可以在‘设置’中启用访问"},
    };
    for (const Case &c : cases) {
        installed = c.installed;
        albumRefuses = c.refuses;
        opened.clear();
        saved.clear();
        ASSERT_TRUE(view_testing::tap(page->liJiPayBtn));
        ASSERT_TRUE(alertShows(QStringLiteral("将为您保存二维码并打开支付宝,是否立即充值?")));
        pressAlertOk();
        // The picture is recorded in the refusing row too, so this wait shows that saving was
        // tried, not that it succeeded.
        ASSERT_TRUE(waitUntil([this] { return !saved.isEmpty(); }));
        EXPECT_EQ(decodedQrCodes(saved.first()), QStringList{qrText()});
        // In the refusing row the wallet is installed and still must not open: saving has to
        // succeed first. Where nothing is to open, this holds at once.
        ASSERT_TRUE(waitUntil([this, &c] { return opened == c.opened; }));
        // A refused album is told by an alert that needs OK, a missing wallet by a toast.
        if (c.refuses) {
            ASSERT_TRUE(alertShows(c.told));
            pressAlertOk();
        } else if (!c.told.isEmpty()) {
            EXPECT_TRUE(toastShows(c.told));
        }
    }
}
