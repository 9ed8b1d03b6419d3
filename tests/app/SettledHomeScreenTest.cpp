#include "app/AppDelegate.h"
#include "tests/app/AppTestServer.h"
#include "tests/support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The files the process maps, one path a line.
QByteArray mappedFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

// Whether NetworkManager answers on the system bus, as the network monitor asks.
bool networkManagerRuns()
{
    const QDBusConnection bus = QDBusConnection::systemBus();
    return bus.isConnected() && bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.NetworkManager"));
}

// The service chat's message store, the web pages, sounds, the room chat,
// the keychain, TLS with OpenSSL's libcrypto and, without a network manager,
// the network monitor.
QList<const char *> librariesOfScreensNotShown()
{
    QList<const char *> libraries{"libsqlite3.so", "libQt6WebEngineCore.so", "libQt6Multimedia.so",
                                  "libstrophe.so",  "libsecret-1.so",         "plugins/tls/",
                                  "libcrypto.so"};
    if (!networkManagerRuns())
        libraries << "plugins/networkinformation/";
    return libraries;
}

}  // namespace

// Once a first launch has settled on the home screen (the deferred launch
// work done, the home screen's requests answered), the process maps no
// library that only a screen not shown uses: on a device that never used the
// service, the service client leaves its kept log-in in the keychain until it
// is used; the public address's HTTPS service, whose name does not resolve,
// loads no TLS; the host list is deciphered without libcrypto; the network
// monitor loads Qt's plug-ins only when the network manager it asks runs.
// In a process of its own: no earlier test has loaded one.
TEST(SettledHomeScreen, MapsNoLibraryOfAScreenNotShown)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            app_testing::server();
            testing_support::clearStoredState();
            QSignalSpy finished(AppDelegate::shared(), &AppDelegate::launchFinished);
            AppDelegate::shared()->didFinishLaunchingWithOptions();
            bool settled = finished.wait(15000);
            settled &= testing_support::waitUntilAnswered();
            if (!settled) {
                std::fputs("the launch did not settle\n", stderr);
                std::_Exit(2);
            }
            const QByteArray maps = mappedFiles();
            bool sound = maps.contains("libQt6Widgets.so");  // the maps were read right
            for (const char *library : librariesOfScreensNotShown()) {
                if (maps.contains(library)) {
                    std::fprintf(stderr, "mapped: %s\n", library);
                    sound = false;
                }
            }
            std::_Exit(sound ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
