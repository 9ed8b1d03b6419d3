/*
 * Asks the server for messages and boils the reply down to whether something is unread. For
 * personal messages the request itself asks for unread ones, so a non-empty array settles it;
 * notices are compared here with the ids kept on the device. The judging functions,
 * unreadMessagesIn() and hasUnreadRecentNotice(), work on their arguments alone, which lets the
 * second one run on a worker.
 */
#include "lobby/UnreadChecks.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/GetIPUtil.h"
#include "Common/TabBarRoot.h"
#include "Common/UserManager.h"
#include "lobby/MessageMode.h"
#include "lobby/ReadNoticeSet.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Strings.h"
#include "platform/net/FormEncoding.h"

#include <QJsonArray>
#include <QJsonObject>

namespace UnreadChecks {

UnreadMessages unreadMessagesIn(const QJsonValue &reply)
{
    const QJsonValue result = reply.toObject().value(QStringLiteral("result"));
    // A reply without an array must not pass for "nothing unread": an empty array gives None,
    // while a text or a missing "result" gives NoAnswer.
    if (!result.isArray())
        return UnreadMessages::NoAnswer;
    return result.toArray().isEmpty() ? UnreadMessages::None : UnreadMessages::Some;
}

void askUnreadMessages(QObject *context, std::function<void(UnreadMessages answer, const QJsonValue &reply)> answered)
{
    const QString url = QStringLiteral("%1/api/user/GetMessageList?memberid=%2&page=1&type=2&pagesize=10&Isread=0")
                            .arg(GetIPUtil::getIP(), FormEncoding::encodedText(UserManager::sharedUser()->memberid()));
    AFHttpRequestManager().httpGetManager(
        url, {}, context,
        [answered = std::move(answered)](const QJsonValue &reply) { answered(unreadMessagesIn(reply), reply); }, {});
}

bool hasUnreadRecentNotice(const QJsonValue &reply, const QStringList &readIds, const QDate &today)
{
    const QJsonObject envelope = reply.toObject();
    // With any flag but 1 the rows are not looked at, and the reply counts as holding nothing
    // unread.
    if (Strings::integerValue(envelope.value(QStringLiteral("flag"))) != 1)
        return false;
    // One match is enough. With today the 10th, an unopened notice of the 5th counts, being five
    // days old, and one of the 4th does not.
    for (const MessageMode &notice : ServerRecord::listOf<MessageMode>(envelope.value(QStringLiteral("result"))))
        if (notice.isRecentOn(today) && !readIds.contains(notice.Id()))
            return true;
    return false;
}

void checkNewNotices(QObject *context)
{
    // The read-notice set is stored under the member id, so without one there is nothing to
    // compare with and no request goes out.
    const QString memberid = UserManager::sharedUser()->memberid();
    if (memberid.isEmpty())
        return;
    // Judged against the set as it was when the request went out.
    const QStringList readIds = ReadNoticeSet::read(memberid);
    const QString url =
        QStringLiteral("%1/api/user/GetMessageList?type=1&Isread=-1&page=1&pagesize=20").arg(GetIPUtil::getIP());
    // Runs in two steps: the reply arrives first, then a worker judges it. The worker gets its own
    // copies of the reply, the ids and the day, the day being taken when the reply comes in and
    // not when the request went out.
    AFHttpRequestManager().httpGetManager(
        url, {}, context,
        [context, readIds](const QJsonValue &reply) {
            // The notices are read on a worker.
            dispatch::globalAsync(
                context, [reply, readIds, today = MessageMode::today()] { return hasUnreadRecentNotice(reply, readIds, today); },
                [](bool unread) {
                    if (unread)
                        TabBarRoot::setNumberLabHidden(false);
                });
        },
        {});
}

}  // namespace UnreadChecks
