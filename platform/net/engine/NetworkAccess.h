#pragma once

class QNetworkAccessManager;

// The calling thread's network manager, made on first use. Requests made
// through one manager share its open connections, so a later request to the
// same host and port goes over a connection already made. The main thread's
// goes as the application object starts to go; another thread's goes when
// that thread ends.
namespace NetworkAccess {

QNetworkAccessManager &forThisThread();
// A new manager for the main thread, kept by the application, that goes with
// the main thread's shared one unless deleted before.
QNetworkAccessManager *ofItsOwn();

}  // namespace NetworkAccess
