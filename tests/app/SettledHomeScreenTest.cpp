#include "app/AppDelegate.h"
#include "platform/outside/CustomerServiceClient.h"
#include "tests/app/AppTestServer.h"
#include "tests/support/TestSupport.h"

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

}  // namespace

// Once a first launch has settled on the home screen (the deferred launch
// work done, the service client's kept log-in read and the unread check run,
// the home screen's requests answered), the process maps no library that only
// a screen not shown uses. In a process of its own: no earlier test has
// loaded one.
TEST(SettledHomeScreen, MapsNoLibraryOfAScreenNotShown)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            app_testing::server();
            testing_support::clearStoredState();
            QSignalSpy finished(AppDelegate::shared(), &AppDelegate::launchFinished);
            AppDelegate::shared()->didFinishLaunchingWithOptions();
            bool keptLoginRead = false;
            QObject context;
            bool settled = finished.wait(15000);
            CustomerServiceClient::shared().whenKeptLoginRead(&context, [&] { keptLoginRead = true; });
            settled &= testing_support::waitUntil([&] { return keptLoginRead; });
            settled &= testing_support::waitUntilAnswered();
            if (!settled) {
                std::fputs("the launch did not settle\n", stderr);
                std::_Exit(2);
            }
            const QByteArray maps = mappedFiles();
            bool sound = maps.contains("libQt6Widgets.so");  // the maps were read right
            // The service chat's message store, the web pages, sounds and the room chat.
            for (const char *library :
                 {"libsqlite3.so", "libQt6WebEngineCore.so", "libQt6Multimedia.so", "libstrophe.so"}) {
                if (maps.contains(library)) {
                    std::fprintf(stderr, "mapped: %s\n", library);
                    sound = false;
                }
            }
            std::_Exit(sound ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
