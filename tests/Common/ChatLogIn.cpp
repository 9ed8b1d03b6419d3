/*
 * Turns the manager's callback log-in into a blocking call: logIn() starts it, then waits until
 * the callback has stored a text or reportDeadlineMs() has passed.
 */
#include "tests/Common/ChatLogIn.h"

#include "Common/XMPPManager.h"
#include "tests/support/TestSupport.h"

#include <QObject>

namespace chat_testing {

int reportDeadlineMs() { return XMPPManager::sharedManager()->connectTimeoutMs() + 15000; }

QString logIn(const QString &user, const QString &password, const QString &resource)
{
    QString result;
    QObject waiting;
    XMPPManager::sharedManager()->loginWithUserName(user, password, resource, &waiting,
                                                    [&result](const QString &text) {
                                                        // Later reports must not replace the first, and an
                                                        // empty one does not end the wait.
                                                        if (result.isEmpty())
                                                            result = text;
                                                    });
    testing_support::waitUntil([&] { return !result.isEmpty(); }, reportDeadlineMs());
    return result;
}

}  // namespace chat_testing
