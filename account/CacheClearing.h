#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>

class QObject;

// Clears the app's own caches folder off the main thread: each entry
// directly inside it is measured (a folder by the files it holds) and
// removed. `done` gets the bytes removed on the main thread, unless
// `context` has gone by then.
namespace CacheClearing {

void clear(QObject *context, std::function<void(qint64 bytes)> done);

// "已清除缓存 %.1fM" of `bytes`.
QString reportText(qint64 bytes);

}  // namespace CacheClearing
