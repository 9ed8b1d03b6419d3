// The service desk of the chat server as the app's transport meets it: the
// agents' greeting and answers, and the member's desk account that the
// operator makes.
#include "Common/Common.h"
#include "Common/XMPPManager.h"
#include "Common/AppState.h"
#include "Common/UserManager.h"
#include "platform/chat/XmppStream.h"
#include "tests/Common/ChatLogIn.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/fixtures/desk/ServiceDesk.h"
#include "tests/fixtures/desk/ServiceDeskReplies.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QJsonDocument>

#include <memory>

using testing_support::waitUntil;

namespace {

// One chat server serves the whole suite, while each test gets its own fixture object and signs
// the app's one shared transport in against that server. Accounts made by a test stay on the
// server, so each sign-in for a visitor takes a new name from unique(). Whatever the transport
// routes to the service chat lands in `accepted`, which the tests read once a wait has let it
// arrive.
class ServiceDeskTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new ProsodyFixture(XMPPManager::chatDomain()); }
    static void TearDownTestSuite() { delete server; }

    void SetUp() override
    {
        ASSERT_TRUE(server->isRunning()) << qPrintable(server->log());
        qputenv("TAVORAN_CHAT_PORT", QByteArray::number(server->port()));
        qputenv("TAVORAN_chatCaFile", server->certificateFile().toUtf8());
        AppState::shared()->IP = server->host();
        // The agents and the answering switch belong to the shared server and outlast a test, so
        // they are set again here: one test empties the list and another turns the answers on.
        desk().setAgents({QStringLiteral("kefu01"), QStringLiteral("kefu02")});
        qputenv("TAVORAN_kefuAgentAccounts", "kefu01,kefu02");  // the app's list of the same agents
        desk().setAnswers(false);
    }
    void TearDown() override
    {
        // The handler holds `this` and `owner`, which go with the fixture while the shared
        // transport lives on. It is taken off before the disconnect and the queued work, so
        // nothing that arrives late appends to a list that is gone.
        chat()->setAccept(nullptr, {});
        chat()->disconnect();
        testing_support::waitForQueuedWork();
        qunsetenv("TAVORAN_kefuAgentAccounts");
        UserManager::resetForTesting();
    }

    static XMPPManager *chat() { return XMPPManager::sharedManager(); }
    // A new handle for each call, holding only the admin port; the desk's state is kept by the
    // server, so what one handle sets the next one sees.
    static ServiceDesk desk() { return ServiceDesk(server->adminPort()); }
    // One counter for all stems and tests of the process: "visitor" may give visitor1 and the next
    // "Member" then gives Member2.
    static QString unique(const QString &stem)
    {
        static int count = 0;
        return stem + QString::number(++count);
    }

    // Signs the transport in and collects what it routes to the service chat.
    QList<MessageModel> signIn(const QString &user, const QString &password, const QString &resource)
    {
        // Set before the sign-in, since the greeting can arrive while logIn still waits. The list
        // returned is a copy of what had come by then; a later message is seen only in `accepted`,
        // which the caller clears between sign-ins.
        chat()->setAccept(&owner, [this](const MessageModel &message) { accepted.append(message); });
        EXPECT_EQ(chat_testing::logIn(user, password, resource), QStringLiteral("连接成功"));
        return accepted;
    }

    // An agent's text reaches the session after whatever the desk sent it before; it is left out of `accepted`.
    void waitForTheDesksNextText(const QString &user)
    {
        // Polled until agentSays answers 1. The marker makes "no greeting" testable without a
        // fixed delay: a greeted session holds greeting, "later" and is left with the greeting; an
        // ungreeted one holds only "later" and is left with nothing.
        ASSERT_TRUE(waitUntil([&] { return desk().agentSays(user, QStringLiteral("later"), QStringLiteral("kefu02")) == 1; }));
        ASSERT_TRUE(waitUntil([&] { return !accepted.isEmpty() && accepted.last().messageContent() == QLatin1String("later"); }));
        accepted.removeLast();
    }

    static ProsodyFixture *server;
    QObject owner;
    QList<MessageModel> accepted;
};
ProsodyFixture *ServiceDeskTest::server = nullptr;

}  // namespace

TEST_F(ServiceDeskTest, AgentsGreetServiceSessionsOnlyAndHearWhatIsWrittenToThem)
{
    struct Case {
        const char *resource;
        bool greeted;
    };
    // "self" is never sent as it stands: the sign-in below puts the visitor's own name in its
    // place. "12" beside "12|kefu" shows that the ending decides, not the number.
    const Case cases[] = {{"0|kefu", true}, {"12|kefu", true}, {"12", false}, {"self", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.resource);
        const QString user = unique(QStringLiteral("visitor"));
        ASSERT_TRUE(server->addAccount(user, QStringLiteral("pw")));
        accepted.clear();
        signIn(user, QStringLiteral("pw"), QString::fromLatin1(c.resource) == "self" ? user : c.resource);
        waitForTheDesksNextText(user);
        // Two agents are set, yet one greeting is expected, and it comes from the first of the
        // list.
        ASSERT_EQ(accepted.size(), c.greeted ? 1 : 0);
        if (c.greeted) {
            // messageTo names the agent and messageCome the member, even though this message came
            // from the agent.
            EXPECT_EQ(accepted.first().messageTo(), QStringLiteral("kefu01"));
            EXPECT_EQ(accepted.first().messageCome(), user);
            EXPECT_FALSE(accepted.first().messageContent().isEmpty());
        }
        chat()->disconnect();
    }

    // The agent the visitor answers hears it; an agent's answer reaches the session.
    const QString user = unique(QStringLiteral("visitor"));
    ASSERT_TRUE(server->addAccount(user, QStringLiteral("pw")));
    accepted.clear();
    UserManager::sharedUser()->setUser_name(user);
    signIn(user, QStringLiteral("pw"), QStringLiteral("0|kefu"));
    bool sent = false;
    // Written to kefu02 although kefu01 greeted, so the check below shows that the text goes to
    // the agent addressed. The flag takes the outcome: a failed send leaves it false and the wait
    // runs out.
    chat()->sendMessageWithJID(QStringLiteral("kefu02"), QStringLiteral("充值没到账"), &owner,
                               [&sent](const QString &, bool ok) { sent = ok; });
    ASSERT_TRUE(waitUntil([&] { return sent; }));
    QJsonObject heard;
    // The desk's record covers every session since it was started, so only entries from this
    // visitor count; the unique name keeps other cases out.
    ASSERT_TRUE(waitUntil([&] {
        for (const QJsonValue &message : desk().received())
            if (message.toObject().value("from").toString() == user)
                heard = message.toObject();
        return !heard.isEmpty();
    }));
    EXPECT_EQ(heard.value("to").toString(), QStringLiteral("kefu02"));
    EXPECT_EQ(heard.value("body").toString(), QStringLiteral("充值没到账"));
    EXPECT_EQ(heard.value("resource").toString(), QStringLiteral("0|kefu"));

    EXPECT_EQ(desk().agentSays(user, QStringLiteral("请稍等"), QStringLiteral("kefu02")), 1);
    // The greeting is the first of the two, the agent's answer the second.
    ASSERT_TRUE(waitUntil([&] { return accepted.size() == 2; }));
    EXPECT_EQ(accepted.last().messageTo(), QStringLiteral("kefu02"));
    EXPECT_EQ(accepted.last().messageContent(), QStringLiteral("请稍等"));
}

TEST_F(ServiceDeskTest, WithNoAgentsNamedNobodyGreets)
{
    desk().setAgents({});
    const QString user = unique(QStringLiteral("visitor"));
    ASSERT_TRUE(server->addAccount(user, QStringLiteral("pw")));
    signIn(user, QStringLiteral("pw"), QStringLiteral("0|kefu"));
    // The marker is sent as kefu02, which works though no agent is named now; once it is here, a
    // greeting would have been too.
    waitForTheDesksNextText(user);
    EXPECT_TRUE(accepted.isEmpty());
}

TEST_F(ServiceDeskTest, TheOperatorMakesTheMembersDeskAccountOnceFromTheNameAlone)
{
    FakeOperator operatorServer;
    ASSERT_TRUE(operatorServer.listen());
    service_desk_replies::serve(operatorServer, server->adminPort());
    const QString name = unique(QStringLiteral("Member"));
    // Every signed-in member has a room chat account of the same name first.
    ASSERT_TRUE(server->addAccount(name.toLower(), QStringLiteral("123456")));
    // Posts the name alone and gives back the reply's flag. A reply that is unfinished or not JSON
    // also gives 0, the same as a taken name, so the first call's 1 is what shows that the route
    // works.
    const auto registerName = [&] {
        QNetworkAccessManager network;
        QNetworkRequest request(
            QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(operatorServer.apiPort()).arg(service_desk_replies::registerPath)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        std::unique_ptr<QNetworkReply> reply(network.post(request, "username=" + name.toUtf8()));
        waitUntil([&] { return reply->isFinished(); });
        return QJsonDocument::fromJson(reply->readAll()).object().value("flag").toInt();
    };
    // The room account of the same name already exists, so 1 also shows that it does not count as
    // taken on the desk's host.
    EXPECT_EQ(registerName(), 1);
    EXPECT_EQ(registerName(), 0) << "a taken name";

    // The account is the lower-cased name with the member password, on the desk's own host.
    const QString password = Common::memberServicePassword(name);
    EXPECT_EQ(password.size(), 6);
    // The password does not depend on the case of the name, so the member gets the same one
    // however the name is typed.
    EXPECT_EQ(password, Common::memberServicePassword(name.toUpper()));
    XmppStream deskStream;
    bool signedIn = false;
    bool refused = false;
    QObject::connect(&deskStream, &XmppStream::signedIn, [&signedIn] { signedIn = true; });
    // A refusal ends the wait below too, so a wrong password fails at once instead of at the
    // timeout.
    QObject::connect(&deskStream, &XmppStream::signInFailed, [&refused] { refused = true; });
    // The address names the desk's domain while the connection goes to the chat server's own host
    // and port, which serves both domains.
    ASSERT_TRUE(deskStream.open(name.toLower() + QLatin1Char('@') + ProsodyFixture::deskDomain() + QStringLiteral("/service"),
                                password, server->host(), server->port(), server->certificateFile()));
    ASSERT_TRUE(waitUntil([&] { return signedIn || refused; }));
    EXPECT_TRUE(signedIn);
    deskStream.close();
    // The room account keeps its own password.
    signIn(name.toLower(), QStringLiteral("123456"), QStringLiteral("0"));
}

TEST_F(ServiceDeskTest, UnderTheLocalRunTheAgentAnswersEachText)
{
    desk().setAnswers(true);
    const QString user = unique(QStringLiteral("visitor"));
    ASSERT_TRUE(server->addAccount(user, QStringLiteral("pw")));
    UserManager::sharedUser()->setUser_name(user);
    signIn(user, QStringLiteral("pw"), QStringLiteral("0|kefu"));
    // The greeting has to be here first: its messageTo is the address the visitor writes to.
    ASSERT_TRUE(waitUntil([&] { return accepted.size() == 1; }));
    chat()->sendMessageWithJID(accepted.first().messageTo(), QStringLiteral("提现多久到账"), &owner, {});
    ASSERT_TRUE(waitUntil([&] { return accepted.size() == 2; }));
    EXPECT_EQ(accepted.last().messageTo(), QStringLiteral("kefu01"));
    // The answer quotes the text it was sent, so only its presence is checked, not the whole
    // wording.
    EXPECT_TRUE(accepted.last().messageContent().contains(QStringLiteral("提现多久到账")));
}
