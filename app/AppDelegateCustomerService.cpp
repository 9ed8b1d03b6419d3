// AppDelegate: the customer-service message hub's registration.
#include "app/AppDelegate.h"

#include "platform/core/NotificationCenter.h"

namespace {

const QString serviceAccount = QStringLiteral("zczcigjpeugvbzc_440594");

}  // namespace

void AppDelegate::unregisterNotifications() { CustomerServiceClient::shared().removeChatManagerDelegate(this); }

void AppDelegate::registerNotifications()
{
    unregisterNotifications();
    CustomerServiceClient &client = CustomerServiceClient::shared();
    if (client.unreadMessagesCount(serviceAccount) > 0) {
        isHaveKeFuMessage = true;
        if (!isInKeFuVC) {
            NotificationCenter::defaultCenter().post(QStringLiteral("haveMessageNotification"));
            NotificationCenter::defaultCenter().post(QStringLiteral("isHaveKeFuMessage"));
        }
    }
    client.addChatManagerDelegate(this);
}

void AppDelegate::setupNotifiers()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(this, QStringLiteral("UIApplicationDidEnterBackgroundNotification"),
                       [](const QVariant &) { CustomerServiceClient::shared().applicationDidEnterBackground(); });
    center.addObserver(this, QStringLiteral("UIApplicationWillEnterForegroundNotification"),
                       [](const QVariant &) { CustomerServiceClient::shared().applicationWillEnterForeground(); });
}
