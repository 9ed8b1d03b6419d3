#pragma once
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// The desktop's notification service as far as the app uses it: it keeps
// each notification and the ids it was asked to close, and answers at once
// or (silent) never.
class FakeNotificationService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown {
        QString appName;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    bool silent = false;
    QList<Shown> shown;
    QList<uint> closed;

public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout)
    {
        Q_UNUSED(replacesId);
        Q_UNUSED(appIcon);
        Q_UNUSED(expireTimeout);
        shown << Shown{appName, summary, body, actions, hints};
        if (silent)
            setDelayedReply(true);
        return uint(shown.size());
    }
    void CloseNotification(uint id) { closed << id; }
};
