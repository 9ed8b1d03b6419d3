#include "platform/outside/LocalNotifications.h"
#include "tests/platform/outside/FakeNotificationService.h"
#include "tests/platform/outside/PrivateBus.h"
#include "tests/support/HungBus.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

using testing_support::waitUntil;

namespace {

class Notifications : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isRunning()) << "dbus-daemon did not start";
        LocalNotifications::setBus(bus.connect(QStringLiteral("app")));
    }
    void TearDown() override { LocalNotifications::useSessionBus(); }

    // Puts the fake service on the bus.
    void offerService()
    {
        QDBusConnection connection = bus.connect(QStringLiteral("service"));
        ASSERT_TRUE(connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                              QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }

    // Presents and waits for the completion; its error, and whether the main
    // loop ran a call posted after presentNow returned before the completion came.
    std::pair<QString, bool> presented(const QString &body)
    {
        QObject screen;
        std::optional<QString> error;
        bool loopRanFirst = false;
        LocalNotifications::presentNow({body, QStringLiteral("打开"), true}, &screen,
                                       [&](const QString &e) { error = e; });
        EXPECT_FALSE(error) << "not before presentNow has returned";
        QMetaObject::invokeMethod(&screen, [&] { loopRanFirst = !error; }, Qt::QueuedConnection);
        // The bus gives up after 25 s on its own: an answer before the deadline is the app's.
        EXPECT_TRUE(waitUntil([&] { return error.has_value(); }));
        return {error.value_or(QStringLiteral("no answer")), loopRanFirst};
    }

    PrivateBus bus;
    FakeNotificationService service;
};

}  // namespace

TEST_F(Notifications, TheServiceGetsTheBodyTheActionAndTheDefaultSound)
{
    offerService();
    for (const QString &body : {QStringLiteral("客服:你好"), QString()}) {
        EXPECT_EQ(presented(body).first, QString());
        ASSERT_FALSE(service.shown.isEmpty());
        const FakeNotificationService::Shown shown = service.shown.last();
        EXPECT_EQ(shown.body, body) << "an empty body is sent as it is";
        EXPECT_EQ(shown.appName, "Tavoran");
        EXPECT_EQ(shown.actions, (QStringList{"default", "打开"}));
        EXPECT_EQ(shown.hints.value("sound-name").toString(), "message-new-instant");
    }
    EXPECT_EQ(service.shown.size(), 2);
}

TEST_F(Notifications, WithoutAServiceOrWithOneThatNeverAnswersItFailsBeforeTheBusGivesUpAndTheLoopRunsOn)
{
    EXPECT_FALSE(presented(QStringLiteral("nobody hears")).first.isEmpty());

    offerService();
    service.silent = true;
    const auto [unanswered, loopRanFirst] = presented(QStringLiteral("no reply"));
    EXPECT_FALSE(unanswered.isEmpty());
    EXPECT_TRUE(loopRanFirst) << "the main thread was blocked while waiting";
    EXPECT_EQ(service.shown.size(), 1);
}

TEST_F(Notifications, ASessionBusThatAcceptsAndNeverAnswersFailsBeforeTheBusGivesUpAndTheLoopRunsOn)
{
    HungBus hung;
    ASSERT_TRUE(hung.listening());
    LocalNotifications::useSessionBus();

    // Blocked on the bus, presentNow would never return.
    QObject screen;
    std::optional<QString> error;
    LocalNotifications::presentNow({QStringLiteral("x"), QString(), true}, &screen,
                                   [&](const QString &e) { error = e; });
    EXPECT_FALSE(error) << "not before presentNow has returned";
    EXPECT_TRUE(waitUntil([&] { return error.has_value(); }));
    EXPECT_FALSE(error.value_or(QString()).isEmpty());
}

// Quitting with a hung bus ends the process: nothing waits on the bus. In a
// process of its own, which an exit that waits would never end.
TEST(NotificationsOnAHungBus, QuittingNeverWaitsOnTheBus)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            HungBus hung;
            LocalNotifications::useSessionBus();
            QObject screen;
            std::optional<QString> error;
            LocalNotifications::presentNow({QStringLiteral("x"), QString(), true}, &screen,
                                           [&](const QString &e) { error = e; });
            waitUntil([&] { return error.has_value(); });
            // An exit still under way then has waited on the bus: it fails here.
            std::thread([] {
                std::this_thread::sleep_for(std::chrono::seconds(20));
                std::_Exit(3);
            }).detach();
            QCoreApplication::quit();
            std::exit(hung.listening() && !error.value_or(QString()).isEmpty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Notifications, WithoutABusItFailsAndAGoneContextHearsNothing)
{
    LocalNotifications::setBus(QDBusConnection(QStringLiteral("no such connection")));
    EXPECT_FALSE(presented(QStringLiteral("x")).first.isEmpty());

    offerService();
    LocalNotifications::setBus(bus.connect(QStringLiteral("app")));
    bool heard = false;
    {
        QObject leaving;
        LocalNotifications::presentNow({QStringLiteral("x"), QString(), true}, &leaving,
                                       [&](const QString &) { heard = true; });
    }
    QObject screen;
    ASSERT_TRUE(waitUntil([&] { return service.shown.size() == 1; }));
    // The service answers on the one connection in order: this answer comes after the first.
    bool laterHeard = false;
    LocalNotifications::presentNow({QStringLiteral("y"), QString(), true}, &screen, [&](const QString &) { laterHeard = true; });
    ASSERT_TRUE(waitUntil([&] { return laterHeard; }));
    EXPECT_FALSE(heard);
}
