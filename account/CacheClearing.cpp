/*
 * Empties the app's caches folder on a background queue, hands the byte total back on the main
 * thread and words that total for the user.
 */
#include "account/CacheClearing.h"

#include "Common/Common.h"
#include "platform/core/AppCachesFolder.h"
#include "platform/core/Dispatch.h"

#include <QPointer>
#include <QString>

namespace CacheClearing {

void clear(QObject *context, std::function<void(qint64 bytes)> done)
{
    QPointer<QObject> guard(context);
    dispatch::globalAsync([guard, done = std::move(done)] {
        qint64 total = 0;
        for (const AppCachesFolder::Entry &entry : AppCachesFolder::entries()) {
            total += entry.contentSize;
            AppCachesFolder::remove(entry.name);
        }
        dispatch::mainAsync(guard, [done, total] { done(total); });
    });
}

QString reportText(qint64 bytes)
{
    // 1048576 is 1024 × 1024, so 1572864 bytes come out as "1.5M".
    return QStringLiteral("已清除缓存 %1M").arg(oneDecimalString(double(bytes) / 1048576.0));
}

}  // namespace CacheClearing
