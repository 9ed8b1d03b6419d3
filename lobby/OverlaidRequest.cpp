/*
 * Wraps the caller's two callbacks so that both go through one shared closing step for the veil,
 * then hands them to the client.
 */
#include "lobby/OverlaidRequest.h"

#include "Common/AFHttpRequestManager.h"
#include "ui/LoadVeil.h"

#include <QPointer>

LoadVeil *getUnderOverlay(AFHttpRequestManager &client, QObject *screen, const QString &url,
                          std::function<void(const QJsonObject &reply)> replied, std::function<void()> failed)
{
    LoadVeil *veil = LoadVeil::showForRequest(screen);
    // The QPointer turns null when the veil is deleted elsewhere first, so a later end of the
    // request does not touch a dead object.
    const auto end = [veil = QPointer<LoadVeil>(veil)] {
        if (veil)
            veil->dismissAndDelete();
    };
    client.httpGetManager(
        url, {}, screen,
        [end, replied = std::move(replied)](const QJsonValue &reply) {
            end();
            if (replied)
                replied(reply.toObject());
        },
        [end, failed = std::move(failed)](const QString &) {
            end();
            // `failed` is empty by default, and calling an empty std::function throws.
            if (failed)
                failed();
        });
    return veil;
}
