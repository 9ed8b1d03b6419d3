/*
 * Edits the nickname and signature on the profile screen and follows them into the POST body and
 * the member record. SetUp opens one screen per test on a filled record, and the tests then act on
 * that screen and its alterBtn. The record takes the new values only after a success reply;
 * refusals, unreadable replies and lost requests leave it as it was. Alerts, the notice and the
 * guid are shared state that the reply table restores between rows.
 */
#include "account/alertInfoVC.h"
#include "tests/account/AccountForms.h"

#include <QJsonArray>
#include <tuple>

class ProfileTest : public AccountFormTest {
protected:
    void SetUp() override
    {
        AccountFormTest::SetUp();
        // The record is filled before the screen opens because the fields start from it. A tap on
        // alterBtn can therefore send a full form without any typing.
        UserManager::sharedUser()->setUser_name(QStringLiteral("player01"));
        UserManager::sharedUser()->setNick_name(QStringLiteral("老王"));
        UserManager::sharedUser()->setSignature(QStringLiteral("今天手气好"));
        screen = open(new alertInfoVC);
    }
    QString formValue(const RecordedRequest &request, const QString &key) const
    {
        // QUrlQuery keeps a bare plus as a plus, so a space in the body has to arrive
        // percent-encoded for the value to match.
        return QUrlQuery(QString::fromLatin1(request.body)).queryItemValue(key, QUrl::FullyDecoded);
    }

    alertInfoVC *screen = nullptr;
};

TEST_F(ProfileTest, TheFormStartsFromTheMemberRecord)
{
    EXPECT_EQ(screen->nameFeild->text(), QStringLiteral("老王"));
    EXPECT_EQ(screen->speakField->text(), QStringLiteral("今天手气好"));
    EXPECT_EQ(screen->nick_name->text(), QStringLiteral("player01"));
    view_testing::saveShot(QStringLiteral("profile"));
}

TEST_F(ProfileTest, TheSignatureIsCutAtTwentyUnitsWithoutSplittingACharacter)
{
    // 25 characters, of which 20 stay; the nickname field below takes the same length uncut.
    paste(screen->speakField, QStringLiteral("一二三四五六七八九十一二三四五六七八九十二一二三四"));
    EXPECT_EQ(screen->speakField->text(), QStringLiteral("一二三四五六七八九十一二三四五六七八九十"));
    // An emoji whose second half would be unit 21.
    paste(screen->speakField, QStringLiteral("一二三四五六七八九十一二三四五六七八九😀"));
    // Nineteen one-unit characters stand before the emoji, so keeping 20 units would leave half a
    // surrogate pair; the cut falls back to 19.
    EXPECT_EQ(screen->speakField->text(), QStringLiteral("一二三四五六七八九十一二三四五六七八九"));
    paste(screen->nameFeild, QStringLiteral("一二三四五六七八九十一二三四五六七八九十二一二三四"));
    EXPECT_EQ(screen->nameFeild->text().size(), 25);
}

TEST_F(ProfileTest, EmptyFieldsAreRefusedBeforeAnythingIsSent)
{
    const QList<std::tuple<QString, QString, QString>> cases{
        {{}, {}, QStringLiteral("没有修改内容")},
        {{}, QStringLiteral("签名"), QStringLiteral("请填入修改昵称")},
    };
    for (const auto &[nickName, signature, refusal] : cases) {
        SCOPED_TRACE(refusal.toStdString());
        // Both rows share one screen, so the second tap works only if OK has freed the button
        // after the first refusal.
        screen->nameFeild->setText(nickName);
        screen->speakField->setText(signature);
        ASSERT_TRUE(view_testing::tap(screen->alterBtn));
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alertText(), refusal);
        EXPECT_FALSE(screen->alterBtn->isUserInteractionEnabled());
        pressOk();
        EXPECT_TRUE(screen->alterBtn->isUserInteractionEnabled());
    }
    EXPECT_TRUE(server.requests(account_replies::changeUserInfoPath).isEmpty());
}

TEST_F(ProfileTest, NicknameAndSignatureArriveAsTypedAndAreKeptAsSent)
{
    // The separators &, = and +, a percent sign and a space break an unescaped form body. At 8
    // UTF-16 units the text stays below the cut at 20.
    const QString signature = QStringLiteral("&=+% 签😀");
    type(screen->nameFeild, awkward);
    type(screen->speakField, signature);
    ASSERT_TRUE(view_testing::tap(screen->alterBtn));
    EXPECT_EQ(look(screen->alterBtn), QStringLiteral("img_xgzl_queding_hui"));
    const RecordedRequest request = lastRequest(account_replies::changeUserInfoPath);
    EXPECT_EQ(formValue(request, QStringLiteral("nick_name")), awkward);
    EXPECT_EQ(formValue(request, QStringLiteral("signature")), signature);
    EXPECT_EQ(formValue(request, QStringLiteral("guid")), QStringLiteral("g/1+2"));
    EXPECT_EQ(QUrlQuery(QString::fromLatin1(request.body)).queryItems().size(), 3);
    EXPECT_EQ(request.headers.value("session-token"), QByteArray("10001|s1"));
    EXPECT_EQ(request.headers.value("authorization"), QByteArray("Bearer a1"));
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alertText(), QStringLiteral("修改成功"));
    EXPECT_EQ(UserManager::sharedUser()->nick_name(), awkward);
    EXPECT_EQ(UserManager::sharedUser()->signature(), signature);
    pressOk();
    EXPECT_FALSE(stillOpen(screen));
    // After the reset the nickname has to come back from storage, so success must save the record
    // and not just change it in memory.
    UserManager::resetForTesting();
    EXPECT_EQ(UserManager::sharedUser()->nick_name(), awkward);
}

TEST_F(ProfileTest, EveryReplyEndsWithTheButtonUsableOrTheScreenClosed)
{
    struct Case {
        const char *name;
        FakeReply reply;
        QString alert;  // empty: none
        bool dropped;
        bool signsOutOnOk = false;
    };
    // None of these replies is a success, so the nickname stays as SetUp left it. A body that is
    // not JSON, or is a list, ends silently here, while a lost request shows the uncertain-outcome
    // text.
    const QList<Case> cases{
        {"refused", FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "昵称已存在"}}), QStringLiteral("昵称已存在"), false},
        {"not JSON", FakeReply::raw("Service Unavailable", "text/plain"), {}, false},
        {"a JSON list", FakeReply::json(QJsonArray{1, 2}), {}, false},
        {"dropped", FakeReply::json(QJsonObject{{"flag", -2}, {"msg", "请重新登录"}}), {}, true},
        {"banned", FakeReply::json(QJsonObject{{"flag", -3}, {"msg", "账号已封"}}), QStringLiteral("您的账号已被封禁"),
         false, true},
        {"signed in elsewhere", FakeReply::json(QJsonObject{{"flag", -4}, {"msg", "账号在别处登录"}}),
         QStringLiteral("账号在别处登录"), false, true},
        {"lost", FakeReply::drop(), UncertainOutcome::text(UncertainOutcome::profile), false},
    };
    for (const Case &reply : cases) {
        SCOPED_TRACE(reply.name);
        server.on("POST", account_replies::changeUserInfoPath, reply.reply);
        ASSERT_TRUE(view_testing::tap(screen->alterBtn));
        // Silent replies have no alert to wait for; the button coming back is the sign that the
        // reply was handled.
        if (reply.alert.isEmpty()) {
            ASSERT_TRUE(testing_support::waitUntil([&] { return screen->alterBtn->isUserInteractionEnabled(); }));
            ASSERT_TRUE(testing_support::waitUntilAnswered());
        } else {
            ASSERT_TRUE(waitForAlert());
            pressOk();
        }
        EXPECT_EQ(alertText(), QString());
        EXPECT_TRUE(screen->alterBtn->isUserInteractionEnabled());
        EXPECT_EQ(look(screen->alterBtn), QStringLiteral("img_xgzl_queding"));
        EXPECT_EQ(CustomAlertView::sharedAlert()->dro() != nullptr, reply.dropped);
        EXPECT_EQ(UserManager::sharedUser()->nick_name(), QStringLiteral("老王"));
        EXPECT_EQ(UserManager::sharedUser()->guid().isEmpty(), reply.signsOutOnOk) << "signed out on OK";
        if (CustomAlertView::sharedAlert()->dro())
            CustomAlertView::sharedAlert()->iknow();
        // The notice has to be gone before the next row, which expects dro() to be null unless its
        // own reply raises it.
        testing_support::waitUntil([] { return !CustomAlertView::sharedAlert()->dro(); });
        UserManager::sharedUser()->setGuid(QStringLiteral("g/1+2"));
    }
}
