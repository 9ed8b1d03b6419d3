/*
 * Takes the nickname card from the typed text through the request to a fake operator, and on to
 * the stored name and the card's block. open() shows the card with a block that notes whether the
 * card had gone, submit() fills the field and taps confirm, and confirmUsable() tells whether
 * another press could get through. Replies arrive later, so the tests wait for a visible effect
 * before they check the rest. A success stores the name and closes the card, while the refusals
 * and lost answers tested here leave it open with the name unchanged.
 */
#include "Common/UserManager.h"
#include "platform/views/Label.h"
#include "platform/views/TextField.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/ui/AlertTesting.h"
#include "ui/UncertainOutcome.h"

#include <QJsonObject>
#include <QUrlQuery>

namespace {

const QString nicknamePath = QStringLiteral("/Api/User/ChangeUserInfo");

class NicknameCard : public AlertTest {
protected:
    void SetUp() override
    {
        AlertTest::SetUp();
        ASSERT_TRUE(server.listen());
        server.useAsServer();
        UserManager *user = UserManager::sharedUser();
        // These values come back in the request: the guid in the body, the member id and session
        // token joined as "21|st", the access token after "Bearer ".
        user->setGuid(QStringLiteral("g-1"));
        user->setMemberid(QStringLiteral("21"));
        user->setSessionToken(QStringLiteral("st"));
        user->setAccessToken(QStringLiteral("at"));
        // The user is shared by the process, so the name is emptied here; a test can then tell
        // from it alone whether a change was stored.
        user->setNick_name({});
    }
    void TearDown() override
    {
        if (alert()->nickView())
            alert()->quxiaoNick();
        if (alert()->dro())
            alert()->iknow();
        // The alert is shared as well, so both must have left before the next test opens its own
        // card. EXPECT rather than ASSERT lets the base TearDown run even if the wait fails.
        EXPECT_TRUE(testing_support::waitUntil([] { return !alert()->nickView() && !alert()->dro(); }));
        AlertTest::TearDown();
    }
    void open()
    {
        alert()->gegnxinNicknameWith(QStringLiteral("unused"), [this](const QString &text) {
            ran << text + (alert()->nickView() ? QStringLiteral(" card up") : QStringLiteral(" card gone"));
            // Copied inside the block, since the point is that the new name is already stored when
            // the block runs, not merely some time later.
            nickWhenRun = UserManager::sharedUser()->nick_name();
        });
        // A failed ASSERT in a helper returns from the helper alone; the test that called it goes
        // on.
        ASSERT_TRUE(alert()->nickView());
    }
    void submit(const QString &nickname)
    {
        alert()->nickView()->nickText->setText(nickname);
        ASSERT_TRUE(view_testing::tap(alert()->nickView()->querenBut));
    }
    bool confirmUsable() const
    {
        // False also when the card has gone, so a wait for this to be true demands that the card
        // is still there.
        return alert()->nickView() && alert()->nickView()->querenBut->isUserInteractionEnabled();
    }

    FakeOperator server;
    QString nickWhenRun;
};

}  // namespace

TEST_F(NicknameCard, SendsTheNicknameAsTypedAndRunsTheBlockOnceTheCardHasGone)
{
    server.on("POST", nicknamePath, FakeReply::json(QJsonObject{{"flag", 1}}));
    open();
    view_testing::saveShot(QStringLiteral("nickname_card"));
    // The spaces at both ends must survive, and the signs must be encoded in the form body. A bare
    // & would end the value after " 小" and start a third item, which the count of two below would
    // catch.
    const QString typed = QStringLiteral(" 小&明=+% ");
    submit(typed);
    ASSERT_TRUE(testing_support::waitUntil([this] { return !ran.isEmpty(); }));
    EXPECT_EQ(ran, QStringList{QStringLiteral("yes card gone")});
    EXPECT_EQ(nickWhenRun, typed);
    // value(0) gives an empty request when none was recorded, so the checks below fail instead of
    // reading past the end.
    const RecordedRequest request = server.requests(nicknamePath).value(0);
    EXPECT_EQ(request.headers.value("session-token"), "21|st");
    EXPECT_EQ(request.headers.value("authorization"), "Bearer at");
    const QUrlQuery body(QString::fromLatin1(request.body));
    EXPECT_EQ(body.queryItemValue(QStringLiteral("guid"), QUrl::FullyDecoded), QStringLiteral("g-1"));
    EXPECT_EQ(body.queryItemValue(QStringLiteral("nick_name"), QUrl::FullyDecoded), typed);
    EXPECT_EQ(body.queryItems().size(), 2);
    EXPECT_FALSE(alert()->tishiBottonView());
}

TEST_F(NicknameCard, RefusalsKeepTheCardOpenWithAWorkingButton)
{
    open();
    // An empty name is refused on the spot: the line is there without a wait and the button was
    // not left disabled.
    submit(QString());
    EXPECT_EQ(alert()->nickView()->tishiLab->text(), QStringLiteral("请输入昵称"));
    EXPECT_TRUE(confirmUsable());

    const struct {
        FakeReply reply;
        QString shown;
    } cases[] = {
        {FakeReply::raw("oops", "text/plain"), ""},
        {FakeReply::json(QJsonObject{{"flag", 0}, {"msg", "昵称已存在"}}), "昵称已存在"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        server.on("POST", nicknamePath, c.reply);
        // Taken before each press because the server keeps its records across the cases; each
        // press must add exactly one request.
        const qsizetype before = server.requests(nicknamePath).size();
        submit(QStringLiteral("小明"));
        // The button is off while the request is out, which keeps a second tap from sending the
        // name twice.
        EXPECT_FALSE(alert()->nickView()->querenBut->isUserInteractionEnabled());
        ASSERT_TRUE(testing_support::waitUntil([this] { return confirmUsable(); }));
        EXPECT_EQ(alert()->nickView()->tishiLab->text(), c.shown);
        // Visibility matters only when there is text; an empty line passes either way.
        EXPECT_TRUE(c.shown.isEmpty() || view_testing::isShown(alert()->nickView()->tishiLab));
        EXPECT_EQ(server.requests(nicknamePath).size(), before + 1);
    }
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_TRUE(UserManager::sharedUser()->nick_name().isEmpty());
}

// The change may have arrived: it went once, and a second press is the member's choice.
TEST_F(NicknameCard, ALostAnswerHoldsTheButtonUntilTheMemberHasClosedItsNotice)
{
    open();
    const QString uncertain = UncertainOutcome::text(UncertainOutcome::profile);
    const struct {
        const char *name;
        // In the first case nothing comes back. In the second the operator reports success, flag
        // 1, but the body ends early, so the card must not take it as one: no name is stored and
        // the block does not run.
        FakeReply reply;
    } cases[] = {
        {"no answer", FakeReply::drop()},
        {"the answer's body cut", FakeReply::json(QJsonObject{{"flag", 1}, {"msg", "修改成功"}}).cut()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.on("POST", nicknamePath, c.reply);
        const qsizetype before = server.requests(nicknamePath).size();
        submit(QStringLiteral("小明"));
        ASSERT_TRUE(testing_support::waitUntil([&] { return alert_testing::alertLabels().contains(uncertain); }));
        EXPECT_EQ(alert()->nickView()->tishiLab->text(), uncertain);
        EXPECT_TRUE(view_testing::isShown(alert()->nickView()->tishiLab));
        view_testing::saveShot(QStringLiteral("nickname_card_uncertain"));
        // The tap's result is ignored, since the button is expected to refuse it. What counts is
        // that it sends nothing, which the request count below shows.
        view_testing::tap(alert()->nickView()->querenBut);  // a press as soon as the line shows
        EXPECT_FALSE(confirmUsable());
        // Closing the notice is what frees the button, with no further wait.
        ASSERT_TRUE(alert_testing::pressOk());
        EXPECT_TRUE(confirmUsable());
        EXPECT_EQ(server.requests(nicknamePath).size(), before + 1);
    }
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_TRUE(UserManager::sharedUser()->nick_name().isEmpty());
}

TEST_F(NicknameCard, DroppedReplyShowsTheNoticeOverTheCard)
{
    // Flag -2 brings up a notice of its own over the card. Unlike after a lost answer, the confirm
    // button is usable again while that notice is still up.
    server.on("POST", nicknamePath, FakeReply::json(QJsonObject{{"flag", -2}}));
    open();
    submit(QStringLiteral("小明"));
    ASSERT_TRUE(testing_support::waitUntil([] { return alert()->dro() != nullptr; }));
    EXPECT_TRUE(alert()->nickView());
    EXPECT_TRUE(confirmUsable());
    alert()->iknow();
    ASSERT_TRUE(testing_support::waitUntil([] { return alert()->dro() == nullptr; }));
    // The dim view stays while the card still stands on it.
    EXPECT_TRUE(alert()->tishiBottonView());
    // Card and notice share one dim view, which may go only when the last of them has left.
    alert()->quxiaoNick();
    EXPECT_TRUE(testing_support::waitUntil([] { return alert()->tishiBottonView() == nullptr; }));
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(NicknameCard, IsNotShownOverAnotherCardAndKeepsNoBlock)
{
    alert()->urlDownViewclickOkBlock(recorder("update"));
    // Refused because the update card is up. If its block were kept, closing that card could run
    // it and add a second entry to ran.
    alert()->gegnxinNicknameWith({}, recorder("nickname"));
    EXPECT_FALSE(alert()->nickView());
    alert()->downgengxin();
    ASSERT_TRUE(testing_support::waitUntil([this] { return !ran.isEmpty(); }));
    EXPECT_EQ(ran, QStringList{QStringLiteral("update:更新")});
    EXPECT_FALSE(alert()->tishiBottonView());

    open();
    // This time the nickname card itself is in the way. Cancelling runs neither its block nor the
    // refused one, so ran still holds just the entry from the update card.
    alert()->gegnxinNicknameWith({}, recorder("second"));
    alert()->quxiaoNick();
    EXPECT_TRUE(testing_support::waitUntil([] { return alert()->nickView() == nullptr; }));
    EXPECT_EQ(ran, QStringList{QStringLiteral("update:更新")});
}

TEST_F(NicknameCard, UpdateVersionsCardRunsItsBlockAfterItHasGone)
{
    alert()->updateversionsclickOkBlock([this](const QString &text) {
        // The update card is looked up at the moment of the call, so the recorded text tells
        // whether it had already gone.
        ran << text + (alert()->update() ? QStringLiteral(" card up") : QStringLiteral(" card gone"));
    });
    ASSERT_TRUE(alert()->update());
    EXPECT_EQ(alert()->update()->frame().top(), 170);
    ASSERT_TRUE(view_testing::tap(alert()->update()->quedingBut));
    ASSERT_TRUE(testing_support::waitUntil([this] { return !ran.isEmpty(); }));
    EXPECT_EQ(ran, QStringList{QStringLiteral("更新 card gone")});
}
