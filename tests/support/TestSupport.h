#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

namespace testing_support {

// Runs the event loop until `done` holds or `timeoutMs` passes; returns `done()`.
// The deadline is one that only a fault reaches, also on a busy machine.
bool waitUntil(const std::function<bool()> &done, int timeoutMs = 15000);
// Runs the event loop for `ms` milliseconds.
void spin(int ms);
// The requests of the application's network managers that have not finished;
// a reply counts as finished once the code that asked for it has handled it.
int requestsUnderWay();
inline bool requestsAnswered() { return requestsUnderWay() == 0; }
// Runs the event loop until the work queued on the main thread so far has run.
bool waitForQueuedWork(int timeoutMs = 15000);
// Runs the event loop until every request under way is answered and the work
// its replies queued, on the global queue and then on the main thread, has
// run without asking more; false at the deadline.
bool waitUntilAnswered(int timeoutMs = 15000);
// The temporary app data folder of this test process.
QString dataFolder();
// Forgets everything stored: the app data folder (defaults and files) and the keychain's items.
void clearStoredState();
// A PNG file's bytes: a picture of `side` × `side` in one colour.
QByteArray pngBytes(int side);

}  // namespace testing_support
