#pragma once
#include <QPointer>
#include <functional>

class Button;
class KeFuViewController;
class NavigationController;
class ProgressHud;
class View;
class ViewController;

// The way into the service chat from a screen's service button.
namespace KeFuEntry {

// The connecting indicator on `view`, hidden: "正在连接客服中..." with a check mark.
ProgressHud *initHub(View *view);

struct Entry {
    // The screen whose button was tapped; the flow ends with it.
    QPointer<ViewController> host;
    // Where the service chat is pushed.
    QPointer<NavigationController> navigation;
    // Takes no taps, and the indicator shows, until the chat is on its way.
    QPointer<Button> button;
    QPointer<ProgressHud> hud;
    // Readies the chat before it is pushed.
    std::function<void(KeFuViewController &)> prepareChat;
    // The customer-service client's path, chosen when the server's switch
    // is not 0; unset, that path opens nothing.
    std::function<void()> openClient;
};

// Opens the service chat the switch "hxisenable" chooses.
void open(const Entry &entry);

}  // namespace KeFuEntry
