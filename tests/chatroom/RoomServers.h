#pragma once
#include "Common/AppState.h"
#include "Common/UserManager.h"
#include "tests/fixtures/FakeOperator.h"
#include "chatroom/RoomMessageList.h"
#include "Common/XMPPManager.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

// The chat server has welcomed the member into the room: it has read the
// room session's presence, so what a case sends the room comes after it.
inline bool welcomed(const RoomMessageList &list)
{
    const QList<RoomRow> &rows = list.arrModelData();
    return std::any_of(rows.cbegin(), rows.cend(), [](const RoomRow &row) { return row.kind == RoomRow::Kind::Welcome; });
}

// The app's API goes to `api` and its chat to the test chat server.
inline void useRoomServers(ProsodyFixture &chat, FakeOperator &api)
{
    api.useAsServer();
    chat.useAsChatServer();
    AppState::shared()->IP = chat.host();
}

// A member signed in with a password whose chat account `account` exists on the chat server.
inline void signInRoomMember(ProsodyFixture &chat, const QString &account, const ProsodyFixture::Member &member)
{
    chat.addAccount(account, QStringLiteral("pw"), member);
    UserManager *user = UserManager::sharedUser();
    user->setSource_type(QStringLiteral("0"));
    user->setUser_name(account);
    user->setPassword(QStringLiteral("pw"));
    user->setMemberid(member.memberid);
    user->setNick_name(member.nickname);
    user->setGuid(QStringLiteral("g-1"));
}

// Cases that share one chat server for their suite and each have a fake operator of their own.
class RoomServersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { chatServer = new ProsodyFixture(XMPPManager::chatDomain()); }
    static void TearDownTestSuite()
    {
        delete chatServer;
        chatServer = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(chatServer->isRunning()) << qPrintable(chatServer->log());
        ASSERT_TRUE(server.listen());
        useRoomServers(*chatServer, server);
    }

    inline static ProsodyFixture *chatServer = nullptr;
    FakeOperator server;
};
