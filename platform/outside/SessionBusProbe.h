#pragma once
#include <QObject>
#include <functional>

// Qt's connecting to the session bus waits for the bus daemon without end,
// on a thread that quitting the app then waits for: the app connects only to
// a bus whose daemon has answered this probe. It says the first word of the
// bus's authentication over the unix socket that DBUS_SESSION_BUS_ADDRESS
// names and waits for any answer, blocking nothing. An address that is not a
// unix socket cannot be asked this way and counts as answering.
namespace SessionBusProbe {

// Main thread only. `answered` runs later, unless `context` has gone: true once
// the daemon has answered, false when it did not within `deadlineMs` or
// cannot be reached.
void ask(int deadlineMs, QObject &context, std::function<void(bool answered)> answered);

}  // namespace SessionBusProbe
