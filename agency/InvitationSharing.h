#pragma once

class QObject;
class ShareResouseModel;

// Shares an invitation through the sharing client: the sheet of targets
// (WeChat chat, WeChat Moments, SMS, e-mail), then the outcome in a system
// alert ("分享成功", or "分享失败" with the error). The outcome is dropped
// once `context` has gone.
namespace InvitationSharing {

void share(const ShareResouseModel &model, QObject *context);

}  // namespace InvitationSharing
