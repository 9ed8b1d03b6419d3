/*
 * Raises friend requests through the installed hook and checks the alert and the answer that come
 * back. Installing the pop-up fills the friendRequest hook; calling it with an account and a
 * callback puts up an alert, and its two buttons run the callback with false or true. Answers and
 * closing are waited for, not taken as immediate. The hooks are shared state, so each test empties
 * them at its end.
 */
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

// A null result means that no alert is on screen, which the tests also use as the sign that one
// has closed.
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
        // A list instead of a single bool also catches a button that answers twice.
        QList<bool> answers;
        ask(QStringLiteral("friend@127.0.0.1"), [&answers](bool yes) { answers.append(yes); });
        SystemAlert *alert = shownAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), QStringLiteral("提示"));
        EXPECT_EQ(alert->message(), QStringLiteral("收到好友请求：friend@127.0.0.1"));
        ASSERT_EQ(alert->buttons().size(), 2);
        EXPECT_EQ(alert->buttons().at(0)->title(), QStringLiteral("拒绝"));
        EXPECT_EQ(alert->buttons().at(1)->title(), QStringLiteral("来吧"));
        ASSERT_TRUE(view_testing::tap(view_testing::findButton(title)));
        // Both must hold before the next round, or shownAlert() could still find the alert of this
        // one.
        ASSERT_TRUE(testing_support::waitUntil([&] { return !answers.isEmpty() && !shownAlert(); }));
        EXPECT_EQ(answers, QList<bool>{accepted}) << qPrintable(title);
    }
    AppHooks::installed() = {};
}

// Five accounts ask at once: one alert at a time, each naming its account and
// answering it alone; asking again while open or waiting adds no alert.
TEST(FriendRequestPopUpTest, RequestsStandOneAtATimeEachNamingItsAccount)
{
    Animation::setInstant(true);
    Window::key()->show();
    installFriendRequestPopUp();
    const auto &ask = AppHooks::installed().friendRequest;
    QList<std::pair<QString, bool>> answers;
    const auto askFor = [&](const QString &from) {
        // The account is copied into the callback, which runs after askFor has returned.
        ask(from, [&answers, from](bool yes) { answers.append({from, yes}); });
    };
    const auto account = [](int i) { return QStringLiteral("friend%1@127.0.0.1").arg(i); };
    for (int i = 1; i <= 5; ++i)
        askFor(account(i));
    askFor(account(1));  // the one on screen
    askFor(account(4));  // one waiting
    QList<std::pair<QString, bool>> expected;
    for (int i = 1; i <= 5; ++i) {
        const QList<View *> shown = view_testing::findViews(
            [](View *v) { return qobject_cast<SystemAlert *>(v) && view_testing::isShown(v) && v->alpha() > 0; });
        ASSERT_EQ(shown.size(), 1) << i;
        auto *alert = static_cast<SystemAlert *>(shown.first());
        EXPECT_EQ(alert->message(), QStringLiteral("收到好友请求：") + account(i));
        // Accounts 2 and 4 are accepted with button 1; 1, 3 and 5 are refused with button 0.
        const bool accepted = i % 2 == 0;
        ASSERT_TRUE(view_testing::tap(alert->buttons().at(accepted ? 1 : 0)));
        expected.append({account(i), accepted});
        // Only the answer is waited for, so the next account's alert must already stand when the
        // next pass searches for it.
        ASSERT_TRUE(testing_support::waitUntil([&] { return answers.size() == i; }));
    }
    ASSERT_TRUE(testing_support::waitUntil([] { return !shownAlert(); }));
    EXPECT_EQ(answers, expected);

    // Once answered, the account may ask again.
    askFor(account(1));
    SystemAlert *again = shownAlert();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->message(), QStringLiteral("收到好友请求：") + account(1));
    again->press(0);
    ASSERT_TRUE(testing_support::waitUntil([] { return !shownAlert(); }));
    // Five first answers and this one; the two repeated requests added none.
    EXPECT_EQ(answers.size(), 6);
    AppHooks::installed() = {};
}
