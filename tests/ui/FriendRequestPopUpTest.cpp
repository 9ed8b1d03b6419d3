#include "ui/FriendRequestPopUp.h"

#include "Common/AppHooks.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/SystemAlert.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QList>

#include <utility>

namespace {

SystemAlert *shownAlert()
{
    for (View *view : view_testing::findViews([](View *v) { return qobject_cast<SystemAlert *>(v); }))
        if (view_testing::isShown(view))
            return static_cast<SystemAlert *>(view);
    return nullptr;
}

}  // namespace

TEST(FriendRequestPopUpTest, TheAlertAsksAndEachButtonGivesItsAnswer)
{
    Animation::setInstant(true);
    Window::key()->show();
    installFriendRequestPopUp();
    const auto &ask = AppHooks::installed().friendRequest;
    ASSERT_TRUE(ask);
    for (const auto &[title, accepted] : QList<std::pair<QString, bool>>{{QStringLiteral("拒绝"), false},
                                                                          {QStringLiteral("来吧"), true}}) {
        QList<bool> answers;
        ask(QStringLiteral("friend@127.0.0.1"), [&answers](bool yes) { answers.append(yes); });
        SystemAlert *alert = shownAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), QStringLiteral("提示"));
        EXPECT_EQ(alert->message(), QStringLiteral("收到好友请求"));
        ASSERT_EQ(alert->buttons().size(), 2);
        EXPECT_EQ(alert->buttons().at(0)->title(), QStringLiteral("拒绝"));
        EXPECT_EQ(alert->buttons().at(1)->title(), QStringLiteral("来吧"));
        ASSERT_TRUE(view_testing::tap(view_testing::findButton(title)));
        ASSERT_TRUE(testing_support::waitUntil([&] { return !answers.isEmpty() && !shownAlert(); }));
        EXPECT_EQ(answers, QList<bool>{accepted}) << qPrintable(title);
    }
    AppHooks::installed() = {};
}
