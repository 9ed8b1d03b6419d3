/*
 * Drives the bank transfer form, XxyinlianVC, against a fake server and compares the requests the
 * server recorded with the toast, alert and field state the form shows. The fixture opens the
 * form, fills its text fields and works the method picker, while the server, desk, navigation and
 * alert helpers are inherited from TransferFormTest. A special reply has to be registered before
 * the submission that will receive it, and a pop-up has to be closed with pressAlertOk before the
 * form is used further. Remembered depositor names sit in UserDefaults under the member id, so
 * they outlast a form and reach the next one.
 */
#include "Common/AppHooks.h"
#include "platform/core/ManualClock.h"
#include "platform/core/UserDefaults.h"
#include "platform/media/Pasteboard.h"
#include "platform/views/PickerView.h"
#include "platform/views/Screen.h"
#include "platform/views/ScrollView.h"
#include "tests/wallet/TransferForms.h"
#include "ui/UncertainOutcome.h"
#include "ui/ZPickView.h"
#include "wallet/DepositorNames.h"

#include <QLineEdit>
#include "wallet/XxyinCell.h"
#include "wallet/XxyinlianVC.h"

#include <QTest>

namespace {

// The id 101 is expected back as bank_id in the report. The four strings all differ, so two labels
// that swapped their values would fail the label checks: the branch belongs in accLab and the long
// number in bankinfo.
const QJsonObject account = OfflineWalletDesk::bankAccount(101, QStringLiteral("中国工商银行"),
                                                           QStringLiteral("杭州永顺商贸有限公司"),
                                                           QStringLiteral("6222021202041234567"),
                                                           QStringLiteral("杭州西湖支行"));

class BankTransferFormTest : public TransferFormTest {
protected:
    // Takes max before min, in the order openForm passes them on. The amount 500, which many of
    // the tests send, lies inside the default range of 100 to 50000.
    XxyinlianVC *openBankForm(double max = 50000, double min = 100)
    {
        return openForm<XxyinlianVC>(account, 1, max, min);
    }
    // Sets the four text fields but not fangshiText. The method therefore keeps its earlier value,
    // and after an accepted report, which empties it, the caller has to set it again.
    static void fill(XxyinlianVC *form, const QString &name, const QString &amount)
    {
        form->nickText->setText(name);
        form->accText->setText(QStringLiteral("6222020200112233445"));
        // The space, &, = and + all have a meaning in a query string. Unescaped, the & would cut
        // the value short and the + could come back as a space, so the decoded bank_name shows
        // whether the form escapes it.
        form->timeText->setText(QStringLiteral("工商银行 杭州&分行=1+1"));
        form->jineText->setText(amount);
    }
    // Opens the method picker, turns the wheel one row down when `turn`
    // says so, and taps "完成".
    static void pickMethod(XxyinlianVC *form, bool turn, const QString &shot = {})
    {
        form->fangshiWithPickview();
        // A failed ASSERT leaves this helper only; the calling test goes on, with the failure
        // recorded.
        ASSERT_TRUE(ZPickView::sharedZPick()->isShown());
        // The sum puts the tap 34 above the bottom edge of the screen, halfway across: with a
        // height of 568 that is y = 534.
        if (turn)
            view_testing::tapAt(QPointF(Screen::width() / 2, Screen::height() - 204 + 44 + 80 + 46));
        if (!shot.isEmpty())
            EXPECT_FALSE(view_testing::saveShot(shot).isEmpty());
        ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("完成"))));
        // The picker is one shared object. Waiting until it has gone keeps the next call from
        // taking this showing for its own.
        ASSERT_TRUE(testing_support::waitUntil([] { return !ZPickView::sharedZPick()->isShown(); }));
    }
};

}  // namespace

// Each row gives the input and the one toast expected. Where a row breaks two rules, the toast
// tells which check runs first.
TEST_F(BankTransferFormTest, TheChecksRunInOrderAndTheReportCarriesWhatWasTyped)
{
    struct Case {
        const char *name;
        const char *amount;
        double max;
        double min;
        // False empties the method field, which otherwise keeps the value the form opened with.
        bool method;
        const char *toast;  // empty: the report goes out
    };
    // The limits are inclusive: 50000 passes a max of 50000 and gets as far as the method check,
    // while 99.99 fails a min of 100. 1e3 is refused although it would parse as 1000, and 100. and
    // .5 because digits are needed on both sides of the point. 16777217 is 2^24 + 1, the first
    // whole number a 32-bit float cannot hold; compared as float it would round to 16777216 and
    // slip under that max. 00100 counts as 100 for the limits but is sent with its zeros.
    const Case cases[] = {
        {"", "100", 50000, 100, true, "请填写存款人姓名"},
        {"Zhang", "100", 50000, 100, true, "姓名格式为全中文"},
        {"张三1", "100", 50000, 100, true, "姓名格式为全中文"},
        {"张三", "", 50000, 100, true, "请填写金额"},
        {"张三", "100.", 50000, 100, true, "金额格式为全数字"},
        {"张三", ".5", 50000, 0, true, "金额格式为全数字"},
        {"张三", "1e3", 50000, 100, true, "金额格式为全数字"},
        {"张三", "50001", 50000, 100, false, "金额不得超过50000"},  // the amount before the method
        {"张三", "50000", 50000, 100, false, "请选择存款方式"},
        {"张三", "99.99", 50000, 100, true, "金额不得少于100"},
        {"张三", "16777217", 16777216, 100, true, "金额不得超过16777216"},
        {"张三", "16777216", 16777216, 100, true, ""},
        {"张三", "00100", 50000, 100, true, ""},
        {"张三", "12.50", 50000, 0, true, ""},
        {"张三", "0.5", 50000, 0, true, ""},
    };
    // Held, so that no toast's removal from a case before falls due in the next.
    ManualClock clock;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.amount);
        // Emptied for each row, so that the single report expected below is this row's own and not
        // one from an accepted row before it.
        server.clear();
        desk.serve(server);
        XxyinlianVC *form = openBankForm(c.max, c.min);
        fill(form, QString::fromUtf8(c.name), QString::fromUtf8(c.amount));
        // Done after fill and before submit, so that the missing method is the form's state at the
        // moment of the checks.
        if (!c.method)
            form->fangshiText->setText(QString());
        submit(form);
        const QString expected = QString::fromUtf8(c.toast);
        if (!expected.isEmpty()) {
            EXPECT_EQ(toast(expected), expected);
            // A failed check must stop the form before anything is sent, and the button must stay
            // usable for another try.
            EXPECT_TRUE(reports().isEmpty());
            EXPECT_TRUE(submitTakesTouches(form));
            EXPECT_EQ(form->nickText->text(), QString::fromUtf8(c.name)) << "no field changes";
        } else {
            ASSERT_EQ(reports().size(), 1);
            const RecordedRequest report = reports().first();
            // Every accepted row uses 张三, so the name can be fixed here while the amount is
            // compared with the row.
            EXPECT_EQ(decoded(report, "real_name"), QStringLiteral("张三"));
            EXPECT_EQ(decoded(report, "memberid"), QStringLiteral("10001"));
            EXPECT_EQ(decoded(report, "bank_card"), QStringLiteral("6222020200112233445"));
            EXPECT_EQ(decoded(report, "bank_name"), QStringLiteral("工商银行 杭州&分行=1+1"));
            EXPECT_EQ(decoded(report, "bank_id"), QStringLiteral("101"));
            EXPECT_EQ(decoded(report, "money"), QString::fromUtf8(c.amount)) << "as typed";
            // The form counts methods from 0 in rowint and sends them from 1: the untouched first
            // row goes out as 1, the second as 2.
            EXPECT_EQ(decoded(report, "paytype"), QStringLiteral("1"));
            EXPECT_EQ(decoded(report, "paymentid"), QStringLiteral("1"));
            EXPECT_EQ(desk.transfers.first().toObject().value("amount").toString(), QString::fromUtf8(c.amount));
            // The alert is shared between forms; left open, it would still be up when the next row
            // starts.
            pressAlertOk();
        }
        navigation->popViewController(false);
    }
}

// After an answer the button comes back; after a transport failure the report may have arrived, and it stays sent.
TEST_F(BankTransferFormTest, TheSubmitButtonComesBackAfterEveryAnswer)
{
    struct Case {
        const char *name;
        FakeReply reply;
        QString alert;  // the form's pop-up, or none
        bool accepted;
        // Rows for a real answer, accepted or refused, leave this at true; only the three with an
        // unknown outcome set it to false.
        bool buttonBack = true;
    };
    // A 503, a broken connection and a body that is not JSON count alike: none tells whether the
    // report was booked, so each shows the uncertain-outcome text and keeps the button off. The
    // flag "2" arrives as a string and without msg, and must still be read as a refusal that gives
    // the button back.
    const QList<Case> cases{
        {"accepted", FakeReply::json(QJsonObject{{"flag", 1}, {"msg", "提交成功"}}), QStringLiteral("提交成功"), true},
        {"refused", FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "金额有误"}}), QStringLiteral("金额有误"), false},
        {"refused as text", FakeReply::json(QJsonObject{{"flag", "2"}}), QString(), false},
        {"transport failure", FakeReply::json(QJsonObject{}, 503),
         UncertainOutcome::text(UncertainOutcome::transferRecords), false, false},
        {"connection broken", FakeReply::drop(), UncertainOutcome::text(UncertainOutcome::transferRecords), false,
         false},
        {"not JSON", FakeReply::raw("<html>", "text/html"), UncertainOutcome::text(UncertainOutcome::transferRecords),
         false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The accepted case runs first and stores 李四. Without this removal the name would still be
        // there in the refused cases, where it must be absent.
        UserDefaults::standard().removeObject(QStringLiteral("10001"));
        server.clear();
        desk.serve(server);
        // Registered after serve, so that it replaces the desk's own handler for this path. The
        // delay holds the answer back long enough to look at the button while the report is under
        // way.
        server.on("GET", OfflineWalletDesk::submitPath, c.reply.delayed(200));
        XxyinlianVC *form = openBankForm();
        fill(form, QStringLiteral("李四"), QStringLiteral("500"));
        // The touch is sent directly and settle() follows later, which leaves room between them to
        // check the disabled, grey button.
        form->submitButton->sendActions(Control::Event::TouchUpInside);
        EXPECT_FALSE(form->submitButton->isUserInteractionEnabled());
        EXPECT_EQ(Images::nameOf(form->submitButton->backgroundImage()), TransferFormVC::submitGreyImage);
        settle();
        // A non-null blackView is the sign that the shared alert is on the screen.
        const bool shows = CustomAlertView::sharedAlert()->blackView() != nullptr;
        if (!c.alert.isEmpty())
            EXPECT_TRUE(alertShows(c.alert));
        if (shows) {
            EXPECT_TRUE(view_testing::findLabel(QStringLiteral("提示")));
            EXPECT_FALSE(form->submitButton->isUserInteractionEnabled()) << "until OK";
            pressAlertOk();
        }
        // Checked after OK, because an answer with a pop-up gives the button back only then. For
        // the uncertain outcomes it stays off even after OK.
        EXPECT_EQ(submitTakesTouches(form), c.buttonBack);
        EXPECT_EQ(server.requests(OfflineWalletDesk::submitPath).size(), 1) << "the network layer sent it no second time";
        // Only an accepted report empties the name and the method and stores the name. A refused
        // or uncertain one leaves the input in place.
        EXPECT_EQ(form->nickText->text().isEmpty(), c.accepted);
        EXPECT_EQ(form->fangshiText->text().isEmpty(), c.accepted);
        EXPECT_EQ(DepositorNames::read(QStringLiteral("10001")).contains(QStringLiteral("李四")), c.accepted);
        navigation->popViewController(false);
    }
}

TEST_F(BankTransferFormTest, SignOutFlagsLeaveTheirPopUpToTheClientAlone)
{
    // The app's hooks: the client's pop-ups on the shared alert.
    int droppedNotices = 0;
    AppHooks::installed().alert = [](const QString &title, const QString &text, AppHooks::Action ok) {
        // The alert hands its callback a string, which is not needed here. The hook's own action
        // may be empty, so it is tested before the call.
        CustomAlertView::sharedAlert()->alertViewWithTitle(title, text, [ok](const QString &) {
            if (ok)
                ok();
        });
    };
    AppHooks::installed().droppedNotice = [&droppedNotices] { ++droppedNotices; };
    for (const int flag : {-2, -3, -4}) {
        SCOPED_TRACE(flag);
        server.on("GET", OfflineWalletDesk::submitPath,
                  FakeReply::json(QJsonObject{{"flag", flag}, {"msg", "账号在别处登录"}}));
        XxyinlianVC *form = openBankForm();
        fill(form, QStringLiteral("李四"), QStringLiteral("500"));
        submit(form);
        EXPECT_TRUE(submitTakesTouches(form)) << "back at once: no pop-up of the form's gives it back";
        EXPECT_EQ(form->nickText->text(), QStringLiteral("李四"));
        int alerts = 0;
        // Counts the pop-ups by closing them one after another, with settle() giving a follow-up
        // time to appear. The bound of 5 ends the loop with a wrong count if they never stop.
        for (; alerts < 5 && CustomAlertView::sharedAlert()->blackView(); ++alerts) {
            pressAlertOk();
            settle();
        }
        EXPECT_EQ(alerts, flag == -2 ? 0 : 1) << "the client's own pop-up alone";
        // The counter is not reset between rounds, so 1 each time means that -2, which comes
        // first, raises the notice and that -3 and -4 add none. With -3 first, this would find 0
        // in that round.
        EXPECT_EQ(droppedNotices, 1);
        // Restores the signed-in member, so that the next flag does not start from the state the
        // last one left.
        signIn(QStringLiteral("10001"));
        navigation->popViewController(false);
    }
}

TEST_F(BankTransferFormTest, TheReplyPopUpOutlivesItsFormHarmlessly)
{
    server.on("GET", OfflineWalletDesk::submitPath, FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "请稍后再试"}}));
    XxyinlianVC *form = openBankForm();
    fill(form, QStringLiteral("李四"), QStringLiteral("500"));
    submit(form);
    ASSERT_TRUE(alertShows(QStringLiteral("请稍后再试")));
    // QPointer turns null when the form is destroyed, which the raw pointer cannot show. From the
    // pop onwards only this one may be looked at.
    QPointer<XxyinlianVC> gone = form;
    navigation->popViewController(false);
    testing_support::waitUntil([&gone] { return gone.isNull(); });
    ASSERT_TRUE(gone.isNull());
    // The form is proven gone by now, so the button's callback runs without it and must still
    // close the alert.
    pressAlertOk();
    settle();
    EXPECT_FALSE(CustomAlertView::sharedAlert()->blackView());
}

TEST_F(BankTransferFormTest, TheMethodIsPickedAndSentAsItsNumber)
{
    XxyinlianVC *form = openBankForm();
    EXPECT_EQ(form->fangshiText->text(), QStringLiteral("网银转账"));
    pickMethod(form, true, QStringLiteral("bank_transfer_method_picker"));
    EXPECT_EQ(form->fangshiText->text(), QStringLiteral("银行柜台"));
    EXPECT_EQ(form->rowint, 1);
    // A refusal keeps the fields filled, which lets the loop below submit twice without filling
    // the form again.
    server.on("GET", OfflineWalletDesk::submitPath, FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "稍后"}}));
    fill(form, QStringLiteral("李四"), QStringLiteral("500"));
    for (int i = 0; i < 2; ++i) {
        submit(form);
        pressAlertOk();
    }
    ASSERT_EQ(reports().size(), 2);
    EXPECT_EQ(decoded(reports()[0], "paytype"), QStringLiteral("2"));
    EXPECT_EQ(decoded(reports()[1], "paytype"), QStringLiteral("2")) << "a submission does not change the method";

    // The form still holds the second row here, so ending on the first shows that the picker opens
    // afresh and does not resume at the earlier choice.
    pickMethod(form, false);
    EXPECT_EQ(form->fangshiText->text(), QStringLiteral("网银转账")) << "完成 untouched picks the first row";
    EXPECT_EQ(form->rowint, 0);

    // Puts the desk's accepting handler back over the refusing one. The requests recorded so far
    // remain and count towards the total at the end.
    desk.serve(server);
    submit(form);
    pressAlertOk();
    EXPECT_EQ(form->fangshiText->text(), QString()) << "emptied by the accepted report";
    fill(form, QStringLiteral("李四"), QStringLiteral("500"));
    submit(form);
    EXPECT_EQ(toast(QStringLiteral("请选择存款方式")), QStringLiteral("请选择存款方式"));
    // Two refused reports and one accepted; the fourth submission stopped at the missing method
    // and sent nothing.
    EXPECT_EQ(reports().size(), 3);
}

TEST_F(BankTransferFormTest, RememberedNamesComeBackFirstAndStayWithTheirMember)
{
    EXPECT_TRUE(DepositorNames::read(QStringLiteral("10001")).isEmpty());
    XxyinlianVC *form = openBankForm();
    ASSERT_TRUE(form->nickText->becomeFirstResponder());
    EXPECT_TRUE(view_testing::isShown(form->imgv));
    EXPECT_EQ(form->backTab->frame().height(), 0) << "no names: the pointer over an empty list";
    // 张三 comes twice to test the reordering. After four names the list reads 赵六, 王五, 李四, 张三; the
    // second 张三 moves that entry to the front without a duplicate, and 孙七 then goes before it.
    for (const QString &name : {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五"),
                                QStringLiteral("赵六"), QStringLiteral("张三"), QStringLiteral("孙七")}) {
        fill(form, name, QStringLiteral("500"));
        // Each accepted report empties the method and fill does not set it, so from the second
        // round on the submission would stop at the method check without this.
        form->fangshiText->setText(QStringLiteral("网银转账"));
        submit(form);
        pressAlertOk();
    }
    const QStringList expected{"孙七", "张三", "赵六", "王五", "李四"};
    EXPECT_EQ(DepositorNames::read(QStringLiteral("10001")), expected) << "reused names move up, once";

    ASSERT_TRUE(form->nickText->becomeFirstResponder());
    EXPECT_FALSE(form->backTab->isHidden());
    // The height stops at 120, enough for three of the five names.
    EXPECT_EQ(form->backTab->frame(), QRectF(12, 268, 220, 120));
    EXPECT_GT(form->backTab->contentSize().height(), 120) << "the other two scroll";
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("bank_transfer_names")).isEmpty());
    // The index is section 0, row 1. The cast gives null if no cell or one of another type is
    // there, hence the ASSERT before it is used.
    auto *second = qobject_cast<XxyinCell *>(form->backTab->cellForRow({0, 1}));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->title->text(), QStringLiteral("张三"));
    ASSERT_TRUE(view_testing::tap(second));
    EXPECT_EQ(form->nickText->text(), QStringLiteral("张三"));
    EXPECT_FALSE(form->nickText->isFirstResponder());
    EXPECT_TRUE(form->backTab->isHidden());
    EXPECT_TRUE(form->imgv->isHidden());

    ASSERT_TRUE(form->jineText->becomeFirstResponder());
    EXPECT_TRUE(form->backTab->isHidden()) << "another field hides the dropdown";
    navigation->popViewController(false);

    signIn(QStringLiteral("10002"));
    XxyinlianVC *other = openBankForm();
    ASSERT_TRUE(other->nickText->becomeFirstResponder());
    EXPECT_EQ(other->backTab->frame().height(), 0) << "another member's names are not offered";

    // Bytes that cannot be unpacked must count as an empty list, and remembering a name must then
    // start a new list in their place.
    UserDefaults::standard().setData(QStringLiteral("10002"), QByteArray("not an archive"));
    EXPECT_TRUE(DepositorNames::read(QStringLiteral("10002")).isEmpty());
    EXPECT_EQ(DepositorNames::remember(QStringLiteral("10002"), QStringLiteral("周八")), QStringList{"周八"});
}

// The name is edited again while the report is on its way: the one sent is remembered.
TEST_F(BankTransferFormTest, TheNameRememberedIsTheOneTheReportCarried)
{
    XxyinlianVC *form = openBankForm();
    // The handler runs when the request has reached the server, so the field changes after sending
    // but before the answer. A form that read the field again on success would store 王五.
    server.on("GET", OfflineWalletDesk::submitPath, [form](const RecordedRequest &) {
        form->nickText->setText(QStringLiteral("王五"));
        return FakeReply::json(QJsonObject{{"flag", 1}, {"msg", "提交成功"}});
    });
    fill(form, QStringLiteral("张三"), QStringLiteral("500"));
    submit(form);
    ASSERT_TRUE(alertShows(QStringLiteral("提交成功")));
    EXPECT_EQ(reports().last().query.queryItemValue("real_name", QUrl::FullyDecoded), QStringLiteral("张三"));
    EXPECT_EQ(DepositorNames::read(QStringLiteral("10001")), QStringList{"张三"});
}

TEST_F(BankTransferFormTest, CopyButtonsTheKeyboardKindsAndTheLengthLimits)
{
    // Time moves only by advance(), so the pressed look of the copy button can be checked at exact
    // ages.
    ManualClock clock;
    XxyinlianVC *form = openBankForm(50000, 100);
    EXPECT_EQ(form->bankLab->text(), QStringLiteral(": 中国工商银行"));
    EXPECT_EQ(form->userLab->text(), QStringLiteral(": 杭州永顺商贸有限公司"));
    EXPECT_EQ(form->accLab->text(), QStringLiteral(": 杭州西湖支行"));
    EXPECT_EQ(form->bankinfo->text(), QStringLiteral(": 6222021202041234567"));
    EXPECT_EQ(form->jineText->placeholder(), QStringLiteral("请填写您此次汇款的金额(100-50000)"));
    // The whole range shows: the field draws its placeholder uncut on its line.
    const QLineEdit *amountEdit = form->jineText->lineEdit();
    // The width left for the text once the frame, the text margins and a further 4 are taken off.
    // elidedText returns its input unchanged when it fits, so equality means that nothing is cut.
    const qreal line = amountEdit->contentsRect().marginsRemoved(amountEdit->textMargins()).width() - 4;
    EXPECT_EQ(QFontMetrics(amountEdit->font()).elidedText(form->jineText->placeholder(), Qt::ElideRight, int(line)),
              form->jineText->placeholder());
    EXPECT_EQ(form->jineText->keyboardType(), TextField::KeyboardType::DecimalPad);
    EXPECT_EQ(form->shuomingLab->lineSpacing(), 6);
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("bank_transfer_form")).isEmpty());

    // What is copied is the bare value, without the ": " the label puts before it.
    form->copyNick();
    EXPECT_EQ(Pasteboard::string(), QStringLiteral("杭州永顺商贸有限公司"));
    EXPECT_TRUE(view_testing::findLabel(QStringLiteral("复制成功")));
    form->copyBank();
    EXPECT_EQ(Pasteboard::string(), QStringLiteral("杭州西湖支行"));
    const QList<View *> copyButtons = view_testing::findViews([](View *view) {
        auto *button = qobject_cast<Button *>(view);
        return button && button->title() == QStringLiteral("复制");
    });
    ASSERT_EQ(copyButtons.size(), 3);
    ASSERT_TRUE(view_testing::tap(copyButtons.last()));
    EXPECT_EQ(Pasteboard::string(), QStringLiteral("6222021202041234567"));
    // The filter above let through only views that are Buttons, so the static cast holds.
    auto *pressed = static_cast<Button *>(copyButtons.last());
    EXPECT_EQ(Images::nameOf(pressed->backgroundImage()), TransferFormVC::copyPressedImage);
    // Still pressed at 1900 and back to normal at 2100, so the change must fall due between the
    // two.
    clock.advance(1900);
    EXPECT_EQ(Images::nameOf(pressed->backgroundImage()), TransferFormVC::copyPressedImage);
    clock.advance(200);
    EXPECT_EQ(Images::nameOf(pressed->backgroundImage()), TransferFormVC::copyImage);

    // Goes through typing, where the limits apply: of ten digits the amount keeps nine, and of 24
    // the card number keeps the first 20.
    ASSERT_TRUE(view_testing::typeInto(form->jineText, QStringLiteral("1234567890")));
    EXPECT_EQ(form->jineText->text(), QStringLiteral("123456789"));
    ASSERT_TRUE(view_testing::typeInto(form->accText, QStringLiteral("622202020011223344556677")));
    EXPECT_EQ(form->accText->text(), QStringLiteral("62220202001122334455"));
    // Return moves on, and in the amount field, the last, closes the keyboard.
    ASSERT_TRUE(form->timeText->becomeFirstResponder());
    QTest::keyClick(form->timeText->editor(), Qt::Key_Return);
    EXPECT_TRUE(form->jineText->isFirstResponder());
    QTest::keyClick(form->jineText->editor(), Qt::Key_Return);
    EXPECT_FALSE(form->jineText->isFirstResponder());
}

TEST_F(BankTransferFormTest, TheFieldBeingEditedStaysClearOfTheKeyboard)
{
    XxyinlianVC *form = openBankForm();
    ScrollView *scroll = form->scrollView;
    const QSizeF contentSize = scroll->contentSize();
    // The desktop shows no keyboard: the form stays where it is.
    const QPointF offset = scroll->contentOffset();
    ASSERT_TRUE(form->jineText->becomeFirstResponder());
    // Lets queued work run first; otherwise a scroll still waiting to happen would go unnoticed by
    // the two checks below.
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    EXPECT_EQ(scroll->contentInset(), QMarginsF());
    EXPECT_EQ(scroll->contentOffset(), offset);
    form->jineText->resignFirstResponder();

    // While this object lives, focusing a field behaves as with a keyboard on the screen. It lasts
    // to the end of the test, so the second lift below has it too.
    const view_testing::OnScreenKeyboard keyboard;
    const qreal visible = scroll->bounds().height() - 216;
    // The field's top should land half of (visible - 40) below the upper edge, at least 20, but
    // the content may not scroll past its end. With visible 288 that is 124, so a field at 400
    // gives 276; if the content were only 500 high, the cap of 212 would win.
    const qreal expected = std::min(form->jineText->frame().top() - std::max(20.0, (visible - 40) / 2),
                                    contentSize.height() - visible);
    ASSERT_TRUE(form->jineText->becomeFirstResponder());
    // The content glides there.
    testing_support::waitUntil([&] { return std::abs(scroll->contentOffset().y() - expected) < 0.5; });
    EXPECT_EQ(scroll->contentInset().bottom(), 216) << "the keyboard's height over the form";
    EXPECT_NEAR(scroll->contentOffset().y(), expected, 0.5) << "the field in the middle of what stays visible";
    form->jineText->resignFirstResponder();
    // The insets go back some time after the field gives up focus, so they are waited for before
    // being compared.
    testing_support::waitUntil([scroll] { return scroll->contentInset() == QMarginsF(); });
    EXPECT_EQ(scroll->contentInset(), QMarginsF()) << "the insets as they were before the keyboard";
    EXPECT_EQ(scroll->contentSize(), contentSize);
    ASSERT_TRUE(form->accText->becomeFirstResponder());
    EXPECT_TRUE(testing_support::waitUntil([scroll] { return scroll->contentInset().bottom() == 216; }))
        << "saved and lifted again after the hide";
}
