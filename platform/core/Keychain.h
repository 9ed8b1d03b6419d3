#pragma once
#include <QString>
#include <optional>

// Generic-password items of the app in the desktop's secret store.
// Calls block until the store has answered, five seconds at most; no other
// work of the calling thread (timers, replies, notifications) runs meanwhile.
// A call past that deadline fails with a log line (a read finds no item), and
// so do the calls after it at once until the store answers it.
namespace Keychain {

// The service name the items are filed under.
QString service();
void setService(const QString &name);

bool setPassword(const QString &account, const QString &secret);
// nullopt when there is no item or the store cannot be reached.
std::optional<QString> password(const QString &account);
bool remove(const QString &account);

}  // namespace Keychain
