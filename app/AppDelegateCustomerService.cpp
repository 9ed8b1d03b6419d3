// AppDelegate: the customer-service message hub's registration.
#include "app/AppDelegate.h"

#include "Common/AppState.h"
#include "platform/core/NotificationCenter.h"
#include "platform/views/Button.h"
#include "platform/views/Images.h"

namespace {

const QString serviceAccount = QStringLiteral("zczcigjpeugvbzc_440594");

}  // namespace

void AppDelegate::unregisterNotifications() { CustomerServiceClient::shared().removeChatManagerDelegate(this); }

void AppDelegate::registerNotifications()
{
    unregisterNotifications();
    CustomerServiceClient &client = CustomerServiceClient::shared();
    AppState *app = AppState::shared();
    if (client.unreadMessagesCount(serviceAccount) > 0) {
        app->isHaveKeFuMessage = true;
        if (!app->isInKeFuVC) {
            setxuanfuBtnHongDian();
            NotificationCenter::defaultCenter().post(QStringLiteral("haveMessageNotification"));
            NotificationCenter::defaultCenter().post(QStringLiteral("isHaveKeFuMessage"));
        }
    }
    client.addChatManagerDelegate(this);
}

void AppDelegate::setxuanfuBtnHongDian()
{
    View *floating = AppState::shared()->assistiveTouch;
    if (!floating)
        return;
    // The floating button's touch button fills it.
    const QImage redDot = Images::named(QStringLiteral("img_touzhu_gn_button_kefuxf_hongdian"));
    for (View *child : floating->subviews()) {
        if (auto *touchButton = qobject_cast<Button *>(child)) {
            for (Button::State state : {Button::State::Normal, Button::State::Disabled, Button::State::Highlighted})
                touchButton->setBackgroundImage(redDot, state);
            return;
        }
    }
}

void AppDelegate::setupNotifiers()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.removeObserver(this);
    center.addObserver(this, ApplicationLifecycle::didEnterBackgroundNotification,
                       [](const QVariant &) { CustomerServiceClient::shared().applicationDidEnterBackground(); });
    center.addObserver(this, ApplicationLifecycle::willEnterForegroundNotification,
                       [](const QVariant &) { CustomerServiceClient::shared().applicationWillEnterForeground(); });
}
