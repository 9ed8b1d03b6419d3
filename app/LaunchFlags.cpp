#include "app/LaunchFlags.h"

#include "Common/UserManager.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"

namespace LaunchFlags {

void update(const QString &runningVersion)
{
    UserDefaults &defaults = UserDefaults::standard();
    const float stored = float(Strings::leadingDouble(defaults.stringForKey(QStringLiteral("lastVersion"))));
    if (stored < float(Strings::leadingDouble(runningVersion))) {
        defaults.setBool(QStringLiteral("everLaunched"), false);
        defaults.synchronize();
        const QString memberid = UserManager::sharedUser()->memberid();
        defaults.removeObject(memberid.isNull() ? QStringLiteral("(null)") : memberid);
    }
    if (!defaults.boolForKey(QStringLiteral("everLaunched"))) {
        for (const char *flag : {"everLaunched", "firstLaunch", "firstChatRoom", "firstChatRoomPeiLv"})
            defaults.setBool(QString::fromLatin1(flag), true);
        defaults.setString(QStringLiteral("lastVersion"), runningVersion);
        defaults.synchronize();
    }
}

}  // namespace LaunchFlags
