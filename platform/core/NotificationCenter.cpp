/*
 * Keeps a locked list of handlers by observer and name, and calls the matching ones when a name is
 * posted. post() copies its targets under the lock, then checks before each call that the
 * registration still stands. An observer's destroyed signal clears what it still has registered.
 */
#include "platform/core/NotificationCenter.h"

#include <QMutexLocker>
#include <algorithm>

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject *observer, const QString &name, Handler handler)
{
    QMutexLocker lock(&m_mutex);
    // The destroyed connection covers the observer's other names too, so an observer that already
    // has an entry gets no second one here.
    const bool known = std::any_of(m_entries.begin(), m_entries.end(),
                                   [&](const Entry &e) { return e.observer == observer; });
    m_entries.push_back({observer, name, std::move(handler), m_nextSerial++});
    if (!known) {
        QObject::connect(observer, &QObject::destroyed, [this, observer] { removeObserver(observer); });
    }
}

void NotificationCenter::removeObserver(QObject *observer)
{
    QMutexLocker lock(&m_mutex);
    std::erase_if(m_entries, [&](const Entry &e) { return e.observer == observer; });
}

void NotificationCenter::removeObserver(QObject *observer, const QString &name)
{
    QMutexLocker lock(&m_mutex);
    std::erase_if(m_entries, [&](const Entry &e) { return e.observer == observer && e.name == name; });
}

void NotificationCenter::post(const QString &name, const QVariant &userInfo)
{
    // Handlers run from this copy with the mutex free, since a handler that adds, removes or posts
    // takes the same non-recursive mutex.
    std::vector<std::pair<quint64, Handler>> targets;
    {
        QMutexLocker lock(&m_mutex);
        for (const Entry &e : m_entries)
            if (e.name == name)
                targets.emplace_back(e.serial, e.handler);
    }
    for (auto &target : targets) {
        const quint64 serial = target.first;
        bool stillRegistered;
        {
            QMutexLocker lock(&m_mutex);
            // The serial is compared, not the observer: one removed and added again meanwhile has
            // a new serial, and its old handler is skipped.
            stillRegistered = std::any_of(m_entries.begin(), m_entries.end(),
                                          [&](const Entry &e) { return e.serial == serial; });
        }
        // An observer removed by an earlier handler of this post is not called.
        if (stillRegistered)
            target.second(userInfo);
    }
}

int NotificationCenter::observerCount(const QString &name) const
{
    QMutexLocker lock(&m_mutex);
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [&](const Entry &e) { return e.name == name; }));
}
