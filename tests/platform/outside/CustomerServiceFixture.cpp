/*
 * Keeps one chat server per test suite and gives the tests clients, accounts and messages to use
 * with it. SetUpTestSuite() creates the server, and options() reads it through the static pointer,
 * so it must not be called before that or after the teardown. started() makes a client for one
 * test, while the shared fixture starts the process-wide client once and remembers its store
 * folder.
 */
#include "tests/platform/outside/CustomerServiceFixture.h"

#include "platform/core/AppDataFolder.h"

#include <QCoreApplication>

ProsodyFixture *CustomerServiceFixture::server = nullptr;

void CustomerServiceFixture::SetUpTestSuite() { server = new ProsodyFixture(QStringLiteral("10.0.0.8")); }

QString SharedCustomerServiceFixture::storeFolder;

void SharedCustomerServiceFixture::SetUpTestSuite()
{
    CustomerServiceFixture::SetUpTestSuite();
    storeFolder = AppDataFolder::path();
    if (server->isRunning())
        CustomerServiceClient::shared().initializeSDK(options());
}

void SharedCustomerServiceFixture::restartClient()
{
    // The shared client must open the suite's store again, not the current case's folder, so the
    // path is switched for the start and then put back.
    const QString caseFolder = AppDataFolder::path();
    AppDataFolder::setPath(storeFolder);
    EXPECT_TRUE(CustomerServiceClient::shared().initializeSDK(options()).isNull());
    AppDataFolder::setPath(caseFolder);
}

void CustomerServiceFixture::TearDownTestSuite()
{
    delete server;
    server = nullptr;
}

void CustomerServiceFixture::SetUp()
{
    ASSERT_TRUE(server->isRunning()) << qPrintable(server->log());
    // The server serves the whole suite, so what an earlier test switched on at the desk is
    // switched off here.
    desk().setAnswers(false);
    desk().setSilent(false);
}

CustomerServiceClient::Options CustomerServiceFixture::options() { return ServiceDesk::clientOptions(*server); }

std::unique_ptr<CustomerServiceClient> CustomerServiceFixture::started(CustomerServiceRecorder *recorder,
                                                                       const CustomerServiceClient::Options &with)
{
    auto client = std::make_unique<CustomerServiceClient>();
    EXPECT_TRUE(client->initializeSDK(with).isNull());
    if (recorder)
        client->addChatManagerDelegate(recorder);
    return client;
}

QString CustomerServiceFixture::unique(const QString &stem)
{
    // Count 3 in process 4127 turns "visitor" into "visitor34127".
    static int count = 0;
    return stem + QString::number(++count) + QString::number(QCoreApplication::applicationPid());
}

QString CustomerServiceFixture::loggedIn(CustomerServiceClient &client)
{
    const QString user = unique(QStringLiteral("visitor"));
    EXPECT_TRUE(client.registerUser(user, QStringLiteral("pw")).isNull());
    EXPECT_TRUE(client.login(user, QStringLiteral("pw")).isNull());
    return user;
}

QJsonObject CustomerServiceFixture::text(const QString &to, const QString &body, const QString &id)
{
    QJsonObject message{{"to", to}, {"kind", 1}, {"body", body}};
    // Without an id the key is left out altogether, not sent empty.
    if (!id.isEmpty())
        message.insert("id", id);
    return message;
}
