#include "customer_service/KeFuEntry.h"

#include "Common/AppState.h"
#include "customer_service/KeFuViewController.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Strings.h"
#include "platform/views/Button.h"
#include "platform/views/ImageView.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ProgressHud.h"

#include <QJsonValue>

namespace KeFuEntry {

ProgressHud *initHub(View *view)
{
    auto *hud = new ProgressHud(view);
    hud->setMinSize(QSizeF(120, 120));
    hud->setLabelText(QStringLiteral("正在连接客服中..."));
    auto *check = new ImageView(QRectF(0, 0, 37, 37));
    check->setImageNamed(QStringLiteral("img_hud_gou"));
    hud->setCustomView(check);
    hud->setMode(ProgressHud::Mode::CustomView);
    return hud;
}

void open(const Entry &entry)
{
    if (entry.hud)
        entry.hud->show(true);
    if (entry.button)
        entry.button->setUserInteractionEnabled(false);
    const auto done = [hud = entry.hud, button = entry.button] {
        if (hud)
            hud->hide(true);
        if (button)
            button->setUserInteractionEnabled(true);
    };
    if (Strings::integerValue(QJsonValue(AppState::shared()->hxisenable.get())) != 0) {
        if (entry.openClient)
            entry.openClient();
        return done();
    }
    auto *chat = new KeFuViewController;
    if (entry.prepareChat)
        entry.prepareChat(*chat);
    QPointer<KeFuViewController> opened(chat);
    dispatch::mainAsync([host = entry.host, navigation = entry.navigation, opened, done] {
        if (!host || !navigation) {
            delete opened.data();
            return;
        }
        navigation->pushViewController(opened, true);
        done();
    });
}

}  // namespace KeFuEntry
