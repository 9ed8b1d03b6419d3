/*
 * Runs one prosody server for a whole suite and brings the shared chat connection back to a known
 * state before and after each case, because that connection outlives the cases.
 */
#include "tests/Common/XMPPManagerFixture.h"

#include "Common/AppHooks.h"
#include "Common/AppState.h"
#include "tests/support/TestSupport.h"

ProsodyFixture *XMPPManagerFixture::server = nullptr;

void XMPPManagerFixture::SetUpTestSuite() { server = new ProsodyFixture(XMPPManager::chatDomain()); }

void XMPPManagerFixture::TearDownTestSuite()
{
    delete server;
    server = nullptr;
}

void XMPPManagerFixture::SetUp()
{
    ASSERT_TRUE(server->isRunning()) << qPrintable(server->log());
    server->useAsChatServer();
    AppState::shared()->IP = QStringLiteral("127.0.0.1");
    chat()->setConnectTimeoutMs(appConnectTimeoutMs);
    chat()->setAccept(nullptr, {});
    chat()->setAcceptGroup(nullptr, {});
}

void XMPPManagerFixture::TearDown()
{
    AppHooks::installed() = {};
    chat()->disconnect();
    chat()->setConnectTimeoutMs(appConnectTimeoutMs);
    testing_support::waitForQueuedWork();
}

QString XMPPManagerFixture::member(const QString &stem, const ProsodyFixture::Member &profile)
{
    // One count serves every stem, so account names stay unique on the suite's server: "login" and
    // then "refused" give login1 and refused2, and asking twice for "talker" gives two accounts.
    static int count = 0;
    const QString user = stem + QString::number(++count);
    server->addAccount(user, QStringLiteral("pw"), profile);
    return user;
}

QVariantMap XMPPManagerFixture::fromTheDesk(QVariantMap attrs)
{
    attrs.insert(QStringLiteral("from"), QStringLiteral("kefu01@127.0.0.1"));
    return attrs;
}
