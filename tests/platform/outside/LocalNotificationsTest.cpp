#include "platform/outside/LocalNotifications.h"
#include "tests/platform/outside/FakeNotificationService.h"
#include "tests/platform/outside/PrivateBus.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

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

    // Presents and waits for the completion; its error, and how long it took.
    std::pair<QString, qint64> presented(const QString &body)
    {
        QObject screen;
        std::optional<QString> error;
        QElapsedTimer timer;
        timer.start();
        LocalNotifications::presentNow({body, QStringLiteral("打开"), true}, &screen,
                                       [&](const QString &e) { error = e; });
        EXPECT_LT(timer.elapsed(), 100) << "it does not wait for the service";
        EXPECT_TRUE(waitUntil([&] { return error.has_value(); }, 3000));
        return {error.value_or(QStringLiteral("no answer")), timer.elapsed()};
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

TEST_F(Notifications, WithoutAServiceOrWithOneThatNeverAnswersItFailsWithinASecondAndTheLoopRunsOn)
{
    const auto [missing, missingMs] = presented(QStringLiteral("nobody hears"));
    EXPECT_FALSE(missing.isEmpty());
    EXPECT_LT(missingMs, 1000);

    offerService();
    service.silent = true;
    int ticks = 0;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&] { ++ticks; });
    ticking.start(50);
    const auto [unanswered, unansweredMs] = presented(QStringLiteral("no reply"));
    EXPECT_FALSE(unanswered.isEmpty());
    EXPECT_LT(unansweredMs, 1100);
    EXPECT_GT(ticks, 5) << "the main thread was not blocked while waiting";
    EXPECT_EQ(service.shown.size(), 1);
}

TEST_F(Notifications, ASessionBusThatAcceptsAndNeverAnswersFailsWithinASecondAndTheLoopRunsOn)
{
    // A socket that takes the connection and then says nothing, as a hung bus daemon does.
    const QTemporaryDir folder;
    QLocalServer hung;
    ASSERT_TRUE(hung.listen(folder.filePath("bus")));
    QList<QLocalSocket *> accepted;
    QObject::connect(&hung, &QLocalServer::newConnection, [&] { accepted << hung.nextPendingConnection(); });
    const QByteArray before = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(hung.fullServerName()));
    LocalNotifications::useSessionBus();

    // Blocked on the bus, presentNow would never return.
    QObject screen;
    std::optional<QString> error;
    LocalNotifications::presentNow({QStringLiteral("x"), QString(), true}, &screen,
                                   [&](const QString &e) { error = e; });
    EXPECT_FALSE(error) << "not before presentNow has returned";
    EXPECT_TRUE(waitUntil([&] { return error.has_value(); }, 3000));
    EXPECT_FALSE(error.value_or(QString()).isEmpty());
    qputenv("DBUS_SESSION_BUS_ADDRESS", before);
    // Closing ends the connection attempt, which then fails on its own thread.
    qDeleteAll(accepted);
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
