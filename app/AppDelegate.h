#pragma once
#include "platform/net/HttpSession.h"
#include "platform/outside/CustomerServiceClient.h"
#include "platform/views/ApplicationLifecycle.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <optional>

class CustomTabBarViewController;
class ViewController;

// The application delegate: starts the app, fills the app-wide state
// (AppState) and installs the hooks through which the floors below it
// reach it (AppHooks).
class AppDelegate : public QObject, public CustomerServiceClient::ChatManagerDelegate, public ApplicationDelegate {
    Q_OBJECT
public:
    // The process's delegate; made on first use.
    static AppDelegate *shared();

    // Before the application object: chooses its event loop, and starts on a
    // worker thread what the first frame waits for, the font configuration,
    // so that it has a head start; once, and again by the launch sequence if
    // not yet.
    static void prepareLaunch();
    // The launch sequence; returns true. Running it again (as tests do)
    // registers nothing twice.
    // Shows the window with the four-tab root; the rest of the launch (the
    // outside clients, the launch flags, reachability, the device id and the
    // public-IP lookup) follows once the first frame has painted, then
    // launchFinished is emitted.
    bool didFinishLaunchingWithOptions(const QVariantMap &launchOptions = {});
    void applicationWillEnterForeground() override;
    void applicationDidEnterBackground() override;

    // Rebuilds the four-tab root from scratch.
    void goMainTabbarVC();
    // The forced sign-out's root rebuild.
    void affirmGogin();
    // Makes `tabBar`, holding the four tab roots in their navigation
    // controllers with tab 0 selected, the root of a new pan-back
    // navigation controller at the window's root. The old root goes.
    void installTabRoot(CustomTabBarViewController *tabBar, const QList<ViewController *> &tabRoots);
    // The four-tab root of the app-wide state.
    CustomTabBarViewController *customTabBar() const;

    void getUUID();
    // Options of a newly made plain client: the request time-out, no extra headers.
    static HttpRequestOptions getAHTTPSessionManager();
    // Asks the server configuration and takes its customer-service switch.
    void requestAppInfo();
    // Touches that no view took: tidies the WeChat account-setting panel.
    void touchesEnded();

    // The reachability monitor's status handler.
    void reachabilityStatusChanged(int status);
    // The public-IP lookup's result handler; `stored` is what the defaults held at launch.
    void publicIpLookedUp(const QString &address, const QString &stored);
    // A reply of "/api/user/GetAppVersion" asked on the return to the foreground.
    void handleVersionReply(const QJsonObject &reply);

    // What the customer-service client starts with: its keys, its server
    // (the settings "customerServiceHost" and "customerServicePort", by
    // default the chat server's) and the desk's account space there
    // ("customerServiceDomain"), apart from the room chat's accounts.
    static CustomerServiceClient::Options customerServiceOptions();
    // The customer-service message hub: listens to the client for the whole run.
    void registerNotifications();
    // Stops listening, then announces service messages left unread.
    void unregisterNotifications();
    // Registers once, however often it is called.
    void setupNotifiers();
    void appDidEnterBackgroundNotif();
    // The badge back to 0, then the client's foreground.
    void appWillEnterForeground();
    // Puts the red dot on the floating service button, when there is one.
    void setxuanfuBtnHongDian();
    void messagesDidReceive(const QList<CustomerServiceClient::Message> &messages) override;
    void cmdMessagesDidReceive(const QList<CustomerServiceClient::Message> &messages) override;
    // A desk notice ("weichat" {"notification": true} in the ext), not a message from customer service.
    static bool isNotificationMessage(const CustomerServiceClient::Message &message);
    // The new-message sound and a vibration, at most once in 3 s.
    void _playSoundAndVibration();
    // A local notification of the first message, and the badge one up.
    void _showNotificationWithMessage(const QList<CustomerServiceClient::Message> &messages);

signals:
    void launchFinished();

private:
    void finishLaunching(const QVariantMap &launchOptions);
    AppDelegate() = default;
    void installHooks();
    void launchOutsideClients(const QVariantMap &launchOptions);
    void lookUpPublicIp();
    // The waiting flag; unless the service chat is open, the red dot and the two notifications.
    void announceServiceMessage();

    QString agoNetStatues;
    std::optional<qint64> lastPlaySoundDate;  // ms since 1970
    QPointer<ApplicationLifecycle> m_lifecycle;
};
