/*
 * Signs the member in to the one shared chat manager and reconnects when that fails. Both login
 * methods go through signIn and differ only in whether success is shown; any other result goes to
 * againConectXmpp, which repeats itself until it succeeds or the attempt limit stops it. The
 * attempt count is shared by the whole process and is zeroed by a success, not by a new room.
 */
#include "chatroom/RoomChatLink.h"

#include "Common/AppSettings.h"
#include "Common/UserManager.h"
#include "Common/XMPPManager.h"
#include "platform/chat/ChatAddress.h"

#include <QPointer>

namespace {

// Results are recognised by this exact text, so it must match what the chat manager reports.
const QString signedIn = QStringLiteral("连接成功");

}  // namespace

RoomChatLink::RoomChatLink(const QString &roomID, QObject *parent) : QObject(parent), m_roomID(roomID) {}

int &RoomChatLink::attempts()
{
    static int count = 0;
    return count;
}

// The member's chat account: the password account, or a WeChat member's
// "wx|<open id>" with the WeChat members' chat password (a setting).
bool RoomChatLink::signIn(std::function<void(const QString &)> result)
{
    const UserManager *user = UserManager::sharedUser();
    QString name, password;
    if (user->source_type() == QLatin1String("0")) {
        name = user->user_name();
        password = user->password();
    } else if (user->source_type() == QLatin1String("1")) {
        name = QStringLiteral("wx|%1").arg(user->wxOpen_id());
        password = AppSettings::value(QStringLiteral("wechatChatPassword"));
    } else {
        // Any other source type starts no sign-in, and `result` is not called.
        return false;
    }
    XMPPManager::sharedManager()->loginWithUserName(name, password, m_roomID, std::move(result));
    return true;
}

void RoomChatLink::loginXmpp()
{
    // The result can come after this object is destroyed; the QPointer is then null and the result
    // is ignored.
    QPointer<RoomChatLink> self(this);
    signIn([self](const QString &result) {
        if (!self)
            return;
        if (result == signedIn) {
            attempts() = 0;
            emit self->toast(result);
        } else {
            self->againConectXmpp();
        }
    });
}

void RoomChatLink::loginXmppIsBackKeFu()
{
    QPointer<RoomChatLink> self(this);
    signIn([self](const QString &result) {
        if (!self)
            return;
        if (result == signedIn)
            attempts() = 0;
        else
            self->againConectXmpp();
    });
}

void RoomChatLink::againConectXmpp()
{
    // From 0, failed tries raise the count to 1, 2 and 3, and the chain stops at 3 because only
    // counts up to 2 continue. The count stays there, so a later call makes a single try until a
    // success zeroes it.
    ++attempts();
    QPointer<RoomChatLink> self(this);
    XMPPManager::sharedManager()->againConnectImSucc([self](const QString &result) {
        if (!self)
            return;
        if (result == signedIn) {
            attempts() = 0;
            emit self->toast(result);
        } else if (attempts() <= maxChainedAttempts) {
            self->againConectXmpp();
        }
    });
}

void RoomChatLink::leave()
{
    XMPPManager *chat = XMPPManager::sharedManager();
    // The connection may by now carry another resource, and is then left open. The room id is put
    // through resourceprep to compare like with like, or used as it stands if that yields nothing.
    if (chat->streamResource() == ChatAddress::resourceprep(m_roomID).value_or(m_roomID))
        chat->disconnect();
}
