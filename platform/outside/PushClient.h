#pragma once
#include <QString>
#include <QVariantMap>
#include <functional>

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
    // The push service keeps no badge here: the badge the member sees is
    // the app's own, which this clears.
    void resetBadge();

    // Names this device by `alias` at the push service. The alias and its
    // sequence number are kept; the completion gets the service's result
    // code (unreachable here), the alias and the sequence, on the main thread.
    using AliasCompletion = std::function<void(int resultCode, const QString &alias, int sequence)>;
    void setAlias(const QString &alias, int sequence, AliasCompletion completion);
    QString alias() const { return m_alias; }
    int aliasSequence() const { return m_aliasSequence; }
    // The result code of a request the service never answered.
    static constexpr int timeoutResultCode = 6002;

    int notificationTypes() const { return m_types; }
    Setup setup() const { return m_setup; }

private:
    PushClient() = default;

    int m_types = 0;
    Setup m_setup;
    QString m_alias;
    int m_aliasSequence = 0;
};
