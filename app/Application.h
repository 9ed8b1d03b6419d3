#pragma once
#include <QUrl>
#include <functional>

// The application object's system services.
namespace Application {

// Opens the address with the system (the browser, or the app that handles it).
void openURL(const QUrl &url);
// Replaces the system's opener (tests record what would be opened); an
// empty function restores it.
void setURLOpener(std::function<void(const QUrl &)> opener);

}  // namespace Application
