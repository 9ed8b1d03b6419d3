#pragma once
#include "platform/views/NavigationController.h"
#include "platform/views/ProgressHud.h"

#include <QPointer>
#include <QString>

#include <functional>

class KeFuViewController;

// The one way into customer service, run by every service button. The
// server's switch "hxisenable" picks the path: 0 (or no leading digits) the
// chat over the app's own connection, 1 the customer-service client's chat
// after its log-in; what larger values do is the host's policy.
namespace KeFuEntry {

// What differs between the hosts.
struct Policy {
    enum class Guest {
        WhenSignedOut,  // a guest unless a member is signed in
        Always,         // the guest account, signed in or not
        Never,          // the member's account
    };
    Guest guest = Guest::Never;
    // Values beyond 1 take the client path as 1 does; otherwise they open nothing.
    bool beyondOneIsClient = false;
    // The transport chat is presented by the host's screen instead of pushed.
    bool presentsTransport = false;
    // A failed client log-in shows the pop-up "提示" / "客服连接失败"; else the toast "连接失败".
    bool failureAsAlert = false;

    static Policy floatingButton();
    static Policy homeScreen();
    static Policy registration();
    static Policy recharge();
    static Policy rebates();
    static Policy chatRoom();
};

// Where a run shows itself; any of it may be missing or go during the run.
struct Host {
    // Where the chat screens are pushed.
    QPointer<NavigationController> navigation;
    // Presents the transport chat when the policy says so.
    QPointer<ViewController> presenter;
    // Takes no touches while the run is on.
    QPointer<View> control;
    QPointer<ProgressHud> hud;
    // Readies the transport chat before it is shown.
    std::function<void(KeFuViewController &)> prepareChat;
};

// The connecting indicator on `view`, hidden: "正在连接客服中..." with a check mark.
ProgressHud *initHub(View *view);

// The switch's value: the leading decimal integer of "hxisenable", 0 without one.
qint64 switchValue();

// Runs the flow; ends with a chat on screen or with the control and HUD back.
void open(const Policy &policy, const Host &host);
// The room's run: the room's policy, pushed on the room's navigation; the
// transport chat gets the room `roomID`, then `readied` runs.
void openFromRoom(ViewController *room, View *button, ProgressHud *hud, const QString &roomID,
                  std::function<void()> readied);

// The client's conversation with the operator's service desk.
inline const QString serviceAccount = QStringLiteral("zczcigjpeugvbzc_440594");

}  // namespace KeFuEntry
