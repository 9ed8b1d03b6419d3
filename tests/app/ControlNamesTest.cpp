// Every control a screen reader can press on the member's roads is named as a
// sighted member reads it: none is nameless or named like a picture file.
#include "app/AppDelegate.h"
#include "platform/core/UserDefaults.h"
#include "platform/views/Images.h"
#include "platform/views/Window.h"
#include "tests/app/AppTestServer.h"
#include "tests/app/ClientChatProbe.h"
#include "tests/app/ReaderWalk.h"
#include "tests/app/ScreenReading.h"
#include "tests/fixtures/RechargeReplies.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

using namespace screen_reading;
using testing_support::waitUntil;

namespace {

// Named like a file: a picture's name, lower-case Latin joined by
// underscores or dashes, or ending in a screen size.
bool namedLikeAFile(const QString &name)
{
    static const QRegularExpression joined(QStringLiteral("^[a-z][a-z0-9]*([_-][a-z0-9]+)+(@\\dx)?(\\.[a-z]+)?$"));
    static const QRegularExpression sized(QStringLiteral("\\d+[x×]\\d+(@\\dx)?(\\.[a-z]+)?$"));
    return !Images::pathOf(name).isEmpty() || joined.match(name).hasMatch() || sized.match(name).hasMatch();
}

QString described(QAccessibleInterface *element)
{
    const QObject *object = element->object();
    return QStringLiteral("%1 '%2' at %3,%4")
        .arg(QString::fromLatin1(object ? object->metaObject()->className() : "?"), element->text(QAccessible::Name))
        .arg(element->rect().x())
        .arg(element->rect().y());
}

// What a screen reader finds wrong with the showing elements under
// `element`: a control with a press action or a field nameless or named like
// a file, a field inside a field.
void collectMisnamed(QAccessibleInterface *element, bool inField, QStringList &found)
{
    if (!element || element->state().invisible || element->state().offscreen)
        return;
    const bool field = element->role() == QAccessible::EditableText;
    const QString name = element->text(QAccessible::Name).trimmed();
    if ((field || offersPress(element)) && (name.isEmpty() || namedLikeAFile(name)))
        found << described(element);
    if (field && inField)
        found << QStringLiteral("a second node for one field: ") + described(element);
    for (int i = 0; i < element->childCount(); ++i)
        collectMisnamed(element->child(i), inField || field, found);
}

// Once the screen's replies are in and its views laid out, nothing on it is misnamed.
void expectNamed(const char *screen)
{
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList found;
    collectMisnamed(QAccessible::queryAccessibleInterface(Window::key()), false, found);
    EXPECT_TRUE(found.isEmpty()) << screen << ":\n" << found.join(u'\n').toStdString();
}

class ControlNames : public ReaderWalk {
protected:
    // Once the button `name` shows, scans `screen` and presses the button.
    static void scanThenPress(const char *screen, const QString &name)
    {
        ASSERT_TRUE(waitUntil([&name] { return named(name, QAccessible::Button) != nullptr; }, 20000))
            << describeShowing().toStdString();
        expectNamed(screen);
        ASSERT_TRUE(press(named(name, QAccessible::Button)));
    }
    // Presses 返回 until the tab bar's `tab` shows, and presses it.
    static void backToTab(const QString &tab)
    {
        for (int screens = 0; screens < 4 && !named(tab, QAccessible::Button); ++screens)
            ASSERT_NO_FATAL_FAILURE(pressWhenShown(QStringLiteral("返回")));
        ASSERT_NO_FATAL_FAILURE(pressWhenShown(tab));
    }
};

}  // namespace

// The roads of a member, from a fresh install, walked by presses alone: the
// first-launch guide, the home screen, the sign-in pop-up, the gift
// invitation, the grades, the rooms, a room with its guides, the betting
// panel's three pages and an alert over it, the recharge hub with its notice,
// the amount entry and the payment page, and the service chat.
TEST_F(ControlNames, NoControlOnTheMembersRoadsIsNamelessOrNamedLikeAFile)
{
    UserDefaults::standard().setBool(QStringLiteral("firstLaunch"), true);
    AppDelegate::shared()->goMainTabbarVC();
    ASSERT_NO_FATAL_FAILURE(pressGuidesUntilShown(QStringLiteral("北京28"), QAccessible::Button,
                                                  [] { expectNamed("a guide over the home screen"); }));
    expectNamed("the home screen");
    ASSERT_TRUE(press(named(QStringLiteral("北京28"), QAccessible::Button)));
    ASSERT_TRUE(waitUntil([] { return field(QStringLiteral("请输入账号")) != nullptr; })) << describeShowing().toStdString();
    expectNamed("the sign-in pop-up");
    ASSERT_TRUE(fill(QStringLiteral("请输入账号"), QStringLiteral("trial01")));
    ASSERT_TRUE(fill(QStringLiteral("请输入密码"), QStringLiteral("123456")));
    ASSERT_TRUE(press(named(QStringLiteral("登录"), QAccessible::Button)));
    ASSERT_NO_FATAL_FAILURE(scanThenPress("the gift invitation", QStringLiteral("残忍拒绝")));

    ASSERT_NO_FATAL_FAILURE(scanThenPress("the grades", QStringLiteral("初级房")));
    ASSERT_NO_FATAL_FAILURE(scanThenPress("the rooms", QStringLiteral("北京28好运厅")));

    ASSERT_NO_FATAL_FAILURE(pressGuidesUntilShown(QStringLiteral("投注"), QAccessible::Button,
                                                  [] { expectNamed("the room's guide"); }));
    expectNamed("the room");
    ASSERT_TRUE(press(named(QStringLiteral("投注"), QAccessible::Button)));
    ASSERT_NO_FATAL_FAILURE(pressGuidesUntilShown(QStringLiteral("投注金额"), QAccessible::EditableText,
                                                  [] { expectNamed("the betting panel's guide"); }));
    // Each page of the panel, once its heading alone shows.
    const QStringList pages{QStringLiteral("大小单双"), QStringLiteral("猜数字"), QStringLiteral("特殊玩法")};
    for (const QString &page : pages) {
        ASSERT_TRUE(waitUntil([&pages, &page] {
            return std::all_of(pages.cbegin(), pages.cend(), [&page](const QString &heading) {
                return (named(heading, QAccessible::StaticText) != nullptr) == (heading == page);
            });
        })) << describeShowing().toStdString();
        expectNamed(qPrintable(QStringLiteral("the betting panel's page ") + page));
        if (page != pages.last())
            ASSERT_TRUE(press(named(QStringLiteral("向右切换玩法"), QAccessible::Button)));
    }
    ASSERT_TRUE(press(named(QStringLiteral("投注"), QAccessible::Button)));
    ASSERT_TRUE(waitUntil([] { return named(QStringLiteral("确定"), QAccessible::Button) != nullptr; }))
        << "a bet without an amount is refused\n" << describeShowing().toStdString();
    expectNamed("an alert over the betting panel");
    ASSERT_TRUE(press(named(QStringLiteral("确定"), QAccessible::Button)));
    ASSERT_TRUE(press(named(QStringLiteral("关闭")))) << "the panel's backdrop";

    ASSERT_NO_FATAL_FAILURE(backToTab(QStringLiteral("充值")));
    ASSERT_NO_FATAL_FAILURE(pressGuidesUntilShown(QStringLiteral("去支付"), QAccessible::Button,
                                                  [] { expectNamed("the recharge hub's notice"); }));
    expectNamed("the recharge hub");
    ASSERT_TRUE(press(named(QStringLiteral("去支付"), QAccessible::Button)));
    ASSERT_TRUE(waitUntil([] { return field(QStringLiteral("请输入充值金额")) != nullptr; })) << describeShowing().toStdString();
    expectNamed("the amount entry");
    ASSERT_TRUE(fill(QStringLiteral("请输入充值金额"), QStringLiteral("100")));
    const qsizetype asked = app_testing::server().requests(recharge_replies::rechargePath).size();
    ASSERT_TRUE(press(named(QStringLiteral("下一步"), QAccessible::Button)));
    ASSERT_TRUE(app_testing::server().waitForRequests(recharge_replies::rechargePath, int(asked) + 1));
    ASSERT_TRUE(waitUntil([] { return named(QStringLiteral("下一步"), QAccessible::Button) == nullptr; }))
        << describeShowing().toStdString();
    expectNamed("the payment page");

    ASSERT_NO_FATAL_FAILURE(backToTab(QStringLiteral("首页")));
    ASSERT_NO_FATAL_FAILURE(pressWhenShown(QStringLiteral("客服")));
    ASSERT_TRUE(waitUntil([] { return !client_chat_probe::firstSender(app_testing::rootNavigation()).isEmpty(); }, 20000));
    expectNamed("the service chat");
}
