#pragma once
#include <QString>

namespace chat_testing {

// How long a test waits for a log-in or a reconnect to report: each reports by its connect
// deadline however slow the server is, and this is that deadline and a margin for the report
// to arrive on a busy machine.
int reportDeadlineMs();

// Signs the transport in and gives the first result it reports ("连接成功", "登录失败", ...),
// or an empty text when nothing was reported by reportDeadlineMs().
QString logIn(const QString &user, const QString &password, const QString &resource);

}  // namespace chat_testing
