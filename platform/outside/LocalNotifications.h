#pragma once
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>

// Local notifications, shown by the desktop's notification service
// (org.freedesktop.Notifications on the user's bus). Main thread.
namespace LocalNotifications {

struct Notification {
    QString alertBody;
    QString alertAction;
    bool defaultSound = true;
};

// An empty error: the service took the notification.
using Completion = std::function<void(const QString &error)>;

// Shows `notification` now, without waiting for the bus or the service:
// `completion` runs on the main thread within a second, unless `context` has
// gone. A failure is logged. The session bus is connected to on a thread of
// its own, once, and only when its daemon answers: a bus that never answers
// blocks nothing, and quitting never waits on it.
void presentNow(const Notification &notification, QObject *context, Completion completion = {});
// Withdraws every notification shown so far, those whose service has not yet
// answered included, without waiting for the service.
void cancelAll();
// The bus the service is asked on (tests use a bus of their own);
// useSessionBus() goes back to the user's session bus.
void setBus(const QDBusConnection &bus);
void useSessionBus();

}  // namespace LocalNotifications
