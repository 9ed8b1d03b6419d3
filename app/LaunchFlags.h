#pragma once
#include <QString>

// The first-launch and version flags of the user defaults, set at start-up.
namespace LaunchFlags {

// `runningVersion` is the a.bc form of the running version. On the first
// launch of a newer version the guides of the chat room show again and the
// member's saved depositor names are forgotten.
void update(const QString &runningVersion);

}  // namespace LaunchFlags
