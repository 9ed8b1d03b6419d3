#include "account/RegisterCustomerService.h"

#include "Common/AppSettings.h"
#include "Common/AppState.h"
#include "customer_service/HDMessageViewController.h"
#include "customer_service/KeFuViewController.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/outside/CustomerServiceClient.h"
#include "platform/views/Button.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ViewController.h"
#include "ui/CustomAlertView.h"

#include <QJsonValue>
#include <QPointer>
#include <QUuid>

namespace {

const QString entryServiceAccount = QStringLiteral("zczcigjpeugvbzc_440594");
const QString guestNameKey = QStringLiteral("randomHuanXinUser");

void enable(Button *button, bool enabled)
{
    if (button)
        button->setUserInteractionEnabled(enabled);
}

void goLoginKeFu(QPointer<ViewController> screen, const QString &userName, const QString &password,
                 QPointer<Button> kefubutton)
{
    dispatch::globalAsync([screen, userName, password, kefubutton] {
        CustomerServiceClient &client = CustomerServiceClient::shared();
        const QString error = client.isLoggedInBefore() ? QString() : client.login(userName, password);
        // Screens are made on the main thread only.
        dispatch::mainAsync([screen, error, kefubutton] {
            if (!error.isNull()) {
                enable(kefubutton, true);
                CustomAlertView::sharedAlert()->alertViewWithTitle(
                    QStringLiteral("提示"), QStringLiteral("客服连接失败"),
                    [kefubutton](const QString &) { enable(kefubutton, true); });
                return;
            }
            if (screen && screen->navigationController())
                screen->navigationController()->pushViewController(new HDMessageViewController(entryServiceAccount), true);
            enable(kefubutton, true);
        });
    });
}

}  // namespace

namespace RegisterCustomerService {

void lianxikefu(ViewController *screen, Button *kefubutton)
{
    QPointer<Button> button = kefubutton;
    enable(button, false);
    const qint64 path = Strings::integerValue(QJsonValue(AppState::shared()->hxisenable.get()));
    if (path == 0) {
        auto *chat = new KeFuViewController;
        chat->isFromRegistView = true;
        screen->presentViewController(chat, true);
        enable(button, true);
        return;
    }
    if (path != 1) {
        enable(button, true);
        return;
    }
    const QString guestPassword = AppSettings::value(QStringLiteral("customerServiceGuestPassword"));
    QString guest = UserDefaults::standard().stringForKey(guestNameKey);
    if (guest.isEmpty()) {
        const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().left(8);
        if (!CustomerServiceClient::shared().registerUser(name, guestPassword).isNull()) {
            enable(button, true);
            return;
        }
        UserDefaults::standard().setString(guestNameKey, name);
        UserDefaults::standard().synchronize();
        guest = name;
    }
    goLoginKeFu(screen, guest, guestPassword, button);
}

}  // namespace RegisterCustomerService
