#pragma once
#include <QString>

#include <functional>

class QObject;

// The balance that an answer changing the member's money brought ("959.00"),
// told to every screen showing the balance, wherever the member is by then.
namespace MemberBalance {

void answered(const QString &balance);
// `show` gets each balance answered while `screen` lives.
void observe(QObject *screen, std::function<void(const QString &balance)> show);

}  // namespace MemberBalance
