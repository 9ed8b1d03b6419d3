#pragma once
#include <QString>
#include <functional>

class ProgressHud;
class View;
class ViewController;

// What this folder and the ones beside it ask of the floors above them.
// The app installs the hooks at launch; one that is not installed does
// nothing.
struct AppHooks {
    using Action = std::function<void()>;

    // The app-wide alert: a title, a text and one button that runs `ok`
    // (which may be empty) once the alert has closed.
    std::function<void(const QString &title, const QString &text, Action ok)> alert;
    // The dropped-sign-in notice.
    Action droppedNotice;
    // The rest of a forced sign-out once the member is signed out here: the
    // four-tab root is rebuilt with the home tab shown and the chat
    // connection is closed.
    Action afterForcedSignOut;
    // Throws the four-tab root away and builds it anew, home tab shown.
    Action rebuildTabRoot;
    // Pushes a new recharge hub, reached from `enterType` (1: the recharge
    // alert's link), on the navigation controller of the four-tab root.
    std::function<void(int enterType)> openRechargeHub;
    // Push the phone-binding form and the withdrawal-password screen on the
    // navigation controller of the four-tab root (the withdrawal gate's OK).
    Action openPhoneBinding;
    Action openWithdrawalPassword;
    // Asks the member whether the chat user `from` may add them as a friend;
    // `answer` gets true for yes. Not installed, no request is answered.
    std::function<void(const QString &from, std::function<void(bool accepted)> answer)> friendRequest;

    // Pushes the member's account-change records on the navigation
    // controller of `from` (the rebate rules' link).
    std::function<void(ViewController *from)> openAccountRecords;
    // The rebates screen's way to customer service: `initHub` puts the
    // connecting indicator on the screen's view and gives it; `open` runs the
    // entry flow from the screen with that indicator. Not installed, there is
    // no indicator and the button opens nothing.
    struct CustomerServiceEntry {
        std::function<ProgressHud *(View *view)> initHub;
        std::function<void(ViewController *host, ProgressHud *hud)> open;
    };
    CustomerServiceEntry rebatesCustomerService;
    // The room's service button: `initHub` as above; `open` runs the entry
    // flow from the room screen, whose `button` takes no touches meanwhile.
    // The transport chat it opens belongs to the room `roomID`, and
    // `readied` runs once that chat is readied. Not installed, the button
    // opens nothing.
    struct RoomCustomerServiceEntry {
        std::function<ProgressHud *(View *view)> initHub;
        std::function<void(ViewController *room, View *button, ProgressHud *hud, const QString &roomID, Action readied)>
            open;
    };
    RoomCustomerServiceEntry roomCustomerService;

    static AppHooks &installed();
};
