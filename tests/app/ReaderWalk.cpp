/*
 * Prepares the app for tests that walk it by accessible names and roles, and gives them the steps
 * for pressing their way through. One chat server lasts for the whole suite, while each test gets
 * a signed-out app, a clock moved to noon and a newly opened home screen. The press helpers wait
 * for what is showing and describe the screen when a wait fails.
 */
#include "tests/app/ReaderWalk.h"

#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/XMPPManager.h"
#include "platform/core/Clock.h"
#include "platform/outside/CustomerServiceClient.h"
#include "tests/app/AppTestServer.h"
#include "tests/app/LocalRun.h"
#include "tests/app/ScreenReading.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"
#include "tests/support/TestSupport.h"

#include <QAccessibleInterface>
#include <QDateTime>
#include <QTimeZone>

using namespace screen_reading;
using testing_support::waitUntil;

namespace {

// Shifts the clock by a fixed offset, so it starts at 12:00:02 on Beijing's current day and keeps
// running. At 09:30:02 there the offset is 9,000,000 ms; in the afternoon it is negative.
void atTheStartOfANoonIssue()
{
    const QTimeZone beijing(8 * 3600);
    const qint64 real = QDateTime::currentMSecsSinceEpoch();
    const QDateTime noon(QDateTime::fromMSecsSinceEpoch(real, beijing).date(), QTime(12, 0, 2), beijing);
    const qint64 offset = noon.toMSecsSinceEpoch() - real;
    Clock::setSource([offset] { return QDateTime::currentMSecsSinceEpoch() + offset; });
}

// What a member presses to go on past what stands in front: a notice's
// 我知道了, else what stands in the window's middle (a guide).
QAccessibleInterface *goOnPast()
{
    QAccessibleInterface *close = named(QStringLiteral("我知道了"), QAccessible::Button);
    return close ? close : pressableInTheMiddle();
}

}  // namespace

void ReaderWalk::SetUpTestSuite() { chat = new ProsodyFixture(ProsodyFixture::LocalRun{}); }

void ReaderWalk::TearDownTestSuite()
{
    delete chat;
    chat = nullptr;
}

void ReaderWalk::SetUp()
{
    app_testing::launchApp();
    AppState::shared()->networkStatus = QStringLiteral("WiFi");
    Common::loginQuit();
    atTheStartOfANoonIssue();
    // Comes last because it opens the home screen, which has to find the network status, the
    // signed-out state and the moved clock in place.
    local_run::start(*chat, local);
}

void ReaderWalk::TearDown()
{
    CustomerServiceClient::shared().logout(true);
    local_run::forgetSettings();
    XMPPManager::sharedManager()->disconnect();
    Common::loginQuit();
    app_testing::server().clear();
    Clock::setSource({});
    app_testing::rebuildRoot();
}

// A failed ASSERT leaves only this helper, not the test that called it.
void ReaderWalk::pressWhenShown(const QString &name)
{
    ASSERT_TRUE(waitUntil([&name] { return named(name, QAccessible::Button) != nullptr; }, 20000))
        << describeShowing().toStdString();
    ASSERT_TRUE(press(named(name, QAccessible::Button)));
}

void ReaderWalk::pressGuidesUntilShown(const QString &name, QAccessible::Role role, const std::function<void()> &atEach)
{
    // At most three things are pressed away; if the control shows only after the third, the check
    // below the loop accepts it.
    for (int guides = 0; guides < 3; ++guides) {
        ASSERT_TRUE(waitUntil([&] { return named(name, role) || goOnPast(); }, 20000))
            << describeShowing().toStdString();
        // A notice that a reply brings may come over the control after it shows.
        ASSERT_TRUE(testing_support::waitUntilAnswered());
        if (named(name, role))
            return;
        // Runs while the notice or guide is still in front, before the press removes it.
        if (atEach)
            atEach();
        // Looked up again, since what stands in front may have changed during the wait.
        ASSERT_TRUE(press(goOnPast()));
        ASSERT_TRUE(testing_support::waitUntilAnswered());
    }
    ASSERT_NE(named(name, role), nullptr) << describeShowing().toStdString();
}
