/*
 * Drives the password-recovery screen through its own fields and buttons against a scripted
 * operator server. It covers the checks on the form, an accepted and a refused recovery, and the
 * countdown on the code button. The fixture opens a fresh FindPassVC for each test; a test fills
 * the form, taps, then reads the label, the alert or the requests the server recorded. A special
 * reply has to be scripted before the tap that needs it. Names passed to the setUser1 callback
 * gather in handedBack, which shows whether the screen reported success and for whom.
 */
#include "account/CodeButton.h"
#include "account/FindPassVC.h"
#include "platform/core/ManualClock.h"
#include "tests/account/AccountForms.h"


namespace {

struct RecoveryForm {
    QString userName;
    QString phone;
    QString code;
    QString password;
    QString confirmation;
};

// Copied by the tests, which then spoil a field, so a refusal can be put down to that change.
const RecoveryForm valid{QStringLiteral("player01"), QStringLiteral("13812345678"), QStringLiteral("123456"),
                         QStringLiteral("Secret99"), QStringLiteral("Secret99")};

}  // namespace

class RecoveryFormTest : public AccountFormTest {
protected:
    void SetUp() override
    {
        AccountFormTest::SetUp();
        // UserManager is shared by the whole process, so a guid from an earlier test has to go
        // before the screen is built.
        UserManager::sharedUser()->setGuid({});
        screen = open(new FindPassVC);
        // Appends instead of overwriting, so a second call would show up when the list is
        // compared.
        screen->setUser1([this](const QString &userName) { handedBack << userName; });
    }
    // The table test fills one screen again and again, so this relies on the helpers replacing
    // what a field held: "player01" added to a leftover "abcde" would not be a valid name.
    void fill(const RecoveryForm &form)
    {
        type(screen->userName, form.userName);
        paste(screen->phoneText, form.phone);
        paste(screen->yamText, form.code);
        type(screen->newpassText, form.password);
        type(screen->querenText, form.confirmation);
    }

    FindPassVC *screen = nullptr;
    QStringList handedBack;
};

TEST_F(RecoveryFormTest, TheFirstFailingCheckIsShownUnderTheForm)
{
    struct Case {
        const char *name;
        RecoveryForm form;
        QString refusal;
    };
    RecoveryForm noName = valid;
    noName.userName.clear();
    // Breaks two rules at once, a five-character name and a number starting with 128. The name's
    // message is expected, which fixes the order of the checks.
    RecoveryForm shortName = valid;
    shortName.userName = QStringLiteral("abcde");
    shortName.phone = QStringLiteral("12812345678");
    // Still 11 characters long, so a check of the length alone would let it through.
    RecoveryForm badPhone = valid;
    badPhone.phone = QStringLiteral("1|012345678");
    // Both fields hold the same short text, so they agree and only the format can be refused.
    RecoveryForm badPassword = valid;
    badPassword.password = badPassword.confirmation = QStringLiteral("abc");
    // Differs from "Secret99" in the case of one letter, so the comparison has to be
    // case-sensitive.
    RecoveryForm unconfirmed = valid;
    unconfirmed.confirmation = QStringLiteral("secret99");
    // An empty confirmation counts as a mismatch, not as an incomplete form, unlike an empty user
    // name.
    RecoveryForm noConfirmation = valid;
    noConfirmation.confirmation.clear();
    RecoveryForm letterCode = valid;
    letterCode.code = QStringLiteral("12a4");
    const QList<Case> cases{
        {"all empty", {}, QStringLiteral("请填写完整信息")},
        {"no user name", noName, QStringLiteral("请填写完整信息")},
        {"short user name before a bad number", shortName, QStringLiteral("用户名格式不正确")},
        {"a bar in the number", badPhone, QStringLiteral("手机号格式不正确")},
        {"a short password", badPassword, QStringLiteral("新密码格式不正确")},
        {"a confirmation in another case", unconfirmed, QStringLiteral("新密码不一致")},
        {"no confirmation", noConfirmation, QStringLiteral("新密码不一致")},
        {"a letter in the code", letterCode, QStringLiteral("验证码格式不正确")},
    };
    for (const Case &check : cases) {
        SCOPED_TRACE(check.name);
        fill(check.form);
        ASSERT_TRUE(view_testing::tap(screen->querenBut));
        EXPECT_TRUE(view_testing::isShown(screen->tishiLab));
        EXPECT_EQ(screen->tishiLab->text(), check.refusal);
        // A refusal must leave the button usable; the next case taps the same one.
        EXPECT_TRUE(screen->querenBut->isUserInteractionEnabled());
        if (check.refusal == QStringLiteral("新密码不一致"))
            view_testing::saveShot(QStringLiteral("password-recovery-refused"));
    }
    // Checked after all the cases: every refusal is decided on the form, before a request goes
    // out.
    EXPECT_TRUE(server.requests(account_replies::findPasswordPath).isEmpty());
}

TEST_F(RecoveryFormTest, ARecoveryHandsBackTheUserNameThatWasSent)
{
    // The delay keeps the request under way while the test looks at the waiting button and edits
    // the name field.
    server.on("GET", account_replies::findPasswordPath,
              FakeReply::json(QJsonObject{{"flag", "1"}, {"msg", "密码已重置"}}).delayed(200));
    RecoveryForm form = valid;
    // One digit is enough for the form's own check, which refused "12a4" for its letter.
    form.code = QStringLiteral("1");
    fill(form);
    view_testing::saveShot(QStringLiteral("password-recovery"));
    ASSERT_TRUE(view_testing::tap(screen->querenBut));
    EXPECT_FALSE(view_testing::isShown(screen->tishiLab));
    EXPECT_EQ(look(screen->querenBut), QStringLiteral("img_xgzl_queding_hui"));
    const RecordedRequest request = lastRequest(account_replies::findPasswordPath);
    EXPECT_EQ(decoded(request, QStringLiteral("user_name")), QStringLiteral("player01"));
    EXPECT_EQ(decoded(request, QStringLiteral("mobile")), QStringLiteral("13812345678"));
    EXPECT_EQ(decoded(request, QStringLiteral("code")), QStringLiteral("1"));
    EXPECT_EQ(decoded(request, QStringLiteral("newpassword")), QStringLiteral("Secret99"));
    // Edits the field after sending. The name handed back must still be the "player01" that was
    // sent, not what the field now holds.
    type(screen->userName, QStringLiteral("someone2"));
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(handedBack, QStringList{QStringLiteral("player01")});
    EXPECT_EQ(alertText(), QStringLiteral("密码已重置"));
    EXPECT_TRUE(screen->querenBut->isUserInteractionEnabled());
    pressOk();
    EXPECT_FALSE(stillOpen(screen));
}

TEST_F(RecoveryFormTest, ARefusedRecoveryKeepsTheForm)
{
    RecoveryForm form = valid;
    form.code = QStringLiteral("654321");
    fill(form);
    ASSERT_TRUE(view_testing::tap(screen->querenBut));
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertText(), QStringLiteral("验证码错误"));
    EXPECT_TRUE(handedBack.isEmpty());
    pressOk();
    EXPECT_TRUE(stillOpen(screen));
    // After a refusal the typed password is still there, so the member can correct the code alone.
    EXPECT_EQ(screen->newpassText->text(), valid.password);
}

TEST_F(RecoveryFormTest, ARefusedCodeDoesNotCountDownAndAnAcceptedOneDoes)
{
    // Made before the countdown starts, so the 120 seconds can pass without a real wait.
    ManualClock clock;
    CodeButton *code = screen->codeButton();
    paste(screen->phoneText, QStringLiteral("1|012345678"));
    ASSERT_TRUE(view_testing::tap(screen->yzmBut));
    EXPECT_TRUE(server.requests(account_replies::veryPasswordPath).isEmpty());
    EXPECT_TRUE(screen->yzmBut->isUserInteractionEnabled());
    EXPECT_NE(view_testing::findLabel(QStringLiteral("手机号格式不对")), nullptr);
    Common::unShowNoNetWork();

    server.on("GET", account_replies::veryPasswordPath, FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "手机号未绑定"}}));
    type(screen->phoneText, QStringLiteral("13812345678"));
    ASSERT_TRUE(view_testing::tap(screen->yzmBut));
    const RecordedRequest refused = lastRequest(account_replies::veryPasswordPath);
    // Only the presence of the parameter is checked, as this test never fills in the user name.
    EXPECT_TRUE(refused.query.hasQueryItem(QStringLiteral("user_name")));
    ASSERT_TRUE(testing_support::waitUntil([&] { return screen->yzmBut->isUserInteractionEnabled(); }));
    EXPECT_EQ(screen->yzmBut->title(), QStringLiteral("获取验证码"));
    // huoqu() stays true after a refusal, turns false once an accepted reply starts the countdown,
    // and is true again when it ends.
    EXPECT_TRUE(screen->huoqu());
    EXPECT_NE(view_testing::findLabel(QStringLiteral("手机号未绑定")), nullptr);

    server.on("GET", account_replies::veryPasswordPath, FakeReply::json(QJsonObject{{"flag", "1"}, {"msg", "已发送"}}));
    ASSERT_TRUE(view_testing::tap(screen->yzmBut));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !screen->huoqu(); }));
    EXPECT_EQ(code->countdownLabel()->text(), QStringLiteral("120s"));
    clock.advance(120 * 1000);
    EXPECT_TRUE(screen->huoqu());
    EXPECT_EQ(screen->yzmBut->title(), QStringLiteral("获取验证码"));
}
