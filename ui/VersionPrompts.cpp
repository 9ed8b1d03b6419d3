/*
 * Filters a version reply step by step, then picks one of three prompts: the download prompt, the
 * fixed page alert or the install alert. The last two first record the offered version in the
 * shared AppState, where VersionGate::passes reads it and starts to hold back taps.
 */
#include "ui/VersionPrompts.h"

#include "Common/AppState.h"
#include "Common/AppVersion.h"
#include "platform/core/Strings.h"
#include "ui/CustomAlertView.h"

#include <QUrl>

namespace VersionPrompts {

void answer(const QJsonObject &reply, Asker asker, const std::function<void()> &beforeInstallAlert)
{
    if (Strings::integerValue(reply.value(QStringLiteral("flag"))) != 1)
        return;
    const float offered = float(Strings::doubleValue(reply.value(QStringLiteral("ios_version"))));
    if (!(AppVersion::runningValue() < offered))
        return;
    const QString iosUrl = Strings::textForm(reply.value(QStringLiteral("ios_url")));
    // This path returns before netVersion is written, so the offer alone does not make VersionGate
    // hold back taps.
    if (Strings::textForm(reply.value(QStringLiteral("ios_auto_isenable"))) == QStringLiteral("0")) {
        CustomAlertView::sharedAlert()->urlDownViewclickOkBlock(
            [iosUrl](const QString &) { AppVersion::openUpdateAddress(QUrl(iosUrl)); });
        return;
    }
    AppState *app = AppState::shared();
    app->netVersion = offered;
    const QString title = QStringLiteral("提示");
    const QString text = QStringLiteral("检测到有新版本");
    const QString bundleIdentifier = AppVersion::bundleIdentifier();
    const bool fixedPage = asker == Asker::HomeScreen ? AppVersion::updatesFromFixedPageAtHome(bundleIdentifier)
                                                      : AppVersion::updatesFromFixedPageOnReturn(bundleIdentifier);
    if (fixedPage) {
        CustomAlertView::sharedAlert()->alertViewWithTitle(
            title, text, [](const QString &) { AppVersion::openUpdateAddress(AppVersion::fixedUpdatePage()); });
        return;
    }
    // Without an address versionUrl keeps its earlier value, and the alert below opens that one.
    if (const auto address = AppVersion::installAddress(iosUrl, bundleIdentifier))
        app->versionUrl = *address;
    if (beforeInstallAlert)
        beforeInstallAlert();
    // Reads versionUrl when the alert is answered, so a value stored in the meantime is the one
    // opened.
    CustomAlertView::sharedAlert()->alertViewWithTitle(
        title, text, [app](const QString &) { AppVersion::openUpdateAddress(QUrl(app->versionUrl.get())); });
}

}  // namespace VersionPrompts
