#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

namespace testing_support {

// Runs the event loop until `done` holds or `timeoutMs` passes; returns `done()`.
bool waitUntil(const std::function<bool()> &done, int timeoutMs = 5000);
// Runs the event loop for `ms` milliseconds.
void spin(int ms);
// The temporary app data folder of this test process.
QString dataFolder();
// Forgets everything stored: the app data folder (defaults and files) and the keychain's items.
void clearStoredState();
// A PNG file's bytes: a picture of `side` × `side` in one colour.
QByteArray pngBytes(int side);

}  // namespace testing_support
