/*
 * Takes a tap on a service button to a chat screen. Each run is an object that locks the button,
 * shows the indicator, reads the switch and then either opens the transport chat or logs in to the
 * client as guest or member. Blocking client calls run on a worker and hand their result back to
 * the main thread. The paths meet in finish(), which restores the button and indicator and deletes
 * the run.
 */
#include "customer_service/KeFuEntry.h"

#include "Common/AFHttpRequestManager.h"
#include "Common/AppSettings.h"
#include "Common/AppState.h"
#include "Common/Common.h"
#include "Common/UserManager.h"
#include "customer_service/HDMessageViewController.h"
#include "customer_service/KeFuViewController.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/outside/CustomerServiceClient.h"
#include "platform/views/ImageView.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ProgressHud.h"
#include "ui/CustomAlertView.h"

#include <QJsonValue>
#include <QUuid>

namespace {

const QString guestNameKey = QStringLiteral("randomHuanXinUser");

QString guestPassword() { return AppSettings::value(QStringLiteral("customerServiceGuestPassword")); }

// The client's log-in, unless one is in force already; blocks. A null text is success.
QString logInToClient(const QString &userName, const QString &password)
{
    CustomerServiceClient &client = CustomerServiceClient::shared();
    // The null string returned when already logged in reads as success, the same as a login
    // without error.
    return client.isLoggedInBefore() ? QString() : client.login(userName, password);
}

// One run of the flow; it lives until it has shown a chat or given up.
class EntryRun : public QObject {
public:
    EntryRun(const KeFuEntry::Policy &policy, const KeFuEntry::Host &host) : m_policy(policy), m_host(host) {}

    void start()
    {
        if (m_host.hud)
            m_host.hud->show(false);
        if (m_host.control)
            m_host.control->setUserInteractionEnabled(false);
        const qint64 value = KeFuEntry::switchValue();
        if (value == 0)
            return openTransport();
        // With a switch value of 2, recharge() goes on to the client log-in, while registration()
        // falls through to finish() and opens nothing.
        if (value == 1 || m_policy.beyondOneIsClient)
            return huanxinlogin(Common::userIsLogin());
        finish();
    }

private:
    bool isGuest(bool signedIn) const
    {
        return m_policy.guest == KeFuEntry::Policy::Guest::Always ||
               (m_policy.guest == KeFuEntry::Policy::Guest::WhenSignedOut && !signedIn);
    }

    void openTransport()
    {
        auto *chat = new KeFuViewController;
        if (isGuest(Common::userIsLogin())) {
            chat->isFromRegistView = true;
            // Reached for guests only: true when the chat is pushed, false under a policy that
            // presents it.
            chat->isFromHomePage = !m_policy.presentsTransport;
        }
        // Runs before the chat is handed to the main queue, so the host's settings are in place
        // when it is shown.
        if (m_host.prepareChat)
            m_host.prepareChat(*chat);
        QPointer<KeFuViewController> made(chat);
        dispatch::mainAsync(this, [this, made] {
            if (m_policy.presentsTransport && m_host.presenter)
                m_host.presenter->presentViewController(made, true);
            else if (!m_policy.presentsTransport && m_host.navigation)
                m_host.navigation->pushViewController(made, true);
            else
                delete made.data();
            finish();
        });
    }

    void huanxinlogin(bool signedIn)
    {
        if (isGuest(signedIn))
            guestAccount();
        else
            memberAccount();
    }

    // The installation's guest name, registered at the client the first time.
    void guestAccount()
    {
        // A stored name means that registration succeeded earlier, so only the log-in is left.
        const QString stored = UserDefaults::standard().stringForKey(guestNameKey);
        if (!stored.isEmpty())
            return goLoginKeFu(stored, guestPassword());
        // Keeps the first block of the UUID: "3f2a9c1e-..." becomes the name "3f2a9c1e".
        const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().left(8);
        dispatch::globalAsync([self = QPointer<QObject>(this), name, password = guestPassword()] {
            // registerUser blocks, hence the worker; a null result is success. On failure the name
            // is not stored, so the next run tries a new one.
            if (!CustomerServiceClient::shared().registerUser(name, password).isNull()) {
                backOnMain(self, [](EntryRun &run) { run.finish(); });
                return;
            }
            // Stored before the log-in is tried, so a failed log-in still leaves the registered
            // name for the next run. No run is passed as context, since the name must be kept even
            // if the run has gone.
            dispatch::mainAsync([name] {
                UserDefaults::standard().setString(guestNameKey, name);
                UserDefaults::standard().synchronize();
            });
            const QString error = logInToClient(name, password);
            backOnMain(self, [error](EntryRun &run) { run.loggedIn(error); });
        });
    }

    // The member's desk account is made by the operator's server the first time.
    void memberAccount()
    {
        UserManager *user = UserManager::sharedUser();
        // The log-in uses the lower-case name, while the registration request below sends the name
        // as the user has it.
        const QString name = user->user_name().toLower();
        if (Strings::integerValue(QJsonValue(user->IsHxRegister())) == 1)
            return goLoginKeFu(name, Common::memberServicePassword(name));
        m_registration.httpPostRegistOldHXUser(
            user->user_name(), this,
            [this, name](const QString &) {
                // Only noted here; loggedIn() sets the user's flag once the log-in has worked. If
                // it fails, the flag stays unset and the next run registers again.
                m_marksRegistered = true;
                goLoginKeFu(name, Common::memberServicePassword(name));
            },
            [this](const QString &) { finish(); });
    }

    void goLoginKeFu(const QString &userName, const QString &password)
    {
        // The log-in blocks, so it runs on a worker. The QPointer is only passed along there and
        // is used again on the main thread.
        dispatch::globalAsync([self = QPointer<QObject>(this), userName, password] {
            const QString error = logInToClient(userName, password);
            backOnMain(self, [error](EntryRun &run) { run.loggedIn(error); });
        });
    }

    void loggedIn(const QString &error)
    {
        // Tests for null, not for empty: an empty but non-null text would count as a failure.
        if (!error.isNull())
            return failed();
        if (m_marksRegistered)
            UserManager::sharedUser()->setIsHxRegister(QStringLiteral("1"));
        // If the navigation has gone during the log-in, no chat is made, but the run still
        // finishes.
        if (m_host.navigation)
            m_host.navigation->pushViewController(new HDMessageViewController(KeFuEntry::serviceAccount), true);
        finish();
    }

    void failed()
    {
        if (m_policy.failureAsAlert)
            CustomAlertView::sharedAlert()->alertViewWithTitle(
                QStringLiteral("提示"), QStringLiteral("客服连接失败"), [control = m_host.control](const QString &) {
                    if (control)
                        control->setUserInteractionEnabled(true);
                });
        else
            Common::showLoginXmppSuccView(QStringLiteral("连接失败"));
        finish();
    }

    // Undoes what start() did. The host's views are held weakly, so those that have gone are
    // skipped. Deletion is deferred because callers are still inside the run, such as the callback
    // of its own member m_registration. Call it once, as the last step of a path.
    void finish()
    {
        if (m_host.hud)
            m_host.hud->hide(false);
        if (m_host.control)
            m_host.control->setUserInteractionEnabled(true);
        deleteLater();
    }

    // From a worker: `work` runs on the main thread while the run lives.
    static void backOnMain(const QPointer<QObject> &run, std::function<void(EntryRun &)> work)
    {
        // The cast holds because the callers in this class pass only pointers to an EntryRun.
        dispatch::mainAsync(run, [run, work = std::move(work)] { work(*static_cast<EntryRun *>(run.data())); });
    }

    // Copies, because the run goes on after open() has returned and its caller's arguments may be
    // gone.
    const KeFuEntry::Policy m_policy;
    const KeFuEntry::Host m_host;
    AFHttpRequestManager m_registration;
    bool m_marksRegistered = false;
};

}  // namespace

namespace KeFuEntry {

// The values follow the order of Policy's fields: guest, beyondOneIsClient, presentsTransport,
// failureAsAlert. Reordering the three flags would still compile but change what the hosts do.
Policy Policy::floatingButton() { return {Guest::WhenSignedOut, false, false, false}; }
Policy Policy::homeScreen() { return {Guest::WhenSignedOut, false, false, false}; }
Policy Policy::registration() { return {Guest::Always, false, true, true}; }
Policy Policy::recharge() { return {Guest::Never, true, false, false}; }
Policy Policy::rebates() { return {Guest::Never, true, false, false}; }
Policy Policy::chatRoom() { return {Guest::Never, true, false, false}; }

ProgressHud *initHub(View *view)
{
    auto *hud = new ProgressHud(view);
    hud->setMinSize(QSizeF(120, 120));
    hud->setLabelText(QStringLiteral("正在连接客服中..."));
    auto *check = new ImageView(QRectF(0, 0, 37, 37));
    check->setImageNamed(QStringLiteral("img_hud_gou"));
    hud->setCustomView(check);
    hud->setMode(ProgressHud::Mode::Indeterminate);
    return hud;
}

qint64 switchValue() { return Strings::integerValue(QJsonValue(AppState::shared()->hxisenable.get())); }

// Nobody keeps the pointer; the run deletes itself in finish(). Call it on the main thread, since
// start() touches views at once.
void open(const Policy &policy, const Host &host) { (new EntryRun(policy, host))->start(); }

void openFromRoom(ViewController *room, View *button, ProgressHud *hud, const QString &roomID,
                  std::function<void()> readied)
{
    // The presenter can be null because chatRoom() pushes its chat. The callback belongs to the
    // transport path, so when the switch leads to the client's chat neither the room id is set nor
    // `readied` called.
    open(Policy::chatRoom(), {room ? room->navigationController() : nullptr, nullptr, button, hud,
                              [roomID, readied = std::move(readied)](KeFuViewController &chat) {
                                  chat.setRoomID(roomID);
                                  chat.setIsFromChatRoom(true);
                                  if (readied)
                                      readied();
                              }});
}

}  // namespace KeFuEntry
