#pragma once
#include "platform/core/Locked.h"

#include <QDateTime>
#include <QPointer>
#include <QString>

class TabBarRoot;
class View;

// The app-wide state, one per process: the application delegate fills it
// and every floor reads it. Texts are read and written whole under a lock
// (the public-IP lookup writes from its own thread); the rest belongs to
// the main thread.
class AppState {
public:
    static AppState *shared();

    // The four-tab root; screens are pushed on its navigation controller,
    // the pan-back controller at the window's root.
    QPointer<TabBarRoot> customTabBar;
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
    bool isAnima = false;            // the prize wheel spins
    bool isHaveKeFuMessage = false;  // a customer-service message is waiting
    bool isInKeFuVC = false;         // the service chat is open
    QPointer<View> assistiveTouch;   // the floating customer-service button, once the home screen made it
    QDateTime lastPlaySoundDate;

    // The reachability state says no network.
    bool isNotReachable() const { return networkStatus.get() == QLatin1String("NotReachable"); }

    // Back to the start values, as in a new process.
    void resetForTesting();

private:
    AppState() = default;
};
