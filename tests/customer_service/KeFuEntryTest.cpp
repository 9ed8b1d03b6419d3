// The entry flow as each host's policy runs it, over the server's switch
// and the member's sign-in, with the customer-service client unreachable
// as it is here: what opens and how, the HUD and control after, the text.
#include "Common/AFHttpRequestManager.h"
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/UserManager.h"
#include "customer_service/HDMessageViewController.h"
#include "customer_service/KeFuEntry.h"
#include "customer_service/KeFuViewController.h"
#include "platform/core/ManualClock.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ProgressHud.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/AlertTesting.h"
#include "ui/CustomAlertView.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QThread>

using testing_support::waitUntil;

namespace {

const QString registerPath = QStringLiteral("/api/user/HuanXinRegister");
const QString guestKey = QStringLiteral("randomHuanXinUser");

class KeFuEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        ASSERT_TRUE(server.listen());
        server.useAsServer();
        server.on("POST", registerPath, FakeReply::json(QJsonObject{{QStringLiteral("flag"), 0}}));
        navigation = view_testing::showNavigationRoot();
        screen = navigation->topViewController();
        control = new Button(QRectF(0, 0, 40, 40), screen->view());
        hud = KeFuEntry::initHub(screen->view());
        // A guest name left over from before would be used as it is, and the registration of a new
        // one would not be tried.
        UserDefaults::standard().removeObject(guestKey);
    }
    void TearDown() override
    {
        alert_testing::closeAlerts();
        Common::unShowLoginSuccView();
        AppState::shared()->resetForTesting();
        testing_support::clearStoredState();
        UserManager::resetForTesting();
        Animation::setInstant(false);
    }

    static void signIn()
    {
        UserManager *user = UserManager::sharedUser();
        user->setMemberid(QStringLiteral("10001"));
        user->setGuid(QStringLiteral("g1"));
        // The capital letter matters: the request body is expected to carry the name exactly as
        // stored.
        user->setUser_name(QStringLiteral("Alice"));
    }
    void open(const KeFuEntry::Policy &policy)
    {
        KeFuEntry::open(policy, {navigation, screen, control, hud, {}});
    }
    // Waits until the run has given the control back.
    bool settled() { return waitUntil([this] { return control->isUserInteractionEnabled() && !hud->isShowing(); }); }

    // Held, so that a toast stays until a case takes it away.
    ManualClock clock;
    FakeOperator server;
    NavigationController *navigation = nullptr;
    ViewController *screen = nullptr;
    Button *control = nullptr;
    ProgressHud *hud = nullptr;
};

// How a run can end. Each value has its own checks in the table test, and Member and Guest share a
// branch that differs only in the two flags.
enum class Opens {
    Member,        // the transport chat, pushed, nothing set
    Guest,         // pushed, for a guest who came by a button
    Presented,     // presented, for a guest from a registration panel
    GuestClient,   // a guest name registered at the client: refused, nothing shown
    MemberClient,  // the member's desk account asked for, then the log-in fails
    Nothing,
};

struct HostCase {
    const char *host;
    KeFuEntry::Policy policy;
    // The host's text for a failed log-in, in UTF-8. It has to appear for MemberClient and must
    // not for GuestClient.
    const char *failure;
    // By switch 0, 1 and 2, signed out then signed in.
    Opens opens[3][2];
};

}  // namespace

// Covers 6 hosts, 6 switch values and 2 sign-in states, 72 runs in one case. SetUp runs only once
// for all of them, so each turn clears its own state and has to leave the root screen on top for
// the next.
TEST_F(KeFuEntryTest, EachHostOverTheSwitchAndTheSignIn)
{
    using P = KeFuEntry::Policy;
    // The hosts fall into three groups. The floating button and the home screen go by the sign-in.
    // Registration treats everyone as a guest. Recharge, rebates and room treat everyone as a
    // member, and take the client path for switch 2 as well, where the others open nothing.
    const HostCase hosts[] = {
        {"floating button", P::floatingButton(), "连接失败",
         {{Opens::Guest, Opens::Member}, {Opens::GuestClient, Opens::MemberClient}, {Opens::Nothing, Opens::Nothing}}},
        {"home screen", P::homeScreen(), "连接失败",
         {{Opens::Guest, Opens::Member}, {Opens::GuestClient, Opens::MemberClient}, {Opens::Nothing, Opens::Nothing}}},
        {"registration", P::registration(), "客服连接失败",
         {{Opens::Presented, Opens::Presented}, {Opens::GuestClient, Opens::GuestClient}, {Opens::Nothing, Opens::Nothing}}},
        {"recharge", P::recharge(), "连接失败",
         {{Opens::Member, Opens::Member}, {Opens::MemberClient, Opens::MemberClient}, {Opens::MemberClient, Opens::MemberClient}}},
        {"rebates", P::rebates(), "连接失败",
         {{Opens::Member, Opens::Member}, {Opens::MemberClient, Opens::MemberClient}, {Opens::MemberClient, Opens::MemberClient}}},
        {"room", P::chatRoom(), "连接失败",
         {{Opens::Member, Opens::Member}, {Opens::MemberClient, Opens::MemberClient}, {Opens::MemberClient, Opens::MemberClient}}},
    };
    // The path is the row of the host's table that a value leads to. Text that does not begin with
    // a number counts as 0, and 1abc counts as 1, so only the leading digits matter.
    const struct {
        const char *value;
        int path;
    } switches[] = {{"", 0}, {"abc", 0}, {"0", 0}, {"1", 1}, {"1abc", 1}, {"2", 2}};

    for (const HostCase &host : hosts) {
        for (const auto &value : switches) {
            for (const bool signedIn : {false, true}) {
                SCOPED_TRACE(std::string(host.host) + ", switch \"" + value.value + "\"" +
                             (signedIn ? ", signed in" : ", signed out"));
                testing_support::clearStoredState();
                UserManager::resetForTesting();
                if (signedIn)
                    signIn();
                // The checks below count requests for this run alone, so the recorded ones go
                // first; the reply is then set up again.
                server.clear();
                server.on("POST", registerPath, FakeReply::json(QJsonObject{{QStringLiteral("flag"), 0}}));
                AppState::shared()->hxisenable = QString::fromLatin1(value.value);
                // The sign-in serves as the column, false being 0 and true 1. For recharge with
                // switch 2 and nobody signed in this reads opens[2][0], which is MemberClient.
                const Opens expected = host.opens[value.path][signedIn];

                open(host.policy);
                // Checked straight after the call, with no wait: the control has to be off before
                // open() returns, or a second tap could start another run.
                if (expected != Opens::Nothing) {
                    EXPECT_FALSE(control->isUserInteractionEnabled()) << "no second run while this one is on";
                    EXPECT_TRUE(hud->isShowing());
                }
                // The screens are looked at only after the run has ended; before that the top one
                // would still be the root.
                ASSERT_TRUE(settled());

                auto *chat = qobject_cast<KeFuViewController *>(navigation->topViewController());
                // Presented from the root of the window.
                auto *presented = qobject_cast<KeFuViewController *>(navigation->presentedViewController());
                switch (expected) {
                case Opens::Member:
                case Opens::Guest:
                    ASSERT_TRUE(chat);
                    // Both flags are set for a guest who came by a button, and neither for a
                    // member.
                    EXPECT_EQ(chat->isFromRegistView, expected == Opens::Guest);
                    EXPECT_EQ(chat->isFromHomePage, expected == Opens::Guest);
                    // A QObject belongs to the thread that created it, so a chat built in a
                    // callback on a worker thread would fail here.
                    EXPECT_EQ(chat->thread(), QThread::currentThread());
                    navigation->popToRootViewController(false);
                    break;
                case Opens::Presented:
                    ASSERT_TRUE(presented);
                    EXPECT_TRUE(presented->isFromRegistView);
                    // This flag is what sets a presented chat apart from the pushed guest chat,
                    // which has both.
                    EXPECT_FALSE(presented->isFromHomePage);
                    navigation->dismissViewController(false);
                    // The next run checks what is presented, so this chat has to be gone first.
                    ASSERT_TRUE(waitUntil([&] { return !navigation->presentedViewController(); }));
                    break;
                case Opens::GuestClient:
                    EXPECT_FALSE(UserDefaults::standard().contains(guestKey)) << "a refused name is not kept";
                    EXPECT_FALSE(view_testing::findLabel(QString::fromUtf8(host.failure)));
                    break;
                case Opens::MemberClient: {
                    // Asked exactly once, even with nobody signed in; the name after the equals
                    // sign is then empty, since the record was just reset.
                    ASSERT_EQ(server.requests(registerPath).size(), 1);
                    EXPECT_EQ(server.requests(registerPath).first().body, signedIn ? QByteArray("username=Alice")
                                                                                    : QByteArray("username="));
                    // Waited for, because the failure text may come up after the control has been
                    // given back.
                    EXPECT_TRUE(waitUntil([&] { return view_testing::findLabel(QString::fromUtf8(host.failure)); }));
                    EXPECT_NE(UserManager::sharedUser()->IsHxRegister(), QStringLiteral("1"))
                        << "the flag waits for a log-in that succeeded";
                    // The clock is held, so the toast would not leave by itself, and a following
                    // GuestClient run would find the text it must not find.
                    Common::unShowLoginSuccView();
                    break;
                }
                case Opens::Nothing:
                    EXPECT_TRUE(server.requests(registerPath).isEmpty());
                    break;
                }
                // Member and Guest have checked and popped their chat already; any other outcome
                // must have left the stack as it was.
                if (expected != Opens::Member && expected != Opens::Guest)
                    EXPECT_EQ(navigation->topViewController(), screen);
                if (expected != Opens::Presented)
                    EXPECT_FALSE(navigation->presentedViewController());
            }
        }
    }
}

// A member whose desk account exists posts nothing and goes to the log-in;
// a stored guest name registers nothing; a registration request that gets
// no reply ends the run silently.
TEST_F(KeFuEntryTest, AccountStepsSkipWhatIsDoneAndEndQuietlyWithoutAReply)
{
    // Stays at 1 for all three runs of this case, as nothing below resets AppState.
    AppState::shared()->hxisenable = QStringLiteral("1");
    signIn();
    UserManager::sharedUser()->setIsHxRegister(QStringLiteral("1"));
    open(KeFuEntry::Policy::homeScreen());
    ASSERT_TRUE(settled());
    // The failure text shows that the run got as far as the log-in, so the missing request means
    // that the step was skipped and not that the run stopped early.
    EXPECT_TRUE(waitUntil([] { return view_testing::findLabel(QStringLiteral("连接失败")); }));
    EXPECT_TRUE(server.requests(registerPath).isEmpty());
    // The last run expects this same text to be absent, so the toast has to go now.
    Common::unShowLoginSuccView();

    testing_support::clearStoredState();
    UserManager::resetForTesting();
    // Set after the clearing, which would otherwise remove it.
    UserDefaults::standard().setString(guestKey, QStringLiteral("0a1b2c3d"));
    open(KeFuEntry::Policy::registration());
    ASSERT_TRUE(waitUntil([] { return view_testing::findLabel(QStringLiteral("客服连接失败")); }));
    // A name that was already stored survives a failed log-in, whereas a new name that is refused
    // is never stored.
    EXPECT_EQ(UserDefaults::standard().stringForKey(guestKey), QStringLiteral("0a1b2c3d"));
    // Confirms the shared alert before the run is expected to be settled.
    CustomAlertView::sharedAlert()->DetermineTishi();
    ASSERT_TRUE(settled());

    // The reset above also dropped the registered mark, so this member has to be registered again.
    signIn();
    // Replaces the reply from SetUp: the connection now closes without an answer.
    server.on("POST", registerPath, FakeReply::drop());
    open(KeFuEntry::Policy::recharge());
    // Makes sure that the request did reach the server, so the silence checked below comes from
    // the broken connection.
    ASSERT_TRUE(server.waitForRequests(registerPath, 1));
    ASSERT_TRUE(settled());  // the flow has ended: a failure would be on screen by now
    EXPECT_EQ(server.requests(registerPath).size(), 1) << "a registration whose connection broke is not sent again";
    EXPECT_FALSE(view_testing::findLabel(QStringLiteral("连接失败")));
    // Neither the host's own text nor the general text for a failed post may show.
    EXPECT_FALSE(view_testing::findLabel(AFHttpRequestManager::postFailureText()));
    EXPECT_EQ(navigation->topViewController(), screen);
}
