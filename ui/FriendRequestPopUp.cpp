#include "ui/FriendRequestPopUp.h"

#include "Common/AppHooks.h"
#include "platform/views/SystemAlert.h"

#include <QList>
#include <QSet>

#include <utility>

namespace {

struct Request {
    quint64 serial;
    QString from;
    std::function<void(bool accepted)> answer;
};

// The request on screen first, then those waiting their turn.
QList<Request> &requests()
{
    static QList<Request> queued;
    return queued;
}

// The accounts of those requests.
QSet<QString> &askers()
{
    static QSet<QString> accounts;
    return accounts;
}

void showFirst();

// The request on screen is over, answered or not: the next one shows.
Request takeShown()
{
    Request shown = requests().takeFirst();
    askers().remove(shown.from);
    if (!requests().isEmpty())
        showFirst();
    return shown;
}

void showFirst()
{
    const Request &first = requests().constFirst();
    const quint64 serial = first.serial;
    SystemAlert *alert = SystemAlert::show(QStringLiteral("提示"), QStringLiteral("收到好友请求：%1").arg(first.from),
                                           {QStringLiteral("拒绝"), QStringLiteral("来吧")},
                                           [](int index) { takeShown().answer(index == 1); });
    // An alert taken away without a press leaves its request unanswered.
    QObject::connect(alert, &QObject::destroyed, [serial] {
        if (!requests().isEmpty() && requests().constFirst().serial == serial)
            takeShown();
    });
}

}  // namespace

void installFriendRequestPopUp()
{
    requests().clear();
    askers().clear();
    AppHooks::installed().friendRequest = [](const QString &from, std::function<void(bool accepted)> answer) {
        static quint64 serials = 0;
        if (askers().contains(from))
            return;
        askers().insert(from);
        QList<Request> &queued = requests();
        queued.append({++serials, from, std::move(answer)});
        if (queued.size() == 1)
            showFirst();
    };
}
