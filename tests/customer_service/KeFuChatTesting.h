/*
 * Puts the member's service chat on a navigation stack and plays the agent over a second XMPP
 * connection, both against one prosody server that the whole suite shares. A case signs a member
 * in, opens the chat, waits until the member's presence has reached the server, and then lets the
 * agent write or looks at what the agent got. The member's record and connection are process-wide
 * singletons, so the teardown first waits for the screens to be gone and only then disconnects and
 * resets them.
 */
#pragma once
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/UserManager.h"
#include "Common/XMPPManager.h"
#include "customer_service/KeFuViewController.h"
#include "platform/chat/XmppStream.h"
#include "platform/views/Animation.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Screen.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"
#include "tests/support/TestSupport.h"
#include "ui/CustomAlertView.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <algorithm>
#include <memory>

// An agent of the desk on a connection of its own: what reaches it, and its messages to a member.
struct DeskAgent {
    XmppStream stream;
    QString user;
    QList<XmlElement> received;

    // An account of the chat's own server, or one of `domain` that already exists there.
    DeskAgent(ProsodyFixture *server, const QString &name, const QString &domain = QStringLiteral("127.0.0.1"))
        : user(name)
    {
        if (domain == QLatin1String("127.0.0.1"))
            server->addAccount(user, QStringLiteral("pw"));
        // Connected before the stream opens, so no early stanza is lost. The handler holds this,
        // so an agent must stay at the address where it was constructed.
        QObject::connect(&stream, &XmppStream::received, [this](const XmlElement &stanza) {
            // Its resource also makes it a room member: room traffic is not the member's writing.
            if (stanza.name() == QLatin1String("message") && stanza.attribute(QStringLiteral("type")) == QLatin1String("chat") &&
                stanza.child(QStringLiteral("body")))
                received.append(stanza);
        });
        stream.open(user + QLatin1Char('@') + domain + QStringLiteral("/desk"), QStringLiteral("pw"), QStringLiteral("127.0.0.1"),
                    server->port(), server->certificateFile());
        testing_support::waitUntil([this] { return stream.isSignedIn(); });
        // Without available presence the server has no resource to deliver messages for the bare
        // JID to, and would store or bounce them.
        stream.send(XmlElement(QStringLiteral("presence")));
    }
    void say(const QString &to, const QString &text)
    {
        // The sender's name and the time travel as attributes of the message itself. The time is
        // in epoch seconds; KeFuRowTest expects this value to read 2023-11-15 06:13.
        stream.send(XmlElement(QStringLiteral("message"))
                        .setAttribute(QStringLiteral("type"), QStringLiteral("chat"))
                        .setAttribute(QStringLiteral("to"), to + QStringLiteral("@127.0.0.1"))
                        .setAttribute(QStringLiteral("nickname"), QStringLiteral("客服") + user)
                        .setAttribute(QStringLiteral("sendtime"), QStringLiteral("1700000000"))
                        .addChild(XmlElement(QStringLiteral("body")).addText(text)));
    }
};

// The transport service chat on the navigation root, against prosody.
class KeFuChatTest : public ::testing::Test {
protected:
    // Accounts made by one case are still on the server in the next, which is why signInMember
    // numbers its names.
    static void SetUpTestSuite() { server = new ProsodyFixture(XMPPManager::chatDomain()); }
    static void TearDownTestSuite() { delete server; }

    void SetUp() override
    {
        ASSERT_TRUE(server->isRunning()) << qPrintable(server->log());
        server->useAsChatServer();
        AppState::shared()->IP = QStringLiteral("127.0.0.1");
        Animation::setInstant(true);
        navigation = view_testing::showNavigationRoot();
    }
    void TearDown() override
    {
        // Weak pointers, each of which turns null when its screen is deleted; the wait below
        // relies on that.
        QList<QPointer<ViewController>> popped;
        for (ViewController *screen : navigation->popToRootViewController(false))
            popped << screen;
        // A popped screen need not be deleted within the pop itself. Waiting here keeps it from
        // using the connection or the user record after they are reset. With nothing popped the
        // condition holds at once.
        testing_support::waitUntil([&] { return std::all_of(popped.begin(), popped.end(), [](auto &p) { return !p; }); });
        closeAlerts();
        XMPPManager::sharedManager()->disconnect();
        qunsetenv("TAVORAN_kefuAgentAccounts");
        AppState::shared()->resetForTesting();
        testing_support::clearStoredState();
        UserManager::resetForTesting();
        Screen::setTall(false);
        Animation::setInstant(false);
    }
    static void closeAlerts()
    {
        testing_support::waitUntil(
            [] {
                CustomAlertView *alert = CustomAlertView::sharedAlert();
                // Cancelling inside the condition repeats at each poll, so an alert that comes up
                // once another has closed is cancelled too.
                if (alert->blackView())
                    alert->cancelBtnClick();
                return !alert->blackView();
            },
            10000);
        Common::unShowNoNetWork();
        Common::unShowLoginSuccView();
    }

    // A member with a chat account of their own, signed in by name.
    static QString signInMember(const QString &stem, const QString &memberid = QStringLiteral("10001"))
    {
        // Never reset, so a stem used twice still gives two accounts, such as amy1 and then amy2.
        static int count = 0;
        const QString user = stem + QString::number(++count);
        server->addAccount(user, QStringLiteral("secret"));
        UserManager *record = UserManager::sharedUser();
        record->setUser_name(user);
        record->setPassword(QStringLiteral("secret"));
        record->setMemberid(memberid);
        record->setGuid(QStringLiteral("g") + memberid);
        record->setSource_type(QStringLiteral("0"));
        record->setNick_name(QStringLiteral("小明"));
        return user;
    }
    // Pushes the chat and waits until it has signed in (or given up).
    KeFuViewController *openChat(const std::function<void(KeFuViewController &)> &prepare = {}, bool waitForSignIn = true)
    {
        auto *chat = new KeFuViewController;
        // Runs before the push, so that whatever a case sets on the controller is in place before
        // the chat is shown.
        if (prepare)
            prepare(*chat);
        navigation->pushViewController(chat, false);
        if (waitForSignIn)
            memberIsOnline();
        return chat;
    }
    // Signed in, and the server has taken the available presence, so messages to the member reach it.
    static bool memberIsOnline()
    {
        XMPPManager *chat = XMPPManager::sharedManager();
        return testing_support::waitUntil([chat] {
            if (!chat->isConnectIM())
                return false;
            // The full JID is compared, so presence from an agent, or from a session with another
            // resource, does not count as this member's.
            const QString session = chat->streamBareJID() + QLatin1Char('/') + chat->streamResource();
            for (const QJsonObject &p : server->inbound(QStringLiteral("presence"), QStringLiteral("type"), QString()))
                if (p.value(QStringLiteral("session")).toString() == session)
                    return true;
            return false;
        });
    }
    static bool waitForRows(KeFuViewController *chat, int count)
    {
        // The count has to match exactly: a chat that already has more rows than asked for fails
        // after the full wait.
        return testing_support::waitUntil([&] { return chat->arrModelData().size() == count; });
    }

    // Only declared here; the test program needs one definition of it in a source file.
    static ProsodyFixture *server;
    NavigationController *navigation = nullptr;
};
