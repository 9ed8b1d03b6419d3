#pragma once
#include <QDate>
#include <QJsonValue>
#include <QStringList>
#include <functional>

class QObject;

// The two requests with which a screen learns whether something unread
// waits for the signed-in member: unread personal messages, and notices
// not yet opened on this device. Replies belong to `context`; transport
// failures are ignored.
namespace UnreadChecks {

enum class UnreadMessages { Some, None, NoAnswer };

// "result" a non-empty array, an empty one, or anything else.
UnreadMessages unreadMessagesIn(const QJsonValue &reply);
// Asks for the member's unread personal messages; `answered` gets what the
// reply says and the whole reply, whose "flag" some screens read.
void askUnreadMessages(QObject *context, std::function<void(UnreadMessages answer, const QJsonValue &reply)> answered);

// Shows the third tab's badge when one of the newest notices is recent and
// not in the member's read-notice set; it never hides it. Runs only while
// the member record holds a member id.
void checkNewNotices(QObject *context);
// Whether a new-notice reply holds a notice recent on `today` that is not in `readIds`.
bool hasUnreadRecentNotice(const QJsonValue &reply, const QStringList &readIds, const QDate &today);

}  // namespace UnreadChecks
