#include "ui/FriendRequestPopUp.h"

#include "Common/AppHooks.h"
#include "platform/views/SystemAlert.h"

void installFriendRequestPopUp()
{
    AppHooks::installed().friendRequest = [](const QString &, std::function<void(bool accepted)> answer) {
        SystemAlert::show(QStringLiteral("提示"), QStringLiteral("收到好友请求"),
                          {QStringLiteral("拒绝"), QStringLiteral("来吧")},
                          [answer = std::move(answer)](int index) { answer(index == 1); });
    };
}
