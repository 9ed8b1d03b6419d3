#pragma once
#include <QString>
#include <QVariantMap>

// The push-notification client. The push service cannot be reached from
// here: the system hands out no device token and no remote notification
// ever arrives, so only the registration is kept.
class PushClient {
public:
    enum NotificationType { Badge = 1, Sound = 2, Alert = 4 };

    struct Setup {
        QString appKey;
        QString channel;
        bool production = false;
        QString advertisingIdentifier;
    };

    static PushClient &shared();

    void registerForRemoteNotificationTypes(int types) { m_types = types; }
    void setupWithOption(const QVariantMap &launchOptions, const Setup &setup);
    // The badge count lives at the push service, which cannot be reached.
    void resetBadge() {}

    int notificationTypes() const { return m_types; }
    Setup setup() const { return m_setup; }

private:
    PushClient() = default;

    int m_types = 0;
    Setup m_setup;
};
