#include "tests/app/LocalRun.h"

#include "app/AppDelegate.h"
#include "platform/outside/CustomerServiceClient.h"
#include "tests/app/AppTestServer.h"
#include "tests/fixtures/local/LocalOperator.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"

#include <gtest/gtest.h>

namespace local_run {

void start(ProsodyFixture &chat, LocalOperator &local)
{
    ASSERT_TRUE(chat.isRunning()) << qPrintable(chat.log());
    // What scripts/run sets for the app.
    chat.useAsChatServer();
    const QByteArray desk = "http://127.0.0.1:" + QByteArray::number(chat.adminPort());
    qputenv("TAVORAN_LOCAL_SERVICE_SWITCH", "1");
    qputenv("TAVORAN_customerServiceApiBase", desk);
    qputenv("TAVORAN_customerServiceFormOrigin", "http://localhost:" + QByteArray::number(chat.adminPort()));
    FakeOperator &server = app_testing::server();
    server.clear();  // the local operator answers the home screen's checks itself
    const QString served = local.serve(server, LocalOperator::defaultDataSetFile(), chat.adminPort());
    ASSERT_TRUE(served.isNull()) << served.toStdString();
    ASSERT_TRUE(CustomerServiceClient::shared().initializeSDK(AppDelegate::customerServiceOptions()).isNull());
    // The home screen asks the local operator's configuration: the service switch.
    AppDelegate::shared()->goMainTabbarVC();
    app_testing::settle();
}

void forgetSettings()
{
    for (const char *name :
         {"TAVORAN_LOCAL_SERVICE_SWITCH", "TAVORAN_customerServiceApiBase", "TAVORAN_customerServiceFormOrigin"})
        qunsetenv(name);
}

}  // namespace local_run
