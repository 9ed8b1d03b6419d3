#pragma once
#include "platform/core/Locked.h"
#include "platform/net/HttpSession.h"
#include "platform/outside/CustomerServiceClient.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class CustomTabBarViewController;
class ViewController;

// The application delegate: starts the app and holds the app-wide state.
class AppDelegate : public QObject, public CustomerServiceClient::ChatManagerDelegate {
    Q_OBJECT
public:
    // The process's delegate; made on first use.
    static AppDelegate *shared();

    // The launch sequence; returns true.
    bool didFinishLaunchingWithOptions(const QVariantMap &launchOptions = {});
    void applicationWillEnterForeground();
    void applicationDidEnterBackground();

    // Rebuilds the four-tab root from scratch.
    void goMainTabbarVC();
    // The forced sign-out's root rebuild.
    void affirmGogin();
    // Makes `tabBar`, holding the four tab roots in their navigation
    // controllers with tab 0 selected, the root of a new pan-back
    // navigation controller at the window's root. The old root goes.
    void installTabRoot(CustomTabBarViewController *tabBar, const QList<ViewController *> &tabRoots);

    void getUUID();
    // Options of a newly made plain client: 20-second time-out, no extra headers.
    static HttpRequestOptions getAHTTPSessionManager();
    // Asks the server configuration and takes its customer-service switch.
    void requestAppInfo();

    // The reachability monitor's status handler.
    void reachabilityStatusChanged(int status);
    // The public-IP lookup's result handler; `stored` is what the defaults held at launch.
    void publicIpLookedUp(const QString &address, const QString &stored);
    // A reply of "/api/user/GetAppVersion" asked on the return to the foreground.
    void handleVersionReply(const QJsonObject &reply);

    // The customer-service message hub.
    void registerNotifications();
    void unregisterNotifications();
    void setupNotifiers();

    // App-wide state. Text properties are read and written whole under a lock.
    QPointer<CustomTabBarViewController> customTabBar;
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
    void launchOutsideClients(const QVariantMap &launchOptions);
    void lookUpPublicIp();

    QString agoNetStatues;
};
