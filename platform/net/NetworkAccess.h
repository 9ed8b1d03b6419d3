#pragma once

class QNetworkAccessManager;

// The calling thread's network manager, made on first use. Requests made
// through one manager share its open connections, so a later request to the
// same host and port goes over a connection already made. The main thread's
// goes with the application; another thread's goes when that thread ends.
namespace NetworkAccess {

QNetworkAccessManager &forThisThread();

}  // namespace NetworkAccess
