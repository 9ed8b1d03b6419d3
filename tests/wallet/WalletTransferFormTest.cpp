/*
 * Tests the transfer form for wallet payments from opening to report: the words for each payment
 * kind, the checks on account and amount, the date picker, the carousel of QR pictures and saving
 * one to the album. Most tests open a form on an account of the fake desk, fill its fields,
 * submit, and compare the toast or alert with the requests the server recorded. The clock stands
 * still at a fixed moment and the pictures come from the fake server, so dates and images are
 * known beforehand. The album is replaced by a writer function that a test sets.
 */
#include "platform/core/Clock.h"
#include "platform/core/ManualClock.h"
#include "platform/media/Pasteboard.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/media/QrCodeImage.h"
#include "platform/views/ActionSheet.h"
#include "platform/views/DatePicker.h"
#include "platform/views/ImageCache.h"
#include "platform/views/ImageView.h"
#include "tests/wallet/TransferForms.h"
#include "ui/CarouselView.h"
#include "ui/UncertainOutcome.h"
#include "wallet/XianxiaPayVC.h"

#include <QBuffer>
#include <QTimeZone>

namespace {

// The id 201 comes back as bank_id in a report, and the name and address fill the labels and the
// copies. `qrcode` is a list of picture paths joined by "|".
QJsonObject walletAccount(const QString &qrcode)
{
    return OfflineWalletDesk::walletAccount(201, QStringLiteral("张丽"), QStringLiteral("zhangli_pay@example.com"),
                                            qrcode);
}

class WalletTransferFormTest : public TransferFormTest {
protected:
    // 20:00 on 15 December 2026 in GMT+8.
    static inline const qint64 fixedNow =
        QDateTime(QDate(2026, 12, 15), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    // Scrolls the form until `view` is in sight.
    static void reveal(XianxiaPayVC *form, View *view)
    {
        // The margin of 120 below also brings the date picker's box into sight, which spans 36 to
        // 116 under the top of the date field.
        form->formScrollView()->scrollRectToVisible(view->frame().adjusted(0, -40, 0, 120), false);
        // Lays out at once, so that points mapped to the window afterwards are where the views now
        // stand.
        form->view()->layoutIfNeeded();
    }
    void SetUp() override
    {
        TransferFormTest::SetUp();
        // Makes the date the form fills in 2026-12-15 on whatever day the tests run.
        Clock::setSource([] { return fixedNow; });
        for (const QString &path : {QStringLiteral("/qr/a.png"), QStringLiteral("/qr/b.png")}) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            // Each picture encodes its own path, so the two differ and a saved image tells which
            // one it was.
            QrCodeImage::make(path, 300).save(&buffer, "PNG");
            server.serveFile(path, png, "image/png");
        }
    }
    void TearDown() override
    {
        // Writers set by the tests hold references to their local variables, which are gone by
        // now, so the writer must not outlive the test.
        PhotoAlbum::setWriter({});
        TransferFormTest::TearDown();
    }
    XianxiaPayVC *openWalletForm(int payType, const QString &qrcode = QStringLiteral("/qr/a.png|/qr/b.png"),
                                 double max = 50000, double min = 100)
    {
        return openForm<XianxiaPayVC>(walletAccount(qrcode), payType, max, min);
    }
    // The form turns a path such as /qr/a.png into a full address by putting this before it.
    QString imageBase() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.imagePort()); }
    // Opens the save sheet and chooses "保存二维码".
    static void saveThroughTheSheet(XianxiaPayVC *form)
    {
        // A failed ASSERT_TRUE leaves only this helper; the calling test goes on with its next
        // line.
        form->copyImage();
        ASSERT_TRUE(ActionSheet::isSheetUp());
        ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("保存二维码"))));
        // The sheet's block runs once it has gone; a save hands its answer back through the queue.
        ASSERT_TRUE(testing_support::waitUntil([] { return !ActionSheet::isSheetUp(); }));
        ASSERT_TRUE(testing_support::waitForQueuedWork());
    }
};

}  // namespace

TEST_F(WalletTransferFormTest, EachWalletHasItsWordsAndItsFirstCheck)
{
    struct Kind {
        int payType;
        QString title;
        QString caption;
        QString account;     // at load
        QString emptyCheck;  // the toast of an empty account field; none stops quietly
        QString bankName;
    };
    // Kind 3 alone starts with the member's user name in the account field. Kind 9 has no words of
    // its own and shows the general title and an empty caption. The title is also what the report
    // sends as bank_name.
    const QList<Kind> kinds{
        {2, "支付宝转账", "存款人姓名", "", "请填写存款人姓名", "支付宝转账"},
        {3, "微信转账", "会员账号", "trial01", "请填写会员账号", "微信转账"},
        {4, "QQ转账", "QQ", "", "", "QQ转账"},
        {5, "京东钱包转账", "京东钱包", "", "", "京东钱包转账"},
        {6, "百度钱包转账", "百度钱包", "", "", "百度钱包转账"},
        {9, "转账", "", "", "", "转账"},
    };
    ManualClock clock(fixedNow);
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.payType);
        // Drops the requests of the kind before, so that exactly one report can be expected
        // further down.
        server.clear();
        desk.serve(server);
        XianxiaPayVC *form = openWalletForm(kind.payType);
        EXPECT_EQ(form->titleLabel->text(), kind.title);
        EXPECT_EQ(form->zhifuUser->text(), kind.caption);
        EXPECT_EQ(form->userText->placeholder(), QStringLiteral("请填写您此次转账使用的%1").arg(kind.caption));
        EXPECT_EQ(form->userText->text(), kind.account);
        EXPECT_EQ(form->timeText->text(), QStringLiteral("2026-12-15"));
        EXPECT_EQ(form->shouUserLab->text(), QStringLiteral("收款账号：zhangli_pay@example.com"));
        EXPECT_EQ(form->shouNickLab->text(), QStringLiteral("收款户名：张丽"));
        form->jineText->setText(QStringLiteral("500"));
        // The amount is valid and the account empty, so only the account check can stop this
        // submit. Kind 3 comes prefilled and has to be emptied for that.
        form->userText->setText(QString());
        submit(form);
        if (!kind.emptyCheck.isEmpty())
            EXPECT_EQ(toast(kind.emptyCheck), kind.emptyCheck);
        // For the kinds without a toast this is the only sign that the submit was stopped.
        EXPECT_TRUE(reports().isEmpty());

        form->userText->setText(QStringLiteral("王小明"));
        submit(form);
        ASSERT_EQ(reports().size(), 1);
        const RecordedRequest report = reports().first();
        // The seven items are the ones compared below, so a parameter added to the report fails
        // here until it is listed too.
        EXPECT_EQ(report.query.queryItems(QUrl::FullyDecoded).size(), 7);
        EXPECT_EQ(decoded(report, "real_name"), QStringLiteral("王小明"));
        EXPECT_EQ(decoded(report, "memberid"), QStringLiteral("10001"));
        EXPECT_EQ(decoded(report, "bank_name"), kind.bankName);
        EXPECT_EQ(decoded(report, "bank_id"), QStringLiteral("201"));
        EXPECT_EQ(decoded(report, "money"), QStringLiteral("500"));
        // paytype is 1 for every kind in the table; the kind itself travels as paymentid.
        EXPECT_EQ(decoded(report, "paytype"), QStringLiteral("1"));
        EXPECT_EQ(decoded(report, "paymentid"), QString::number(kind.payType));
        pressAlertOk();
        EXPECT_TRUE(submitTakesTouches(form));
        EXPECT_EQ(form->userText->text(), QString()) << "emptied by the accepted report";
        navigation->popViewController(false);
    }
}

TEST_F(WalletTransferFormTest, TheWalletLadderHasItsOwnTexts)
{
    struct Case {
        int payType;
        const char *account;
        const char *amount;
        double max;
        const char *toast;  // empty: sent
    };
    // The rows for kind 2 follow the order of the checks: the name, then an empty amount, its
    // form, the lower limit and the upper one. Only a name is held to Chinese characters, so
    // "wang" fails for kind 2 while "wang_01" goes through for kind 3. The limits themselves are
    // allowed: 16777216 is sent, and 16777217 is one too many.
    const Case cases[] = {
        {2, "wang", "100", 50000, "姓名格式为全中文"},
        {3, "wang_01", "100", 50000, ""},
        {2, "王小明", "", 50000, "请填写金额"},
        {2, "王小明", "100.", 50000, "金额格式不正确"},
        {2, "王小明", "99", 50000, "金额不得小于100"},
        {2, "王小明", "50000.01", 50000, "金额不得超过50000"},
        {4, "10001", "16777217", 16777216, "金额不得超过16777216"},
        {4, "10001", "16777216", 16777216, ""},
        {5, "jd", "123456789", 999999999, ""},
    };
    ManualClock clock(fixedNow);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.account) + " / " + c.amount);
        server.clear();
        desk.serve(server);
        XianxiaPayVC *form = openWalletForm(c.payType, QStringLiteral("/qr/a.png"), c.max, 100);
        form->userText->setText(QString::fromUtf8(c.account));
        form->jineText->setText(QString::fromUtf8(c.amount));
        submit(form);
        const QString expected = QString::fromUtf8(c.toast);
        if (expected.isEmpty()) {
            ASSERT_EQ(reports().size(), 1);
            // The amount is reported as it was typed, so 123456789 must arrive with every digit.
            EXPECT_EQ(decoded(reports().first(), "money"), QString::fromUtf8(c.amount));
            EXPECT_EQ(decoded(reports().first(), "real_name"), QString::fromUtf8(c.account));
            pressAlertOk();
        } else {
            EXPECT_EQ(toast(expected), expected);
            EXPECT_TRUE(reports().isEmpty());
        }
        navigation->popViewController(false);
    }
}

TEST_F(WalletTransferFormTest, TheDateIsPickedOverTheFormAndNotSent)
{
    XianxiaPayVC *form = openWalletForm(2);
    form->userText->setText(QStringLiteral("王小明"));
    form->jineText->setText(QStringLiteral("300"));
    submit(form);
    pressAlertOk();

    // The accepted report emptied the account field. The same values go in again, so that the date
    // is the only thing to differ between the two reports.
    form->userText->setText(QStringLiteral("王小明"));
    form->jineText->setText(QStringLiteral("300"));
    // The button over the date field has no member to reach it by, so it is found by sharing the
    // field's frame.
    const QList<View *> dateButtons = view_testing::findViews([form](View *view) {
        return qobject_cast<Button *>(view) && view->frame() == form->timeText->frame();
    });
    ASSERT_EQ(dateButtons.size(), 1);
    reveal(form, form->timeText);
    ASSERT_TRUE(view_testing::tap(dateButtons.first()));
    ASSERT_TRUE(form->dateOverlay && form->datePicker);
    EXPECT_TRUE(view_testing::isShown(form->dateOverlay));
    EXPECT_EQ(Images::nameOf(form->jiantouIma->image()), QStringLiteral("img_jlcx_xl_sanjiao-an"));
    const QRectF field = form->timeText->frame();
    // The box is 30 in from either side of the field, so a field 200 wide gives a box 140 wide.
    EXPECT_EQ(form->datePicker->superview()->frame(),
              QRectF(field.left() + 30, field.top() + 36, field.width() - 60, 80));
    EXPECT_EQ(form->datePicker->date(), QDate(2026, 12, 15));
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("wallet_transfer_date")).isEmpty());

    // Column 2 holds the days. A null point is stopped here, since it would map to the picker's
    // corner and the tap would land there.
    const QPointF row = form->datePicker->pointOfRow(2, QStringLiteral("14日"));
    ASSERT_FALSE(row.isNull());
    view_testing::tapAt(form->datePicker->mapTo(Window::key(), row.toPoint()));
    // The result of the wait is not used; if the date never changes, the comparison below reports
    // it with both texts.
    testing_support::waitUntil([form] { return form->timeText->text() == QLatin1String("2026-12-14"); });
    EXPECT_TRUE(view_testing::isShown(form->dateOverlay)) << "a turn of the wheel is no tap on the overlay";
    EXPECT_EQ(form->timeText->text(), QStringLiteral("2026-12-14"));
    // Level with the top of the field, this point lies above the picker's box, which starts 36
    // lower, so the tap reaches the overlay and closes it.
    view_testing::tapAt(form->countView->mapTo(Window::key(), QPoint(10, int(field.top()))));
    EXPECT_FALSE(form->dateOverlay->superview());
    EXPECT_EQ(Images::nameOf(form->jiantouIma->image()), QStringLiteral("img_jlcx_xl_sanjiao"));
    form->selectTime(dateButtons.first());
    EXPECT_EQ(form->datePicker->date(), QDate(2026, 12, 14)) << "the overlay comes back as it was left";
    view_testing::tapAt(form->countView->mapTo(Window::key(), QPoint(10, int(field.top()))));

    submit(form);
    ASSERT_EQ(reports().size(), 2);
    // Whole queries are compared, so a date under any parameter name would show as a difference.
    EXPECT_EQ(reports()[1].query.toString(), reports()[0].query.toString()) << "the date is not reported";
}

TEST_F(WalletTransferFormTest, TheCarouselShowsTheAccountsPicturesAndSavesTheOneOnShow)
{
    QList<QImage> written;
    PhotoAlbum::setWriter([&written](const QImage &image) {
        written << image;
        return QString();
    });
    // Splitting at "|" gives four parts, of which the second and the last are empty, so two
    // addresses remain.
    XianxiaPayVC *form = openWalletForm(3, QStringLiteral("/qr/a.png||/qr/b.png|"));
    EXPECT_EQ(form->carousel->dataArr(), QStringList({imageBase() + "/qr/a.png", imageBase() + "/qr/b.png"}))
        << "empty parts make no picture";
    // The picture view is centred in a width of 375: (375 - 300) / 2 puts its left edge at 37.5.
    EXPECT_EQ(form->erweimaImag->frame(), QRectF((375 - 300) / 2.0, 145, 300, 314));
    // The picture has to be loaded before the screenshot can show it.
    testing_support::waitUntil([form] { return !ImageCache::shared().cached(QUrl(form->carousel->currentAddress())).isNull(); });
    EXPECT_EQ(form->carousel->currentAddress(), imageBase() + "/qr/a.png");
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("wallet_transfer_qr")).isEmpty());

    form->carousel->nextImage();
    testing_support::waitUntil([&] { return form->carousel->currentAddress() == imageBase() + "/qr/b.png"; });
    EXPECT_EQ(form->carousel->currentAddress(), imageBase() + "/qr/b.png");
    // Takes the sheet step by step instead of through saveThroughTheSheet(), to look at its cancel
    // button and take a picture while it is up.
    form->copyImage();
    ASSERT_TRUE(ActionSheet::isSheetUp());
    EXPECT_TRUE(view_testing::findButton(QStringLiteral("取消")));
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("wallet_transfer_save_sheet")).isEmpty());
    ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("保存二维码"))));
    ASSERT_TRUE(testing_support::waitUntil([&written] { return !written.isEmpty(); }));
    EXPECT_EQ(written.first(), ImageCache::shared().cached(QUrl(imageBase() + "/qr/b.png")))
        << "the picture on show, not the empty picture view";
    EXPECT_TRUE(testing_support::waitUntil([] { return view_testing::findLabel(QStringLiteral("保存二维码成功")); }));

    // Removes the success toast of the first save, otherwise the last check would find that one.
    Common::unShowNoNetWork();
    // An empty string from the writer means saved and any other text a refusal, which here must
    // bring the alert about permission and no success toast.
    PhotoAlbum::setWriter([](const QImage &) { return QStringLiteral("denied"); });
    saveThroughTheSheet(form);
    EXPECT_TRUE(testing_support::waitUntil(
        [] { return alertShows(QStringLiteral("此应用没有权限访问您的照片,您可以在‘设置’中启用访问")); }));
    EXPECT_FALSE(view_testing::findLabel(QStringLiteral("保存二维码成功")));
}

TEST_F(WalletTransferFormTest, WithoutAPictureNothingIsSavedNorReported)
{
    int writes = 0;
    PhotoAlbum::setWriter([&writes](const QImage &) {
        ++writes;
        return QString();
    });
    // An account without a QR code gives an empty carousel, yet the save sheet still opens.
    XianxiaPayVC *form = openWalletForm(2, QString());
    EXPECT_TRUE(form->carousel->dataArr().isEmpty());
    EXPECT_TRUE(form->erweimaImag->image().isNull());
    saveThroughTheSheet(form);
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(view_testing::findLabel(QStringLiteral("保存二维码成功")));
    // No alert comes up either: with nothing to save, the choice ends without a word.
    EXPECT_FALSE(CustomAlertView::sharedAlert()->blackView());
    navigation->popViewController(false);

    // Here the carousel has an address but its picture fails to load, a different path to the same
    // result as no address.
    server.on("GET", QStringLiteral("/qr/missing.png"), FakeReply::json(QJsonObject{}, 404));
    form = openWalletForm(2, QStringLiteral("/qr/missing.png"));
    saveThroughTheSheet(form);
    EXPECT_EQ(writes, 0) << "a picture that never came is not saved";
    EXPECT_FALSE(view_testing::findLabel(QStringLiteral("保存二维码成功")));
}

TEST_F(WalletTransferFormTest, ALongPressOnThePicturesOffersTheSaveAndCopiesGoToThePasteboard)
{
    ManualClock clock(fixedNow);
    XianxiaPayVC *form = openWalletForm(2);
    // The point (150, 100) lies inside the 300 by 314 picture view, and the manual clock lets the
    // press last 600 without a real wait.
    view_testing::press(form->erweimaImag->mapTo(Window::key(), QPoint(150, 100)), clock, 600);
    EXPECT_TRUE(ActionSheet::isSheetUp());
    ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("取消"))));
    form->copyAcc();
    // The bare account is copied, without the "收款账号：" that its label puts in front.
    EXPECT_EQ(Pasteboard::string(), QStringLiteral("zhangli_pay@example.com"));
    form->copyNickName();
    EXPECT_EQ(Pasteboard::string(), QStringLiteral("张丽"));
    EXPECT_EQ(form->jineText->keyboardType(), TextField::KeyboardType::DecimalPad);
    reveal(form, form->userText);
    // Typed like a user's input to meet the length limit: of the 26 letters the first 20 fit.
    ASSERT_TRUE(view_testing::typeInto(form->userText, QStringLiteral("abcdefghijklmnopqrstuvwxyz")));
    EXPECT_EQ(form->userText->text().size(), 20);

    // A 503 does not tell whether the report was taken, so the form must show the uncertain
    // outcome instead of a plain failure.
    server.on("GET", OfflineWalletDesk::submitPath, FakeReply::json(QJsonObject{}, 503));
    // Replaces the letters typed above, which the Chinese-only name check of kind 2 would stop
    // before anything was sent.
    form->userText->setText(QStringLiteral("王小明"));
    form->jineText->setText(QStringLiteral("300"));
    submit(form);
    EXPECT_EQ(reports().size(), 1);
    EXPECT_TRUE(alertShows(UncertainOutcome::text(UncertainOutcome::transferRecords)));
    pressAlertOk();
    // Differs from an accepted report, after which the button takes touches again and the account
    // field is empty; here the button stays grey, so the same transfer cannot be reported twice
    // from this form.
    EXPECT_FALSE(form->submitButton->isUserInteractionEnabled()) << "the report may have arrived: it stays sent";
    EXPECT_EQ(Images::nameOf(form->submitButton->backgroundImage()), TransferFormVC::submitGreyImage);
    EXPECT_EQ(form->userText->text(), QStringLiteral("王小明"));
}
