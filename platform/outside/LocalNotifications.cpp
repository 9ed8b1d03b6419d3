#include "platform/outside/LocalNotifications.h"

#include "platform/core/Dispatch.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace {

constexpr int kReplyTimeoutMs = 900;
// The desktop's sound for a new message, from the freedesktop sound theme.
constexpr char kDefaultSound[] = "message-new-instant";

std::optional<QDBusConnection> &replacedBus()
{
    static std::optional<QDBusConnection> bus;
    return bus;
}

QDBusConnection bus() { return replacedBus() ? *replacedBus() : QDBusConnection::sessionBus(); }

}  // namespace

namespace LocalNotifications {

void presentNow(const Notification &notification, QObject *context, Completion completion)
{
    auto finish = [context = QPointer<QObject>(context), completion](const QString &error) {
        if (!error.isEmpty())
            qWarning("the local notification was not shown: %s", qPrintable(error));
        if (context && completion)
            completion(error);
    };
    const QDBusConnection connection = bus();
    if (!connection.isConnected()) {
        dispatch::mainAsync([finish] { finish(QStringLiteral("there is no user bus")); });
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap hints;
    if (notification.defaultSound)
        hints.insert(QStringLiteral("sound-name"), QString::fromLatin1(kDefaultSound));
    const QStringList actions{QStringLiteral("default"), notification.alertAction};
    call << QStringLiteral("Tavoran") << 0u << QString() << QStringLiteral("Tavoran") << notification.alertBody
         << actions << hints << -1;
    auto *watcher = new QDBusPendingCallWatcher(connection.asyncCall(call, kReplyTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, finish] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        finish(reply.isError() ? reply.error().message() : QString());
    });
}

void setBus(const QDBusConnection &connection) { replacedBus() = connection; }

}  // namespace LocalNotifications
