/*
 * Passes deliveries from one thread to another, with the queue and both flags guarded by one
 * mutex.
 */
#include "platform/chat/SessionInbox.h"

#include <utility>

bool SessionInbox::put(Delivery delivery)
{
    QMutexLocker lock(&m_mutex);
    m_waiting.append(std::move(delivery));
    // Raises the flag and returns true only if it was down, so further puts ask for no second
    // wake-up.
    return !std::exchange(m_wakeAsked, true);
}

QList<SessionInbox::Delivery> SessionInbox::take()
{
    QMutexLocker lock(&m_mutex);
    // The flag falls on an empty take alone, so the taker has to go on taking until it gets
    // nothing; if it stopped earlier, the next put would not wake it.
    if (m_waiting.isEmpty())
        m_wakeAsked = false;
    return std::exchange(m_waiting, {});
}

bool SessionInbox::holdsReading()
{
    QMutexLocker lock(&m_mutex);
    if (m_waiting.size() >= limit)
        m_readingHeld = true;
    // Once set, the hold outlasts the emptying of the queue and ends with releaseReading().
    return m_readingHeld;
}

bool SessionInbox::releaseReading()
{
    QMutexLocker lock(&m_mutex);
    return std::exchange(m_readingHeld, false);
}
