// Every control a screen reader can press on the member's roads is named as a
// sighted member reads it: none is nameless or named like a picture file.
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/LCPanNavigationController.h"
#include "Common/XMPPManager.h"
#include "account/SignInPopUp.h"
#include "account/loginView.h"
#include "app/AppDelegate.h"
#include "app/CustomTabBarViewController.h"
#include "chatroom/views/BettingPanel.h"
#include "chatroom/views/ChatRoomViewController.h"
#include "lobby/HallViewController.h"
#include "lobby/HouseGradesViewController.h"
#include "lobby/HouseListViewController.h"
#include "platform/core/UserDefaults.h"
#include "platform/outside/CustomerServiceClient.h"
#include "platform/views/Button.h"
#include "platform/views/Images.h"
#include "platform/views/TableView.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/app/AppTestServer.h"
#include "tests/app/ClientChatProbe.h"
#include "tests/fixtures/local/LocalOperator.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/AlertTesting.h"
#include "ui/LoadVeil.h"
#include "wallet/RechargeVC.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QRegularExpression>

using testing_support::waitUntil;

namespace {

ViewController *topScreen() { return app_testing::rootNavigation()->topViewController(); }

bool veilGone()
{
    return waitUntil([] { return view_testing::findViews([](View *v) { return qobject_cast<LoadVeil *>(v); }).isEmpty(); });
}

bool offersPress(QAccessibleInterface *element)
{
    QAccessibleActionInterface *actions = element->actionInterface();
    return actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
}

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

// The local run as scripts/run starts it: its chat server and desk, the
// local operator's handlers, a guest on a fresh install.
class ControlNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!chat)
            chat = new ProsodyFixture(ProsodyFixture::LocalRun{});
        ASSERT_TRUE(chat->isRunning()) << qPrintable(chat->log());
        app_testing::launchApp();
        AppState::shared()->networkStatus = QStringLiteral("WiFi");
        Common::loginQuit();
        chat->useAsChatServer();
        const QByteArray desk = "http://127.0.0.1:" + QByteArray::number(chat->adminPort());
        qputenv("TAVORAN_LOCAL_SERVICE_SWITCH", "1");
        qputenv("TAVORAN_customerServiceApiBase", desk);
        qputenv("TAVORAN_customerServiceFormOrigin", "http://localhost:" + QByteArray::number(chat->adminPort()));
        FakeOperator &server = app_testing::server();
        server.clear();
        const QString served = local.serve(server, LocalOperator::defaultDataSetFile(), chat->adminPort());
        ASSERT_TRUE(served.isNull()) << served.toStdString();
        ASSERT_TRUE(CustomerServiceClient::shared().initializeSDK(AppDelegate::customerServiceOptions()).isNull());
    }
    void TearDown() override
    {
        CustomerServiceClient::shared().logout(true);
        for (const char *name : {"TAVORAN_LOCAL_SERVICE_SWITCH", "TAVORAN_customerServiceApiBase",
                                 "TAVORAN_customerServiceFormOrigin"})
            qunsetenv(name);
        XMPPManager::sharedManager()->disconnect();
        Common::loginQuit();
        app_testing::server().clear();
        app_testing::rebuildRoot();
    }
    static void TearDownTestSuite()
    {
        delete chat;
        chat = nullptr;
    }

    inline static ProsodyFixture *chat = nullptr;
    LocalOperator local;
};

}  // namespace

// The roads of a member, from a fresh install: the first-launch guide, the
// home screen and its notice, the sign-in pop-up, the gift invitation, the
// grades, the rooms, a room with its guide, the betting panel's three pages
// with its guide and an alert, the recharge hub with its notice and its pay
// row, and the service chat.
TEST_F(ControlNames, NoControlOnTheMembersRoadsIsNamelessOrNamedLikeAFile)
{
    UserDefaults::standard().setBool(QStringLiteral("firstLaunch"), true);
    AppDelegate::shared()->goMainTabbarVC();
    CustomTabBarViewController *tabBar = AppDelegate::shared()->customTabBar();
    auto *home = qobject_cast<HallViewController *>(tabBar->viewControllers().value(0)->viewControllers().value(0));
    ASSERT_TRUE(home);
    ASSERT_TRUE(waitUntil([home] { return home->backTiShiImg && !home->backTiShiImg->image().isNull(); }));
    expectNamed("the first-launch guide");
    home->backTiShiImgPressed();
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    ASSERT_TRUE(veilGone());
    if (!alert_testing::alertLabels().isEmpty()) {
        expectNamed("the home screen's notice");
        ASSERT_TRUE(alert_testing::pressOk());
    }
    expectNamed("the home screen");

    const QList<View *> lottery = view_testing::findViews([](View *v) { return v->tag() == 1001 && qobject_cast<Button *>(v); });
    ASSERT_EQ(lottery.size(), 1);
    ASSERT_TRUE(view_testing::tap(lottery.first()));
    const auto signInShown = [tabBar] {
        return tabBar->signIn() && tabBar->signIn()->logView && view_testing::isShown(tabBar->signIn()->logView);
    };
    ASSERT_TRUE(waitUntil(signInShown));
    expectNamed("the sign-in pop-up");
    loginView *form = tabBar->signIn()->logView;
    ASSERT_TRUE(view_testing::typeInto(form->acountField, QStringLiteral("trial01")));
    ASSERT_TRUE(view_testing::typeInto(form->passWordField, QStringLiteral("123456")));
    ASSERT_TRUE(waitUntil([form] { return form->loginBtn->isUserInteractionEnabled(); }));
    ASSERT_TRUE(view_testing::tap(form->loginBtn));
    ASSERT_TRUE(waitUntil([] { return qobject_cast<HouseGradesViewController *>(topScreen()); }));
    Button *refuse = nullptr;
    ASSERT_TRUE(waitUntil([&refuse] { return (refuse = view_testing::findButton(QStringLiteral("残忍拒绝"))); }));
    expectNamed("the gift invitation");
    ASSERT_TRUE(view_testing::tap(refuse));

    auto *grades = qobject_cast<HouseGradesViewController *>(topScreen());
    ASSERT_TRUE(waitUntil([grades] { return grades->dataArr().size() >= 2; }) && veilGone());
    expectNamed("the grades");
    ASSERT_TRUE(view_testing::tap(view_testing::findButton(grades->dataArr().first().title())));
    ASSERT_TRUE(waitUntil([] { return qobject_cast<HouseListViewController *>(topScreen()); }));
    auto *list = qobject_cast<HouseListViewController *>(topScreen());
    ASSERT_TRUE(waitUntil([list] { return list->dataArr().size() >= 2; }) && veilGone());
    expectNamed("the rooms");
    ASSERT_TRUE(view_testing::tap(view_testing::findButton(list->dataArr().first().title())));

    ASSERT_TRUE(waitUntil([] { return qobject_cast<ChatRoomViewController *>(topScreen()); }));
    auto *room = qobject_cast<ChatRoomViewController *>(topScreen());
    ASSERT_TRUE(waitUntil([room] { return room->room()->isGetPlayOddsSucc() && !room->touZhuPanel->isFillingPickers(); }));
    const auto guideAway = [room](const char *guide) {
        if (!room->backTiShiImg)
            return;
        expectNamed(guide);
        ASSERT_TRUE(view_testing::tap(room->backTiShiImg));
        ASSERT_TRUE(waitUntil([room] { return !room->backTiShiImg; }));
    };
    ASSERT_NO_FATAL_FAILURE(guideAway("the room's guide"));
    expectNamed("the room");
    BettingPanel *panel = room->touZhuPanel;
    ASSERT_TRUE(view_testing::tap(room->touZhuBtn));
    ASSERT_TRUE(waitUntil([panel] { return panel->isOpen() || !alert_testing::alertLabels().isEmpty(); }));
    if (panel->isOpen()) {
        ASSERT_NO_FATAL_FAILURE(guideAway("the betting panel's guide"));
        for (const char *page : {"the betting panel's first page", "its second page", "its third page"}) {
            expectNamed(page);
            panel->touRightBtnClick();
        }
        panel->textField()->setText({});
        ASSERT_TRUE(view_testing::tap(panel->touZhuButton()));
        ASSERT_TRUE(waitUntil([] { return !alert_testing::alertLabels().isEmpty(); }));
    }
    expectNamed("an alert over the room");
    ASSERT_TRUE(alert_testing::pressOk());

    LCPanNavigationController *navigation = app_testing::rootNavigation();
    navigation->popToRootViewController(false);
    ASSERT_TRUE(view_testing::tap(tabBar->tabView->viewWithTag(101)));
    auto *hub = qobject_cast<RechargeVC *>(tabBar->viewControllers().value(1)->viewControllers().value(0));
    ASSERT_TRUE(hub && waitUntil([hub] { return hub->channels().onlineCount() > 0; }));
    ASSERT_TRUE(waitUntil([] { return AppState::shared()->state == 0; }) && testing_support::waitUntilAnswered());
    ASSERT_TRUE(waitUntil([tabBar] { return tabBar->czmask != nullptr; }));
    expectNamed("the recharge hub's notice");
    hub->removeLayerMask();
    expectNamed("the recharge hub");
    // The pay button's row, below the local run's channels.
    hub->tabelView->scrollToRow({0, hub->channels().onlineCount()}, TableView::ScrollPosition::None, false);
    expectNamed("the recharge hub's pay row");
    navigation->popToRootViewController(false);

    tabBar->setSelectedIndex(0);
    home->keFuMenuBtnClick();
    ASSERT_TRUE(waitUntil([navigation] { return !client_chat_probe::firstSender(navigation).isEmpty(); }, 20000));
    expectNamed("the service chat");
    navigation->popToRootViewController(false);
}
