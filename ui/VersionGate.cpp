/*
 * Compares the version recorded in AppState with the running one; a refused tap ends in an alert
 * whose handler reads versionUrl only when answered.
 */
#include "ui/VersionGate.h"

#include "Common/AppState.h"
#include "Common/AppVersion.h"
#include "ui/CustomAlertView.h"

#include <QUrl>

namespace VersionGate {

bool passes()
{
    AppState *app = AppState::shared();
    // Zero stands for no version recorded yet.
    if (app->netVersion == 0 || app->netVersion <= AppVersion::runningValue())
        return true;
    CustomAlertView::sharedAlert()->alertViewWithTitle(
        QStringLiteral("提示"), QStringLiteral("检测到有新版本"),
        [app](const QString &) { AppVersion::openUpdateAddress(QUrl(app->versionUrl.get())); });
    return false;
}

}  // namespace VersionGate
