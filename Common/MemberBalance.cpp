/*
 * Carries the balance as the payload of one notification whose name is private to this file, so
 * sender and screens meet only through these two functions.
 */
#include "Common/MemberBalance.h"

#include "platform/core/NotificationCenter.h"

namespace {

const QString answeredNotification = QStringLiteral("memberBalanceAnswered");

}  // namespace

namespace MemberBalance {

void answered(const QString &balance) { NotificationCenter::defaultCenter().post(answeredNotification, balance); }

void observe(QObject *screen, std::function<void(const QString &balance)> show)
{
    NotificationCenter::defaultCenter().addObserver(
        screen, answeredNotification, [show = std::move(show)](const QVariant &balance) { show(balance.toString()); });
}

}  // namespace MemberBalance
