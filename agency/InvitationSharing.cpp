/*
 * Turns an invitation into share content, lets the user pick a target on a sheet, and hands both
 * to the sharing client, which reports back to showOutcome().
 */
#include "agency/InvitationSharing.h"

#include "agency/ShareResouseModel.h"
#include "agency/ShareSheet.h"
#include "platform/outside/SharingClient.h"
#include "platform/views/Images.h"
#include "platform/views/SystemAlert.h"

#include <QPointer>

namespace {

// Its text, title and link; the picture by its address, or the app icon without one.
SharingClient::ShareContent contentOf(const ShareResouseModel &model)
{
    SharingClient::ShareContent content;
    content.text = model.intro;
    content.title = model.title;
    content.link = QUrl(model.shareurl);
    if (model.imgurl.isEmpty())
        content.image = Images::named(QStringLiteral("img_gy_zelkicon"));
    else
        content.imageUrl = QUrl(model.imgurl);
    return content;
}

void showOutcome(SharingClient::ResponseState state, const QString &error)
{
    // A state that is neither success nor failure ends without an alert.
    if (state == SharingClient::ResponseState::Success)
        SystemAlert::show(QStringLiteral("分享成功"), {}, {QStringLiteral("确定")});
    else if (state == SharingClient::ResponseState::Fail)
        SystemAlert::show(QStringLiteral("分享失败"), error, {QStringLiteral("OK")});
}

}  // namespace

namespace InvitationSharing {

void share(const ShareResouseModel &model, QObject *context)
{
    // Built before the sheet opens and copied into the callback, so `model` need not outlive this
    // call.
    const SharingClient::ShareContent content = contentOf(model);
    // The choice comes later, when the context may be gone; the guarded pointer is then null and
    // nothing is shared.
    QPointer<QObject> owner(context);
    ShareSheet::show({ShareSheet::Target::WeChatChat, ShareSheet::Target::WeChatMoments, ShareSheet::Target::Sms,
                      ShareSheet::Target::Email},
                     [content, owner](ShareSheet::Target target) {
                         if (owner)
                             SharingClient::shared().share(content, target, owner, &showOutcome);
                     });
}

}  // namespace InvitationSharing
