#pragma once
#include "platform/core/Locked.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

class CustomTabBarViewController;
class QWidget;

// The application delegate: starts the app and holds the app-wide state.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    // The process's delegate; made on first use.
    static AppDelegate *shared();

    // Rebuilds the four-tab root from scratch.
    void goMainTabbarVC();
    // The forced sign-out's root rebuild.
    void affirmGogin();

    // App-wide state. Text properties are read and written whole under a lock.
    Locked<QString> IP;             // null until picked; "" makes the next base pick again
    Locked<QString> WANIPAdress;    // enciphered, percent-escaped public address
    Locked<QString> UUID;
    Locked<QString> networkStatus;  // "NotReachable", "WWAN", "WiFi", "Unknown"
    Locked<QString> loginToken;
    Locked<QString> hxisenable;
    Locked<QString> versionUrl;
    Locked<QString> grouptype{QStringLiteral("1")};
    float netVersion = 0;
    int state = 0;
    int enabled = 0;
    bool isAnima = false;
    bool isHaveKeFuMessage = false;
    bool isInKeFuVC = false;
    QDateTime lastPlaySoundDate;

private:
    AppDelegate() = default;
};
