/*
 * Compares the stored version with the running one as floats, then writes the flags when the
 * running one is higher or no launch has been recorded.
 */
#include "app/LaunchFlags.h"

#include "Common/UserManager.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"

namespace LaunchFlags {

void update(const QString &runningVersion)
{
    UserDefaults &defaults = UserDefaults::standard();
    const float stored = float(Strings::leadingDouble(defaults.stringForKey(QStringLiteral("lastVersion"))));
    // A stored 1.02 against a running 1.03 counts as newer; an equal or lower running version does
    // not.
    const bool newerVersion = stored < float(Strings::leadingDouble(runningVersion));
    if (newerVersion) {
        const QString memberid = UserManager::sharedUser()->memberid();
        // The entry is keyed by the member id itself, or by the text "(null)" when there is none.
        defaults.removeObject(memberid.isNull() ? QStringLiteral("(null)") : memberid);
    }
    if (newerVersion || !defaults.boolForKey(QStringLiteral("everLaunched"))) {
        // One write: a launch never stops with some of the flags set.
        QVariantMap flags{{QStringLiteral("lastVersion"), runningVersion}};
        for (const char *flag : {"everLaunched", "firstLaunch", "firstChatRoom", "firstChatRoomPeiLv"})
            flags.insert(QString::fromLatin1(flag), true);
        defaults.setValues(flags);
    }
}

}  // namespace LaunchFlags
