#pragma once
#include <QString>
#include <QUrl>
#include <functional>

// The application object's system services for addresses, and its badge.
namespace Application {

// Opens the address with the system (the browser, or the app that handles it).
void openURL(const QUrl &url);
// Whether the system has something that opens the address: web and mail
// addresses and local files; the schemes of other apps have none here.
bool canOpenURL(const QUrl &url);
// Replaces the system's opener (tests record what would be opened); an
// empty function restores it.
void setURLOpener(std::function<void(const QUrl &)> opener);
// Replaces the system's answer to canOpenURL (tests say which apps are
// installed); an empty function restores it.
void setCanOpenURL(std::function<bool(const QUrl &)> answer);

// The number on the app's icon: here it shows in the window's title. It
// starts at 0, which shows nothing.
int applicationIconBadgeNumber();
void setApplicationIconBadgeNumber(int number);
// The window title with the badge: "Tavoran", or "Tavoran (3)".
QString windowTitle();

}  // namespace Application
