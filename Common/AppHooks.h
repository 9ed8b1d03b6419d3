#pragma once
#include <QString>
#include <functional>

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

    static AppHooks &installed();
};
