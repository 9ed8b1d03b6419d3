/*
 * Checks which addresses may be opened, the order in which a move to the background and back is
 * reported, and the badge number in window titles. The address rule and the badge are read and set
 * through static calls and outlive a single window, so the tests that change them put them back at
 * the end. The lifecycle test has a delegate and observers write into one log, which turns the
 * order of calls into a plain list comparison.
 */
#include "platform/core/NotificationCenter.h"
#include "platform/views/Application.h"
#include "platform/views/ApplicationLifecycle.h"
#include "platform/views/Window.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QWidget>

namespace {

// Writes the delegate's calls and the posted notifications into one log.
class RecordingDelegate : public ApplicationDelegate {
public:
    // The log is borrowed, so it has to outlive the delegate.
    explicit RecordingDelegate(QStringList *log) : m_log(log) {}
    void applicationDidEnterBackground() override { *m_log << QStringLiteral("delegate: background"); }
    void applicationWillEnterForeground() override { *m_log << QStringLiteral("delegate: foreground"); }

private:
    QStringList *m_log;
};

}  // namespace

TEST(Application, OnlyWebAndMailAddressesCanBeOpened)
{
    for (const char *address : {"http://example.invalid/a", "https://d.invalid/x.plist", "mailto:a@b.invalid",
                                "HTTPS://CAPS.invalid"})
        EXPECT_TRUE(Application::canOpenURL(QUrl(QString::fromLatin1(address)))) << address;
    for (const char *address : {"alipays://platformapi/startapp", "weixin://wap/pay?x=1", "", "no scheme",
                                "file:///tmp/a.html", "qrc:/sounds/newMessage.wav"})
        EXPECT_FALSE(Application::canOpenURL(QUrl(QString::fromLatin1(address)))) << address;
}

TEST(Application, TheDelegateHearsOfTheBackgroundBeforeTheObserversAndOnlyOnce)
{
    QStringList log;
    QObject observer;
    for (const QString &name :
         {ApplicationLifecycle::didEnterBackgroundNotification, ApplicationLifecycle::willEnterForegroundNotification,
          ApplicationLifecycle::didBecomeActiveNotification})
        NotificationCenter::defaultCenter().addObserver(&observer, name, [&log, name](const QVariant &) { log << name; });
    RecordingDelegate delegate(&log);
    QWidget window;
    auto *lifecycle = new ApplicationLifecycle(&window, &delegate);
    EXPECT_NE(ApplicationLifecycle::applicationState(), ApplicationState::Background);

    window.setWindowState(Qt::WindowMinimized);
    // The window was minimized just before this call, and the log must still hold each background
    // line once, however many times the change is reported.
    lifecycle->enterBackground();
    EXPECT_EQ(ApplicationLifecycle::applicationState(), ApplicationState::Background);
    window.setWindowState(Qt::WindowNoState);
    lifecycle->enterForeground();
    EXPECT_NE(ApplicationLifecycle::applicationState(), ApplicationState::Background);

    // Comparing the whole list checks order and count together: an extra call or a swapped pair
    // fails.
    EXPECT_EQ(log, (QStringList{"delegate: background", "UIApplicationDidEnterBackgroundNotification",
                                "delegate: foreground", "UIApplicationWillEnterForegroundNotification",
                                "UIApplicationDidBecomeActiveNotification"}));
    NotificationCenter::defaultCenter().removeObserver(&observer);
}

TEST(Application, TestsCanSayWhichAppsAreInstalled)
{
    const QUrl payment(QStringLiteral("alipays://platformapi/startapp?appId=1"));
    // While set, this function alone decides, which is why the http address is refused below.
    Application::setCanOpenURL([](const QUrl &url) { return url.scheme() == QLatin1String("alipays"); });
    EXPECT_TRUE(Application::canOpenURL(payment));
    EXPECT_FALSE(Application::canOpenURL(QUrl(QStringLiteral("http://example.invalid/"))));
    // An empty function brings back the built-in rule, for the checks below and for later tests.
    Application::setCanOpenURL({});
    EXPECT_FALSE(Application::canOpenURL(payment));
    EXPECT_TRUE(Application::canOpenURL(QUrl(QStringLiteral("http://example.invalid/"))));
}

TEST(Application, TheBadgeFollowsSetRaiseAndResetInTheWindowTitle)
{
    Window window;
    EXPECT_EQ(Application::applicationIconBadgeNumber(), 0);
    EXPECT_EQ(window.windowTitle(), "Tavoran");
    Application::setApplicationIconBadgeNumber(2);
    Application::setApplicationIconBadgeNumber(Application::applicationIconBadgeNumber() + 1);
    EXPECT_EQ(Application::applicationIconBadgeNumber(), 3);
    EXPECT_EQ(window.windowTitle(), "Tavoran (3)");
    Window later;
    EXPECT_EQ(later.windowTitle(), "Tavoran (3)") << "a window made afterwards shows it too";
    // Zero drops the brackets from both titles, and leaves no badge behind for other tests.
    Application::setApplicationIconBadgeNumber(0);
    EXPECT_EQ(window.windowTitle(), "Tavoran");
    EXPECT_EQ(later.windowTitle(), "Tavoran");
}
