// The customer-service message hub: what a service message does, in front
// and behind, with the client against the chat server's service desk.
#include "Common/AppState.h"
#include "app/AppDelegate.h"
#include "app/CustomTabBarViewController.h"
#include "customer_service/SuspensionAssistiveTouch.h"
#include "lobby/HallViewController.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/app/AppTestServer.h"
#include "tests/fixtures/HallReplies.h"
#include "platform/core/Clock.h"
#include "platform/media/SoundOutput.h"
#include "platform/media/Sounds.h"
#include "platform/outside/CustomerServiceClient.h"
#include "platform/outside/LocalNotifications.h"
#include "platform/views/Application.h"
#include "platform/views/ApplicationLifecycle.h"
#include "platform/views/Button.h"
#include "platform/views/Images.h"
#include "tests/fixtures/desk/ServiceDesk.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"
#include "tests/platform/outside/FakeNotificationService.h"
#include "tests/platform/outside/PrivateBus.h"
#include "tests/support/PostedNotifications.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QJsonArray>
#include <QSignalSpy>
#include <QWidget>

#include <memory>

using testing_support::waitUntil;
using Message = CustomerServiceClient::Message;

namespace {

// Serves as both sender and conversation of the messages built here, and is the account whose
// unread count the later cases ask for.
const QString serviceAccount = QStringLiteral("zczcigjpeugvbzc_440594");
const QString redDot = QStringLiteral("img_touzhu_gn_button_kefuxf_hongdian");

// Stands in for the sound device and notes what would have been heard. The Finished callback is
// dropped, so nothing that waits for the end of a sound runs.
class RecordingOutput : public SoundOutput {
public:
    void play(const QUrl &file, Finished) override { played << file; }
    void vibrate() override { ++vibrations; }
    QList<QUrl> played;
    int vibrations = 0;
};

// Builds a message by hand, for cases that call the hub directly instead of going through the
// server. Each one has the same id, so these messages differ in kind, text and ext alone.
Message serviceMessage(int kind, const QString &text, const QJsonObject &ext = {})
{
    Message message;
    message.messageId = QStringLiteral("m");
    message.from = serviceAccount;
    message.conversationId = serviceAccount;
    message.body.kind = kind;
    message.body.text = text;
    message.ext = ext;
    return message;
}

// How many of the floating button's three states show the red dot.
int redDots(Button *button)
{
    // Each comparison adds 0 or 1, so 3 means that the dot shows in all the states and 0 that it
    // shows in none.
    int count = 0;
    for (Button::State state : {Button::State::Normal, Button::State::Disabled, Button::State::Highlighted})
        count += Images::nameOf(button->backgroundImage(state)) == redDot;
    return count;
}

// Sets up the hub with a hand-driven clock, a recording sound output and a floating button of the
// case's own. The chat server is shared by the suite, while the app, its state and the client are
// shared by the process, so TearDown() puts back the shared state that a case changes.
class ServiceHubTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new ProsodyFixture(QStringLiteral("10.0.0.8")); }
    static void TearDownTestSuite() { delete server; }

    void SetUp() override
    {
        ASSERT_TRUE(server->isRunning()) << qPrintable(server->log());
        // The hub remembers its last sound for the process: each case starts far after the last.
        static qint64 base = 0;
        // The base is static and grows by 1,000,000,000 ms a case: the first starts at
        // 1,000,000,000 and the second at 2,000,000,000, far more than the hub's three seconds
        // between sounds.
        base += 1000000000;
        now = base;
        Clock::setSource([this] { return now; });
        server->useAsServiceDesk();
        // Comes after useAsServiceDesk(), so that the client starts with this server already set
        // as its desk.
        ASSERT_TRUE(client().initializeSDK(AppDelegate::customerServiceOptions()).isNull());
        Sounds::setOutput(&sounds);
        app()->registerNotifications();
        appState()->assistiveTouch = floating;
    }
    void TearDown() override
    {
        // The output is a member of the fixture and goes with it, so the process must let go of it
        // here.
        Sounds::setOutput(nullptr);
        appState()->assistiveTouch = nullptr;
        appState()->isHaveKeFuMessage = false;
        appState()->isInKeFuVC = false;
        Application::setApplicationIconBadgeNumber(0);
        // The private bus ends with the case; later notifications must not be sent to it.
        LocalNotifications::useSessionBus();
        // A home screen left by a launch would replace a later case's button with its own.
        if (AppState::shared()->customTabBar) {
            // Replacing the root lets the old tab bar go, but not at once: the wait ends when the
            // app state's pointer to it has become null.
            Window::key()->setRootViewController(new ViewController);
            EXPECT_TRUE(waitUntil([] { return !AppState::shared()->customTabBar; }));
        }
    }

    static AppDelegate *app() { return AppDelegate::shared(); }
    static AppState *appState() { return AppState::shared(); }
    static CustomerServiceClient &client() { return CustomerServiceClient::shared(); }
    static ServiceDesk desk() { return ServiceDesk(server->adminPort()); }

    // The shared client signed up and logged in as a new visitor.
    static QString loggedIn()
    {
        static int count = 0;
        // The server keeps its accounts from case to case, so each call makes a new name from a
        // counter and the process id: the first call in process 4242 gives hub1x4242.
        const QString user = QStringLiteral("hub%1x%2").arg(++count).arg(QCoreApplication::applicationPid());
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(client().registerUser(user, QStringLiteral("pw")).isNull());
        EXPECT_TRUE(client().login(user, QStringLiteral("pw")).isNull());
        return user;
    }
    // The app in front, taking input.
    void activate()
    {
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        // Activation is up to the window system and arrives through the event loop, so the case
        // must wait for it before it sends messages as the app in front.
        ASSERT_TRUE(waitUntil([] { return ApplicationLifecycle::applicationState() == ApplicationState::Active; }));
        // A home screen of an app launched earlier in the process may have built its own button meanwhile.
        appState()->assistiveTouch = floating;
    }
    // Notifications go to a service of this case.
    void useCaseNotificationService()
    {
        ASSERT_TRUE(bus.isRunning());
        QDBusConnection connection = bus.connect(QStringLiteral("service"));
        // The object is registered before the service name, so whoever sees the name on the bus
        // also finds the object behind it.
        ASSERT_TRUE(connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications,
                                              QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.Notifications")));
        // The app gets a connection of its own, apart from the service's, so its calls really
        // cross the bus.
        LocalNotifications::setBus(bus.connect(QStringLiteral("app")));
    }
    // The app behind, its notifications to a service of this case.
    void sendToBackground(ApplicationLifecycle &behind)
    {
        // The bus is changed before the app goes behind, so that no notification of the case can
        // reach the desktop's own service.
        useCaseNotificationService();
        behind.enterBackground();
        ASSERT_EQ(ApplicationLifecycle::applicationState(), ApplicationState::Background);
    }
    // Uses the fixture's lifecycle, which has no delegate; a case that needs the app told passes
    // its own.
    void sendToBackground() { sendToBackground(lifecycle); }

    static ProsodyFixture *server;
    // The time in milliseconds that the clock source returns; a case moves time on by changing it.
    qint64 now = 0;
    RecordingOutput sounds;
    // On a window of its own, so that a home screen of the app takes it for no old button of its own.
    View screen{QRectF(0, 0, 375, 667)};
    // Members are built in the order of declaration: the screen must come before this view, and
    // this view before the button that takes its bounds.
    View *floating = new View(QRectF(325, 557, 50, 50), &screen);
    Button *touchButton = new Button(floating->bounds(), floating);
    QWidget window;
    // Holds the address of the window declared above it, and so must stay below it.
    ApplicationLifecycle lifecycle{&window, nullptr};
    PrivateBus bus;
    FakeNotificationService notifications;
};
ProsodyFixture *ServiceHubTest::server = nullptr;

}  // namespace

TEST_F(ServiceHubTest, ANoticeOfTheDeskIsToldByItsExtAlone)
{
    struct Case {
        const char *name;
        QJsonObject ext;
        bool notice;
    };
    // What decides is the value of notification inside the weichat object, read loosely: true, 1
    // and "true" make a notice, while false, "0", null and a missing value do not. A weichat that
    // is no object, or a notification outside it, counts as an ordinary message.
    const Case cases[] = {
        {"no ext", {}, false},
        {"notification true", {{"weichat", QJsonObject{{"notification", true}}}}, true},
        {"notification 1", {{"weichat", QJsonObject{{"notification", 1}}}}, true},
        {"notification \"true\"", {{"weichat", QJsonObject{{"notification", "true"}}}}, true},
        {"notification false", {{"weichat", QJsonObject{{"notification", false}}}}, false},
        {"notification \"0\"", {{"weichat", QJsonObject{{"notification", "0"}}}}, false},
        {"notification null", {{"weichat", QJsonObject{{"notification", QJsonValue::Null}}}}, false},
        {"notification missing", {{"weichat", QJsonObject{{"queueName", "售前"}}}}, false},
        {"weichat empty", {{"weichat", QJsonObject{}}}, false},
        {"weichat a text", {{"weichat", "notification"}}, false},
        {"weichat a list", {{"weichat", QJsonArray{true}}}, false},
        {"notification at the top", {{"notification", true}}, false},
    };
    activate();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppDelegate::isNotificationMessage(serviceMessage(1, QStringLiteral("x"), c.ext)), c.notice);
        appState()->isHaveKeFuMessage = false;
        // A new recorder for each case, so the count starts at zero: an ordinary message posts
        // both names once, a notice neither.
        PostedNotifications posted({"haveMessageNotification", "isHaveKeFuMessage"});
        // Ten seconds pass between messages, so the three-second limit swallows no sound and the
        // vibrations can be counted below.
        now += 10000;
        app()->messagesDidReceive({serviceMessage(1, QStringLiteral("x"), c.ext)});
        EXPECT_EQ(appState()->isHaveKeFuMessage, !c.notice);
        EXPECT_EQ(posted.posted.size(), c.notice ? 0 : 2);
    }
    // Three of the twelve cases are notices, and the other nine vibrate once each.
    EXPECT_EQ(sounds.vibrations, 9) << "one per service message, ten seconds apart";
}

TEST_F(ServiceHubTest, InFrontAServiceMessageRaisesTheFlagAndRingsAtMostEveryThreeSeconds)
{
    activate();
    PostedNotifications posted({"haveMessageNotification", "isHaveKeFuMessage"});
    const qint64 start = now;
    struct Arrival {
        qint64 atMs;
        int sounds;
    };
    // The limit runs from the last sound, not from the last message: 3000 rings although a message
    // came 1 ms before, since the last sound was at 0. 5999 is 2999 ms after that second sound and
    // stays silent; 6000 is exactly 3000 ms after it and rings.
    for (const Arrival arrival : {Arrival{0, 1}, Arrival{2000, 1}, Arrival{2999, 1}, Arrival{3000, 2}, Arrival{5999, 2},
                                  Arrival{6000, 3}}) {
        SCOPED_TRACE(arrival.atMs);
        now = start + arrival.atMs;
        app()->messagesDidReceive({serviceMessage(1, QStringLiteral("在吗"))});
        EXPECT_EQ(sounds.played.size(), arrival.sounds);
        EXPECT_EQ(sounds.vibrations, arrival.sounds);
    }
    EXPECT_EQ(sounds.played.first().fileName(), QStringLiteral("newMessage.wav"));
    EXPECT_TRUE(appState()->isHaveKeFuMessage);
    EXPECT_EQ(redDots(touchButton), 3);
    // Six messages with two posts each: the limit holds back the sound but not the posts.
    EXPECT_EQ(posted.posted.size(), 12);
    EXPECT_EQ(posted.posted.mid(0, 2), (QStringList{"haveMessageNotification", "isHaveKeFuMessage"}));
    EXPECT_EQ(Application::applicationIconBadgeNumber(), 0) << "no notification in front";
    EXPECT_TRUE(notifications.shown.isEmpty());
}

TEST_F(ServiceHubTest, WithTheServiceChatOpenOnlyTheFlagAndTheSoundRemain)
{
    activate();
    // Set before the message arrives, as the hub looks at it while handling the message. The red
    // dot and both posts are then left out.
    appState()->isInKeFuVC = true;
    PostedNotifications posted({"haveMessageNotification", "isHaveKeFuMessage"});
    app()->messagesDidReceive({serviceMessage(2, QStringLiteral("a.png"))});
    EXPECT_TRUE(appState()->isHaveKeFuMessage);
    EXPECT_EQ(redDots(touchButton), 0);
    EXPECT_TRUE(posted.posted.isEmpty());
    EXPECT_EQ(sounds.played.size(), 1);
    EXPECT_EQ(sounds.vibrations, 1);
}

TEST_F(ServiceHubTest, BehindANotificationTellsTheMessageByDisplayStyleAndKindAndTheBadgeCountsThem)
{
    loggedIn();
    sendToBackground();
    struct Case {
        int style, kind;
        QString text, body;
    };
    const QString sender = serviceAccount + QLatin1Char(':');
    // Style 0 gives one fixed sentence whatever the kind. Style 1 gives the sender and a colon,
    // then the text itself for kind 1 or a label in brackets for kinds 2 to 6, whose own text is
    // not shown.
    const Case cases[] = {
        {0, 1, QStringLiteral("您好"), QStringLiteral("您有一条新的客服消息")},
        {0, 2, QStringLiteral("a.png"), QStringLiteral("您有一条新的客服消息")},
        {1, 1, QStringLiteral("您好"), sender + QStringLiteral("您好")},
        {1, 2, QStringLiteral("a.png"), sender + QStringLiteral("[图片]")},
        {1, 3, QStringLiteral("v.mp4"), sender + QStringLiteral("[视频]")},
        {1, 4, QStringLiteral("位置"), sender + QStringLiteral("[位置]")},
        {1, 5, QStringLiteral("s.amr"), sender + QStringLiteral("[语音]")},
        {1, 6, QStringLiteral("f.pdf"), sender + QStringLiteral("[文件]")},
    };
    int count = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        // The cases are sorted by style, so the style is changed at most twice: at the first case,
        // if the client did not start at 0, and at the third.
        if (client().pushOptions().displayStyle != c.style)
            ASSERT_TRUE(client().updatePushDisplayStyle(c.style).isNull());
        app()->messagesDidReceive({serviceMessage(c.kind, c.text)});
        ++count;
        // The notification reaches the fake service over the bus, some time after the hub has
        // returned; reading the last one without waiting could give the case before.
        ASSERT_TRUE(waitUntil([&] { return notifications.shown.size() == count; }));
        EXPECT_EQ(notifications.shown.last().body, c.body);
        // The list holds pairs of an action's key and its label, so these two strings are one
        // action.
        EXPECT_EQ(notifications.shown.last().actions, (QStringList{"default", "打开"}));
        EXPECT_EQ(Application::applicationIconBadgeNumber(), count);
    }
    EXPECT_TRUE(sounds.played.isEmpty()) << "no sound behind";

    // The fixture's lifecycle has no delegate to tell the app of its return, so the notifiers are
    // set up first. The return then takes the badge from 8 to 0.
    app()->setupNotifiers();
    lifecycle.enterForeground();
    EXPECT_EQ(Application::applicationIconBadgeNumber(), 0);
}

TEST_F(ServiceHubTest, GoingBehindClearsTheBadgeAndComingBackWithdrawsEveryNotificationShownBehind)
{
    loggedIn();
    // The app's own side of the life cycle: its delegate is told first.
    app_testing::answerHomeScreenChecks();
    // Unlike the fixture's lifecycle, this one has the app as its delegate, so both changes of
    // state run the app's own handling.
    ApplicationLifecycle appLifecycle{&window, app()};
    // A badge set by hand, so that the 0 checked after going behind shows a real clearing.
    Application::setApplicationIconBadgeNumber(2);
    sendToBackground(appLifecycle);
    EXPECT_EQ(Application::applicationIconBadgeNumber(), 0);
    EXPECT_EQ(Application::windowTitle(), QStringLiteral("Tavoran"));

    app()->messagesDidReceive({serviceMessage(1, QStringLiteral("您好"))});
    app()->messagesDidReceive({serviceMessage(2, QStringLiteral("a.png"))});
    ASSERT_TRUE(waitUntil([&] { return notifications.shown.size() == 2; }));
    EXPECT_EQ(Application::applicationIconBadgeNumber(), 2);
    // This one comes back before the service has even been asked: it goes once its id comes.
    app()->messagesDidReceive({serviceMessage(1, QStringLiteral("还在吗"))});
    // Follows the third message without a wait, so its notification has no id yet that could be
    // closed. It is still shown, and then closed as the third.
    appLifecycle.enterForeground();
    EXPECT_EQ(Application::applicationIconBadgeNumber(), 0);
    ASSERT_TRUE(waitUntil([&] { return notifications.closed.size() == 3; }));
    EXPECT_EQ(notifications.shown.size(), 3);
    EXPECT_EQ(notifications.closed, (QList<uint>{1, 2, 3}));

    // Withdrawn once: the next return closes only what was shown since.
    appLifecycle.enterBackground();
    app()->messagesDidReceive({serviceMessage(1, QStringLiteral("在"))});
    ASSERT_TRUE(waitUntil([&] { return notifications.shown.size() == 4; }));
    appLifecycle.enterForeground();
    ASSERT_TRUE(waitUntil([&] { return notifications.closed.contains(4u); }));
    // Had the first return kept its ids, 1, 2 and 3 would be closed a second time and stand in
    // this list twice.
    EXPECT_EQ(notifications.closed, (QList<uint>{1, 2, 3, 4}));
    EXPECT_TRUE(testing_support::waitUntilAnswered()) << "the configuration asked on each return";
}

TEST_F(ServiceHubTest, AMessageFromTheDeskLeftUnreadTurnsTheButtonRedAtTheNextLaunch)
{
    activate();
    const QString user = loggedIn();
    // This message travels through the server and the client's connection, not by a direct call of
    // the hub, so the client also stores it as unread.
    desk().write({{"to", user}, {"kind", 1}, {"body", "请问还在吗"}});
    ASSERT_TRUE(waitUntil([] { return AppState::shared()->isHaveKeFuMessage; }));
    EXPECT_EQ(sounds.played.size(), 1) << "the desk's message reached the hub";
    ASSERT_EQ(client().unreadMessagesCount(serviceAccount), 1);

    // The next launch: nothing shown yet, the client starts again and resumes the log-in.
    appState()->isHaveKeFuMessage = false;
    // The live message has just turned the button red. Without this reset the check for three dots
    // below would pass even if the launch did nothing.
    for (Button::State state : {Button::State::Normal, Button::State::Disabled, Button::State::Highlighted})
        touchButton->setBackgroundImage(QImage(), state);
    // Starting the client again stands for a new launch: the user is still known and the unread
    // message still counted, though nobody logs in here.
    ASSERT_TRUE(client().initializeSDK(AppDelegate::customerServiceOptions()).isNull());
    ASSERT_EQ(client().currentUsername(), user);
    PostedNotifications posted({"haveMessageNotification", "isHaveKeFuMessage"});
    // With the service chat open, or before the home screen made the button: the flag alone.
    appState()->assistiveTouch = nullptr;
    // Registering looks for unread messages and announces them like a new one. It is run four
    // times here: without a button, with the chat open, with the button free, and after the
    // messages are read.
    app()->registerNotifications();
    EXPECT_TRUE(appState()->isHaveKeFuMessage);
    appState()->isHaveKeFuMessage = false;
    appState()->isInKeFuVC = true;
    appState()->assistiveTouch = floating;
    app()->registerNotifications();
    EXPECT_TRUE(appState()->isHaveKeFuMessage);
    EXPECT_EQ(redDots(touchButton), 0);
    // The second call added nothing, because the chat counted as open; with its posts there would
    // be four.
    EXPECT_EQ(posted.posted.size(), 2) << "the two of the launch before the button was there";
    posted.posted.clear();
    appState()->isHaveKeFuMessage = false;
    appState()->isInKeFuVC = false;
    app()->registerNotifications();
    EXPECT_TRUE(appState()->isHaveKeFuMessage);
    EXPECT_EQ(redDots(touchButton), 3);
    EXPECT_EQ(posted.posted, (QStringList{"haveMessageNotification", "isHaveKeFuMessage"}));
    EXPECT_TRUE(client().hasChatManagerDelegate(app()));

    // Read, it announces nothing.
    client().markAllMessagesAsRead(serviceAccount);
    appState()->isHaveKeFuMessage = false;
    app()->registerNotifications();
    EXPECT_FALSE(appState()->isHaveKeFuMessage);
    // Still the two posts of the call before, as the list was not cleared in between.
    EXPECT_EQ(posted.posted.size(), 2);
}

TEST_F(ServiceHubTest, TheLaunchedAppHearsTheDeskOverTheKeptLogIn)
{
    // An earlier run logged in and kept it.
    QString user;
    {
        // Lives in a block of its own, so this client is gone before the launch and what remains
        // of it is the kept log-in.
        CustomerServiceClient earlier;
        ASSERT_TRUE(earlier.initializeSDK(AppDelegate::customerServiceOptions()).isNull());
        static int count = 0;
        user = QStringLiteral("launch%1x%2").arg(++count).arg(QCoreApplication::applicationPid());
        ASSERT_TRUE(earlier.registerUser(user, QStringLiteral("pw")).isNull());
        ASSERT_TRUE(earlier.login(user, QStringLiteral("pw")).isNull());
    }
    // The replies must be in place before the launch, whose home screen asks for them.
    hall_replies::script(app_testing::server());
    // The home screens of this launch make a button of their own in place of the case's.
    appState()->assistiveTouch = nullptr;
    app_testing::launchApp();
    // This launch, whether or not the process launched the app before.
    QSignalSpy finished(AppDelegate::shared(), &AppDelegate::launchFinished);
    // The spy was made after launchApp(), so a launch that finished in there is not counted and
    // the wait below is for this call's.
    AppDelegate::shared()->didFinishLaunchingWithOptions();
    ASSERT_TRUE(finished.wait(15000));
    app_testing::settle();
    ASSERT_EQ(client().currentUsername(), user);
    // A known user name does not yet mean a finished log-in, so the token is waited for too before
    // the desk writes.
    ASSERT_TRUE(waitUntil([] { return !CustomerServiceClient::shared().accessToken().isEmpty(); }));

    desk().write({{"to", user}, {"kind", 1}, {"body", "您的充值已到账"}});
    auto *home = qobject_cast<HallViewController *>(
        AppDelegate::shared()->customTabBar()->viewControllers().value(0)->viewControllers().value(0));
    ASSERT_TRUE(home && home->keFuMenuBtn);
    // The message has to show in two places: first the home screen's own service button, then the
    // floating button.
    ASSERT_TRUE(waitUntil([&] { return Images::nameOf(home->keFuMenuBtn->backgroundImage()) == "nav_kefu_hongdian"; }));
    EXPECT_TRUE(appState()->isHaveKeFuMessage);
    EXPECT_TRUE(waitUntil([] {
        // Read anew at each poll, since the home screen may set its button late; the cast also
        // makes sure that it is the app's button and not a plain view like the fixture's.
        auto *floating = qobject_cast<SuspensionAssistiveTouch *>(AppState::shared()->assistiveTouch.data());
        return floating && redDots(floating->touchButton()) == 3;
    })) << "the home screen's floating button";
    EXPECT_EQ(client().unreadMessagesCount(serviceAccount), 1);
    view_testing::saveShot(QStringLiteral("service_message_on_the_home_screen"));
}
