/*
 * Exercises the settings screen, its cache clearing and the sign-out, using a fake operator server
 * and, for the sign-out, a chat server. The screen asks the operator for two facts, the withdrawal
 * password and the phone, and these decide where the bank-card and withdrawal-password rows lead;
 * showSettings therefore waits for the answers before a row is tapped. The cache tests put real
 * files and links under AppCachesFolder::path(). SignOutTest builds on the same fixture, signs a
 * member in to the chat, and checks both the logout request and the state left in the app.
 */
#include "Common/XMPPManager.h"
#include "account/ShowPhone.h"
#include "account/alterPassVC.h"
#include "account/safePassVC.h"
#include "account/setPhoneVC.h"
#include "account/setUpVC.h"
#include "platform/core/AppCachesFolder.h"
#include "platform/views/Button.h"
#include "tests/Common/ChatLogIn.h"
#include "tests/account/MemberTesting.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"
#include "wallet/bankVC.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using testing_support::waitUntil;

namespace {

class SettingsTest : public MemberTest {
protected:
    void SetUp() override
    {
        MemberTest::SetUp();
        // These hooks open the binding and password screens. Pushing without animation lets the
        // tests recognise a screen by its class at the top of the stack.
        AppHooks::installed().openPhoneBinding = [this] { navigation->pushViewController(new setPhoneVC, false); };
        AppHooks::installed().openWithdrawalPassword = [this] { navigation->pushViewController(new safePassVC, false); };
    }

    // factReplies is the total of requests to both paths, counted from the server's record, so
    // requests left from an earlier screen would end the wait too soon. Zero skips waiting for
    // answers and is meant for replies that never come.
    setUpVC *showSettings(int factReplies = 2)
    {
        settings = new setUpVC;
        navigation->pushViewController(settings, false);
        waitUntil([&] {
            return server.requests(member_replies::payPasswordPath).size() +
                       server.requests(member_replies::telephonePath).size() >=
                   factReplies;
        });
        if (factReplies > 0)
            EXPECT_TRUE(testing_support::waitUntilAnswered());
        return settings;
    }
    static bool tapRow(const QString &title)
    {
        return view_testing::tap(view_testing::findButton(title));
    }
    // Creates missing parent folders and writes exactly `size` bytes. It returns void because
    // ASSERT_TRUE cannot be used in a function that returns a value.
    static void writeFile(const QString &path, qsizetype size)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    }

    setUpVC *settings = nullptr;
};

TEST_F(SettingsTest, BankCardAndWithdrawalPasswordPassTheGatesFirstSteps)
{
    // In Facts the first value is the phone, where 1 means none is bound, and the second is the
    // withdrawal password, where 1 means set. With {1, 0, 1} both are missing and the phone
    // message is expected, so the phone is checked first. With {0, 0, 1} only the bank card is
    // refused. Facts not yet known refuse nothing.
    const struct {
        const char *name;
        std::optional<member_replies::Facts> facts;  // none: the replies never come
        const char *bankRefusal;                     // nullptr: the bank-card screen in mode 2
        const char *passwordRefusal;                 // nullptr: the withdrawal-password screen
    } cases[] = {
        {"before any reply", std::nullopt, nullptr, nullptr},
        {"all set", member_replies::Facts{0, 1, 0}, nullptr, nullptr},
        {"no phone", member_replies::Facts{1, 0, 1}, "为了您的资金安全，请绑定手机号", "为了您的资金安全，请绑定手机号"},
        {"phone state as text", member_replies::Facts{"0", "1", 1}, nullptr, nullptr},
        {"no withdrawal password", member_replies::Facts{0, 0, 1}, "请先设置提现密码", nullptr},
        {"password reply without a flag", member_replies::Facts{0, QJsonValue::Undefined, 1}, "请先设置提现密码", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the screens, the pop-ups and the recorded requests of
        // the case before have to go first.
        backToRoot();
        closePopUps();
        server.clear();
        server.setDefaultReply(FakeReply::json(QJsonObject{{"flag", 1}, {"result", QJsonArray()}}));
        if (c.facts) {
            member_replies::scriptMember(server, 10, *c.facts);
            // Has to follow scriptMember, whose reply for this path it replaces with one that has
            // no flag key.
            if (c.facts->passwordFlag.isUndefined())
                server.on("GET", member_replies::payPasswordPath, FakeReply::json(QJsonObject{{"msg", ""}}));
            showSettings();
        } else {
            server.on("GET", member_replies::payPasswordPath, FakeReply::hang());
            server.on("GET", member_replies::telephonePath, FakeReply::hang());
            showSettings(0);
        }

        ASSERT_TRUE(tapRow(QStringLiteral("银行卡")));
        // The result is not asserted here; the checks below fail with more detail if the wait ran
        // out.
        waitUntil([&] { return c.bankRefusal ? view_testing::findLabel(QString::fromUtf8(c.bankRefusal)) != nullptr
                                             : qobject_cast<bankVC *>(top()) != nullptr; });
        if (c.bankRefusal) {
            EXPECT_EQ(top(), settings);
            EXPECT_TRUE(view_testing::findLabel(QString::fromUtf8(c.bankRefusal)));
            tapAlertOk();
            // OK on the alert leads to the screen that supplies what is missing. Only the phone
            // message contains this word, so it tells the two refusals apart.
            if (QString::fromUtf8(c.bankRefusal).contains(QStringLiteral("手机")))
                EXPECT_TRUE(qobject_cast<setPhoneVC *>(top()));
            else
                EXPECT_TRUE(qobject_cast<safePassVC *>(top()));
        } else {
            auto *bank = qobject_cast<bankVC *>(top());
            ASSERT_TRUE(bank);
            EXPECT_EQ(bank->type(), 2);
        }

        // Goes back to the same settings screen, whichever screen the first row opened. Appearing
        // again makes it ask for the facts again, and the server still gives this case's replies.
        navigation->popToViewController(settings, false);
        closePopUps();
        ASSERT_TRUE(tapRow(QStringLiteral("提现密码")));
        waitUntil([&] { return c.passwordRefusal ? view_testing::findLabel(QString::fromUtf8(c.passwordRefusal)) != nullptr
                                                 : qobject_cast<safePassVC *>(top()) != nullptr; });
        if (c.passwordRefusal) {
            EXPECT_TRUE(view_testing::findLabel(QString::fromUtf8(c.passwordRefusal)));
            tapAlertOk();
            // The phone is the only fact that refuses this row in the table, so there is one
            // possible screen.
            EXPECT_TRUE(qobject_cast<setPhoneVC *>(top()));
        } else {
            EXPECT_TRUE(qobject_cast<safePassVC *>(top()));
        }
    }
}

TEST_F(SettingsTest, BothFactsAreAskedAtEveryAppearance)
{
    showSettings();
    ASSERT_TRUE(tapRow(QStringLiteral("提现密码")));
    ASSERT_TRUE(waitUntil([this] { return qobject_cast<safePassVC *>(top()); }));
    navigation->popViewController(false);
    // showSettings has already seen the first pair of requests, so two for each path means one
    // more pair after the return. Waiting on the phone request alone expects the password request
    // to be recorded by then.
    ASSERT_TRUE(waitUntil([this] { return server.requests(member_replies::telephonePath).size() == 2; }));
    EXPECT_EQ(server.requests(member_replies::payPasswordPath).size(), 2);
    // Index 1 is the second request, the one made when the screen came back.
    EXPECT_EQ(server.requests(member_replies::telephonePath).value(1).query.queryItemValue("memberid"), "10001");
    view_testing::saveShot(QStringLiteral("settings"));
}

TEST_F(SettingsTest, ThePhoneRowBindsOrShowsTheNumberAndTheLoginPasswordOpensItsForm)
{
    // The row goes by the number UserManager holds: "13" leads to the binding screen, the full
    // 11-digit number to the screen that shows it.
    UserManager::sharedUser()->setPhone(QStringLiteral("13"));
    showSettings();
    ASSERT_TRUE(tapRow(QStringLiteral("手机绑定")));
    EXPECT_TRUE(waitUntil([this] { return qobject_cast<setPhoneVC *>(top()); }));

    navigation->popToViewController(settings, false);
    UserManager::sharedUser()->setPhone(QStringLiteral("13800138000"));
    // Retries until a tap lands and stops at the first that does, so the row is tapped once.
    ASSERT_TRUE(waitUntil([] { return tapRow(QStringLiteral("手机绑定")); }));
    ASSERT_TRUE(waitUntil([this] { return qobject_cast<ShowPhone *>(top()); }));
    EXPECT_EQ(qobject_cast<ShowPhone *>(top())->phoneStr(), "13800138000");

    navigation->popToViewController(settings, false);
    ASSERT_TRUE(waitUntil([] { return tapRow(QStringLiteral("登录密码")); }));
    EXPECT_TRUE(waitUntil([this] { return qobject_cast<alterPassVC *>(top()); }));
}

TEST_F(SettingsTest, ClearCacheRemovesOnlyTheCachesEntriesAndCountsFoldersByTheirFiles)
{
    const QString caches = AppCachesFolder::path();
    QTemporaryDir outside;
    // Big enough that counting it through either link would change the figure.
    const QString kept = outside.filePath("kept.bin");
    writeFile(kept, 1048576);
    // Two files of 524288 bytes at different depths make 1048576 bytes, shown as 1.0M. Following
    // one of the links would add the kept file's 1048576 and show 2.0M.
    writeFile(caches + "/images/a/one.bin", 524288);
    writeFile(caches + "/images/b/c/two.bin", 524288);
    // QFile::link takes the target first and the new link's name second. One link points to a file
    // from the top of the folder, the other to a folder from deeper down, so both kinds are met.
    ASSERT_TRUE(QFile::link(kept, caches + "/link-out"));
    ASSERT_TRUE(QFile::link(outside.path(), caches + "/images/folder-link"));

    showSettings();
    Button *clear = view_testing::findButton(QStringLiteral("清除缓存"));
    ASSERT_TRUE(view_testing::tap(clear));
    // The button stays disabled from the tap until OK is pressed on the result, so two clearings
    // cannot overlap.
    EXPECT_FALSE(clear->isUserInteractionEnabled());
    ASSERT_TRUE(waitUntil([] { return view_testing::findLabel(QStringLiteral("已清除缓存 1.0M")); }));
    // Hidden and System are asked for as well, since leftover dot files and broken links would
    // otherwise not be listed.
    EXPECT_TRUE(QDir(caches).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_EQ(QFileInfo(kept).size(), 1048576);
    EXPECT_FALSE(clear->isUserInteractionEnabled());
    tapAlertOk();
    EXPECT_TRUE(clear->isUserInteractionEnabled());

    // An empty folder.
    ASSERT_TRUE(view_testing::tap(clear));
    EXPECT_TRUE(waitUntil([] { return view_testing::findLabel(QStringLiteral("已清除缓存 0.0M")); }));
}

TEST_F(SettingsTest, ClearCacheLeavesWhatACachesFolderThatIsALinkPointsTo)
{
    QTemporaryDir outer;
    const QString target = outer.filePath("elsewhere");
    // 4096 bytes are about 0.004M and would read 0.0M even if counted, so the surviving file is
    // the telling check, not the figure.
    writeFile(target + "/kept.bin", 4096);
    ASSERT_TRUE(QFile::link(target, outer.filePath("caches")));
    AppCachesFolder::setPath(outer.filePath("caches"));

    showSettings();
    ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("清除缓存"))));
    ASSERT_TRUE(waitUntil([] { return view_testing::findLabel(QStringLiteral("已清除缓存 0.0M")); }));
    // QFileInfo gives size 0 for a file that is gone, so this also proves that it still exists.
    EXPECT_EQ(QFileInfo(target + "/kept.bin").size(), 4096);
}

// The chat server for the sign-out.
class SignOutTest : public SettingsTest {
protected:
    // Started once for the whole suite and deleted at its end, so accounts and recorded traffic
    // build up from test to test.
    static void SetUpTestSuite() { chatServer = new ProsodyFixture(XMPPManager::chatDomain()); }
    static void TearDownTestSuite()
    {
        delete chatServer;
        chatServer = nullptr;
    }
    void SetUp() override
    {
        SettingsTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, and the server's log is
        // printed with it.
        ASSERT_TRUE(chatServer->isRunning()) << qPrintable(chatServer->log());
        // The port and the certificate file have to be in the environment before chatIn connects.
        qputenv("TAVORAN_CHAT_PORT", QByteArray::number(chatServer->port()));
        qputenv("TAVORAN_chatCaFile", chatServer->certificateFile().toUtf8());
        member_replies::serveUploadAndLogout(server);
    }
    void TearDown() override
    {
        // The chat is closed and its queued work run before the base fixture takes down what that
        // work may still use.
        XMPPManager::sharedManager()->disconnect();
        testing_support::waitForQueuedWork();
        SettingsTest::TearDown();
    }

    // Signs the member in to the chat and gives the chat user.
    QString chatIn()
    {
        // A new name for each call, leaver1, leaver2 and so on, keeps one test's traffic apart
        // from another's on the shared server.
        static int count = 0;
        const QString user = QStringLiteral("leaver%1").arg(++count);
        chatServer->addAccount(user, QStringLiteral("pw"));
        EXPECT_EQ(chat_testing::logIn(user, QStringLiteral("pw"), QStringLiteral("5")), QStringLiteral("连接成功"));
        return user;
    }
    // Counts the times the server saw this user go offline. The '@' in the prefix keeps leaver1
    // from also matching leaver10.
    int unavailableOf(const QString &user) const
    {
        int count = 0;
        for (const QJsonObject &p : chatServer->inbound(QStringLiteral("presence"), QStringLiteral("type"), QStringLiteral("unavailable")))
            count += p.value(QStringLiteral("session")).toString().startsWith(user + QLatin1Char('@'));
        return count;
    }
    // Waits for all three together: no member, the root screen on top and the chat closed. It
    // reports nothing itself if the time runs out.
    void waitUntilSignedOut() const
    {
        waitUntil([this] { return !Common::userIsLogin() && top() == root && !XMPPManager::sharedManager()->isConnectIM(); });
    }
    void expectSignedOutOnTheHomeTab()
    {
        EXPECT_FALSE(Common::userIsLogin());
        EXPECT_TRUE(UserManager::sharedUser()->memberid().isEmpty());
        EXPECT_TRUE(UserManager::sharedUser()->SessionToken().isEmpty());
        EXPECT_TRUE(root->numberLab->isHidden());
        EXPECT_EQ(root->selectedIndex(), 0);
        EXPECT_EQ(top(), root);
        EXPECT_FALSE(XMPPManager::sharedManager()->isConnectIM());
    }

    static ProsodyFixture *chatServer;
};
ProsodyFixture *SignOutTest::chatServer = nullptr;

TEST_F(SignOutTest, SignOutSendsTheMembersLogoutThenLeavesSignedOutOnTheHomeTabWithTheChatClosed)
{
    const QString user = chatIn();
    // Shown beforehand, so finding it hidden later proves that the sign-out hid it.
    root->numberLab->setHidden(false);
    showSettings();
    ASSERT_TRUE(tapRow(QStringLiteral("退出登录")));
    waitUntilSignedOut();
    expectSignedOutOnTheHomeTab();

    ASSERT_TRUE(server.waitForRequests(member_replies::logoutPath, 1));
    const RecordedRequest logout = server.requests(member_replies::logoutPath).value(0);
    // The member's id and tokens are already cleared from the app here, so the request must have
    // been given them before the clearing.
    EXPECT_EQ(logout.query.queryItemValue("memberid"), "10001");
    EXPECT_EQ(logout.headers.value("session-token"), "10001|sess");
    EXPECT_EQ(logout.headers.value("authorization"), "Bearer acc");
    EXPECT_TRUE(waitUntil([&] { return unavailableOf(user) == 1; }));
}

TEST_F(SignOutTest, TheSignOutGoesOutOverAFreshConnectionAndIsNotTakenBackByTheLeaving)
{
    const QString user = chatIn();
    showSettings();
    // The server closed the idle connections; it holds the sign-out's answer.
    server.on("GET", member_replies::logoutPath, FakeReply::hang());
    // Read before the idle connections are closed; a logout on a connection numbered above this
    // went out over a new one.
    const int before = server.connectionCount();
    server.closeIdleConnections();
    ASSERT_TRUE(tapRow(QStringLiteral("退出登录")));
    waitUntilSignedOut();

    ASSERT_TRUE(server.waitForRequests(member_replies::logoutPath, 1));
    const RecordedRequest logout = server.requests(member_replies::logoutPath).value(0);
    EXPECT_GT(logout.connection, before);
    EXPECT_EQ(logout.query.queryItemValue("memberid"), "10001");
    EXPECT_EQ(logout.headers.value("session-token"), "10001|sess");
    // By the time the chat has said the member left, a request taken back has closed its connection.
    ASSERT_TRUE(waitUntil([&] { return unavailableOf(user) == 1; }));
    // The answer is held back, so the connection stays open unless the app drops the request.
    // Leaving the account must not cancel it.
    EXPECT_TRUE(server.isOpen(logout.connection));
}

TEST_F(SignOutTest, WithoutTheOperatorTheMemberIsSignedOutAllTheSame)
{
    const QString user = chatIn();
    root->numberLab->setHidden(false);
    showSettings();
    // The server drops the request and the app also believes it is offline, so the sign-out cannot
    // depend on a reply. The chat server can still be reached and must see the member leave once.
    server.on("GET", member_replies::logoutPath, FakeReply::drop());
    AppState::shared()->networkStatus = QStringLiteral("NotReachable");
    ASSERT_TRUE(tapRow(QStringLiteral("退出登录")));
    waitUntilSignedOut();
    expectSignedOutOnTheHomeTab();
    EXPECT_TRUE(waitUntil([&] { return unavailableOf(user) == 1; }));
}

}  // namespace
