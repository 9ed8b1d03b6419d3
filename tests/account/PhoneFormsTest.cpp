/*
 * Covers the phone-binding screen, its code button and the screen that shows a bound number.
 * Asking for a code and binding are separate flows: yanzhengButon checks the number, calls
 * veriyCodePath and then counts down in a CodeButton, while bindButton calls changeMobilePath and
 * on success stores the number in the member record. The countdown tests move time with a
 * ManualClock created before the screen, and await replies and deletion with waitUntil.
 */
#include "account/CodeButton.h"
#include "account/FindPassVC.h"
#include "account/ShowPhone.h"
#include "account/setPhoneVC.h"
#include "platform/core/ManualClock.h"
#include "tests/account/AccountForms.h"

using PhoneFormsTest = AccountFormTest;

namespace {

// Gives an empty string while there is no countdown label, so a test can poll it from before the
// countdown starts.
QString countdownText(const CodeButton *code) { return code->countdownLabel() ? code->countdownLabel()->text() : QString(); }

}  // namespace

TEST_F(PhoneFormsTest, NumberAndCodeAreCutAndTheCodeButtonWaitsForElevenCharacters)
{
    auto *screen = open(new setPhoneVC);
    EXPECT_FALSE(screen->yanzhengButon->isUserInteractionEnabled());
    type(screen->setPhoneField, QStringLiteral("1381234567"));
    EXPECT_FALSE(screen->yanzhengButon->isUserInteractionEnabled());
    EXPECT_EQ(look(screen->yanzhengButon), QStringLiteral("img_sjbd_huoquyanzhengma-an"));
    // The keys go on from the ten digits already typed: 8 makes eleven and enables the button, 9
    // would be the twelfth and is cut.
    QTest::keyClicks(screen->setPhoneField->editor(), QStringLiteral("89"));
    EXPECT_EQ(screen->setPhoneField->text(), QStringLiteral("13812345678"));
    EXPECT_TRUE(screen->yanzhengButon->isUserInteractionEnabled());
    EXPECT_EQ(look(screen->yanzhengButon), QStringLiteral("img_sjbd_huoquyanzhengma"));
    paste(screen->yanzhengmaText, QStringLiteral("1234567"));
    EXPECT_EQ(screen->yanzhengmaText->text(), QStringLiteral("123456"));
}

TEST_F(PhoneFormsTest, OnlyAMainlandMobileNumberAsksForACode)
{
    auto *screen = open(new setPhoneVC);
    // All four are eleven characters long, so the button is enabled and the number check has to
    // refuse them: a bar in second place, which a character class written with bars between its
    // digits would let in, the prefixes 128 and 168, and a letter at the end.
    for (const QString &number : {QStringLiteral("1|012345678"), QStringLiteral("12812345678"),
                                  QStringLiteral("16812345678"), QStringLiteral("1381234567a")}) {
        SCOPED_TRACE(number.toStdString());
        paste(screen->setPhoneField, number);
        ASSERT_TRUE(view_testing::tap(screen->yanzhengButon));
        EXPECT_TRUE(view_testing::isShown(screen->tishiLab));
        EXPECT_EQ(screen->tishiLab->text(), QStringLiteral("手机号不正确"));
    }
    type(screen->setPhoneField, QStringLiteral("14712345678"));
    ASSERT_TRUE(view_testing::tap(screen->yanzhengButon));
    EXPECT_FALSE(view_testing::isShown(screen->tishiLab));
    EXPECT_EQ(decoded(lastRequest(account_replies::veriyCodePath), QStringLiteral("userphone")),
              QStringLiteral("14712345678"));
}

TEST_F(PhoneFormsTest, ARefusedCodeStillCountsDownFrom120AndTheButtonComesBackAfterIt)
{
    ManualClock clock;
    // A refused code starts the countdown just as a sent one would, so the member waits either
    // way; the server's text is not shown in an alert.
    server.on("GET", account_replies::veriyCodePath, FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "发送太频繁"}}));
    auto *screen = open(new setPhoneVC);
    CodeButton *code = screen->codeButton();
    type(screen->setPhoneField, QStringLiteral("13812345678"));
    ASSERT_TRUE(view_testing::tap(screen->yanzhengButon));
    EXPECT_EQ(screen->yanzhengButon->title(), QStringLiteral("正在发送"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return countdownText(code) == QStringLiteral("120s"); }));
    EXPECT_FALSE(screen->huoqu());
    EXPECT_EQ(screen->yanzhengButon->title(), QString());
    clock.advance(1000);
    EXPECT_EQ(countdownText(code), QStringLiteral("119s"));
    // Going back to eleven digits would normally enable the button, but while the countdown runs
    // it must not. The field is then left at ten digits for the check after the end.
    type(screen->setPhoneField, QStringLiteral("1381234567"));
    type(screen->setPhoneField, QStringLiteral("13812345679"));
    EXPECT_FALSE(screen->yanzhengButon->isUserInteractionEnabled());
    type(screen->setPhoneField, QStringLiteral("1381234567"));
    // One second has already passed, so 120 - 1 - 118 leaves 1, and the next second ends the
    // countdown.
    clock.advance(118 * 1000);
    EXPECT_EQ(countdownText(code), QStringLiteral("1s"));
    view_testing::saveShot(QStringLiteral("phone-binding-countdown"));
    EXPECT_FALSE(screen->yanzhengButon->isUserInteractionEnabled());
    clock.advance(1000);
    EXPECT_TRUE(screen->huoqu());
    EXPECT_EQ(screen->yanzhengButon->title(), QStringLiteral("获取验证码"));
    EXPECT_EQ(look(screen->yanzhengButon), QStringLiteral("img_sjbd_huoquyanzhengma"));
    EXPECT_TRUE(screen->yanzhengButon->isUserInteractionEnabled());
    // The label may go later than the button comes back, so its removal is awaited; the result is
    // ignored because the next line checks it.
    testing_support::waitUntil([code] { return code->countdownLabel() == nullptr; });
    EXPECT_EQ(code->countdownLabel(), nullptr);
    // The number now has ten digits: the button works, and says so.
    ASSERT_TRUE(view_testing::tap(screen->yanzhengButon));
    EXPECT_EQ(screen->tishiLab->text(), QStringLiteral("手机号不正确"));
    EXPECT_EQ(alertText(), QString());
}

TEST_F(PhoneFormsTest, ALostCodeRequestGivesTheButtonBackAtOnce)
{
    // Without a reply the button does not wait out a countdown, as it does after a refusal, and a
    // new try is possible at once.
    server.on("GET", account_replies::veriyCodePath, FakeReply::drop());
    auto *screen = open(new setPhoneVC);
    type(screen->setPhoneField, QStringLiteral("13812345678"));
    ASSERT_TRUE(view_testing::tap(screen->yanzhengButon));
    ASSERT_TRUE(testing_support::waitUntil([&] { return screen->yanzhengButon->isUserInteractionEnabled(); }));
    EXPECT_EQ(screen->yanzhengButon->title(), QStringLiteral("获取验证码"));
    EXPECT_TRUE(screen->huoqu());
}

TEST_F(PhoneFormsTest, ACountdownEndsWithItsScreen)
{
    ManualClock clock;
    auto *screen = open(new setPhoneVC);
    type(screen->setPhoneField, QStringLiteral("13812345678"));
    ASSERT_TRUE(view_testing::tap(screen->yanzhengButon));
    QPointer<CodeButton> code = screen->codeButton();
    ASSERT_TRUE(testing_support::waitUntil([&] { return countdownText(code) == QStringLiteral("120s"); }));
    // 90 seconds are still to run when the screen is popped. Advancing 200 more after the button
    // is destroyed would fire any tick left behind.
    clock.advance(30 * 1000);
    screen->popScreen();
    ASSERT_TRUE(testing_support::waitUntil([&] { return code.isNull(); }));
    clock.advance(200 * 1000);
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(PhoneFormsTest, BindingStoresTheNumberThatWasSent)
{
    // The delay leaves time to edit the field while the request is out. The record must keep the
    // number that was sent, 13812345678, not the 1390000 standing in the field when the reply
    // comes.
    server.on("GET", account_replies::changeMobilePath,
              FakeReply::json(QJsonObject{{"flag", 1}, {"msg", "绑定成功"}}).delayed(200));
    auto *screen = open(new setPhoneVC);
    type(screen->setPhoneField, QStringLiteral("13812345678"));
    type(screen->yanzhengmaText, QStringLiteral("123456"));
    ASSERT_TRUE(view_testing::tap(screen->bindButton));
    EXPECT_EQ(look(screen->bindButton), QStringLiteral("img_xgzl_bangding_hui"));
    const RecordedRequest request = lastRequest(account_replies::changeMobilePath);
    EXPECT_EQ(decoded(request, QStringLiteral("mobile")), QStringLiteral("13812345678"));
    EXPECT_EQ(decoded(request, QStringLiteral("code")), QStringLiteral("123456"));
    EXPECT_EQ(decoded(request, QStringLiteral("memberid")), QStringLiteral("10001"));
    type(screen->setPhoneField, QStringLiteral("1390000"));
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertText(), QStringLiteral("绑定成功"));
    EXPECT_EQ(UserManager::sharedUser()->phone(), QStringLiteral("13812345678"));
    EXPECT_EQ(look(screen->bindButton), QStringLiteral("img_xgzl_bangding"));
    // Usable while the alert is still up, where the password forms wait for OK.
    EXPECT_TRUE(screen->bindButton->isUserInteractionEnabled());
    pressOk();
    EXPECT_FALSE(stillOpen(screen));
}

TEST_F(PhoneFormsTest, BindingSendsEmptyValuesAndShowsWhatTheServerSays)
{
    auto *screen = open(new setPhoneVC);
    ASSERT_TRUE(view_testing::tap(screen->bindButton));
    const RecordedRequest request = lastRequest(account_replies::changeMobilePath);
    // A missing parameter could also read as empty, so its presence is checked apart. The form
    // sends empty fields and leaves the refusal to the server.
    EXPECT_TRUE(request.query.hasQueryItem(QStringLiteral("mobile")));
    EXPECT_EQ(decoded(request, QStringLiteral("mobile")), QString());
    EXPECT_EQ(decoded(request, QStringLiteral("code")), QString());
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertText(), QStringLiteral("验证码错误"));
    pressOk();
    EXPECT_TRUE(stillOpen(screen));
    EXPECT_EQ(UserManager::sharedUser()->phone(), QString());
}

TEST_F(PhoneFormsTest, ALostBindSaysWhereToLookAndADroppedOneShowsOnlyTheNotice)
{
    server.on("GET", account_replies::changeMobilePath, FakeReply::drop());
    auto *screen = open(new setPhoneVC);
    ASSERT_TRUE(view_testing::tap(screen->bindButton));
    lastRequest(account_replies::changeMobilePath);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertText(), UncertainOutcome::text(UncertainOutcome::phoneBinding));
    EXPECT_FALSE(screen->bindButton->isUserInteractionEnabled()) << "back once the member has read it";
    pressOk();
    EXPECT_TRUE(screen->bindButton->isUserInteractionEnabled());

    // The same screen is used again, which works only because OK gave the button back. Flag -2
    // raises the notice and no alert, so this time the button has to come back without an OK.
    server.on("GET", account_replies::changeMobilePath, FakeReply::json(QJsonObject{{"flag", -2}, {"msg", "掉线"}}));
    ASSERT_TRUE(view_testing::tap(screen->bindButton));
    ASSERT_TRUE(testing_support::waitUntil([] { return CustomAlertView::sharedAlert()->dro() != nullptr; }));
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_EQ(alertText(), QString());
    EXPECT_TRUE(screen->bindButton->isUserInteractionEnabled());
}

TEST_F(PhoneFormsTest, TheBoundNumberScreenShowsItAndCloses)
{
    auto *screen = new ShowPhone;
    // Set before open(), so the number is known when the screen is built and shown.
    screen->setPhoneStr(QStringLiteral("13812345678"));
    open(screen);
    EXPECT_EQ(screen->phone->text(), QStringLiteral("手机号: 13812345678"));
    view_testing::saveShot(QStringLiteral("bound-phone"));
    ASSERT_TRUE(view_testing::tap(screen->quedingBtn));
    EXPECT_FALSE(stillOpen(screen));
}

TEST_F(PhoneFormsTest, ATapBesideTheFieldsPutsTheKeyboardAway)
{
    const view_testing::OnScreenKeyboard keyboard;
    auto *screen = open(new setPhoneVC);
    type(screen->setPhoneField, QStringLiteral("138"));
    // Asserted, because the check after the tap would pass for nothing if the field had never held
    // the focus.
    ASSERT_TRUE(screen->setPhoneField->isFirstResponder());
    view_testing::tapAt(QPointF(180, 560));
    EXPECT_FALSE(screen->setPhoneField->isFirstResponder());
}
