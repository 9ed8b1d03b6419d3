/*
 * Holds records in a hash whose key joins owner, a separator character and message id, so equal
 * ids of two owners stay apart. Removing a record moves its key to a second set, and a lookup of
 * known ids consults both. Queries by conversation walk the whole hash, since the conversation is
 * not part of the key.
 */
#include "platform/outside/UnwrittenMessages.h"

#include <algorithm>

void UnwrittenMessages::add(const QString &owner, const CustomerServiceMessage &message)
{
    // Adding an id already kept replaces its record.
    m_kept.insert(key(owner, message.messageId), message);
}

// The pointer leads into the hash: use it before the next add or remove, which can invalidate it.
CustomerServiceMessage *UnwrittenMessages::find(const QString &owner, const QString &messageId)
{
    const auto found = m_kept.find(key(owner, messageId));
    return found == m_kept.end() ? nullptr : &found.value();
}

bool UnwrittenMessages::remove(const QString &owner, const QString &conversationId, const QString &messageId)
{
    const CustomerServiceMessage *kept = find(owner, messageId);
    if (!kept || kept->conversationId != conversationId)
        return false;
    m_kept.remove(key(owner, messageId));
    m_removed.insert(key(owner, messageId));
    return true;
}

bool UnwrittenMessages::knows(const QString &owner, const QString &messageId) const
{
    const QString id = key(owner, messageId);
    return m_kept.contains(id) || m_removed.contains(id);
}

bool UnwrittenMessages::holdsAny(const QString &owner, const QString &conversationId) const
{
    // The separator ends the prefix, so owner "12" does not match the keys of owner "123".
    const QString prefix = owner + QChar(0x1f);
    return std::any_of(m_kept.keyValueBegin(), m_kept.keyValueEnd(), [&](const auto &entry) {
        return entry.first.startsWith(prefix) && entry.second.conversationId == conversationId;
    });
}

QList<CustomerServiceMessage *> UnwrittenMessages::of(const QString &owner, const QString &conversationId)
{
    const QString prefix = owner + QChar(0x1f);
    QList<CustomerServiceMessage *> found;
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it)
        if (it.key().startsWith(prefix) && it.value().conversationId == conversationId)
            found.append(&it.value());
    // The hash has no useful order of its own, so time order is made here.
    std::stable_sort(found.begin(), found.end(),
                     [](const CustomerServiceMessage *a, const CustomerServiceMessage *b) { return a->timestamp < b->timestamp; });
    return found;
}
