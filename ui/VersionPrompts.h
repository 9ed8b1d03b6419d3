#pragma once
#include <QJsonObject>
#include <functional>

// What the app does with a reply of "/api/user/GetAppVersion", asked by the
// home screen and on every return to the foreground.
namespace VersionPrompts {

// Who asked: each sends its own builds to the fixed update page.
enum class Asker { ReturnToForeground, HomeScreen };

// Nothing unless the reply is valid (flag 1) and offers a version newer than
// the running one (a.bc rule). Without automatic update ("ios_auto_isenable"
// "0") the download prompt opens "ios_url". Otherwise the version is
// recorded in netVersion and the alert "检测到有新版本" opens the fixed update
// page (the asker's sibling builds) or the install address, which is computed
// into versionUrl; `beforeInstallAlert` runs just before that last alert.
// Only http and https addresses are opened.
void answer(const QJsonObject &reply, Asker asker, const std::function<void()> &beforeInstallAlert = {});

}  // namespace VersionPrompts
