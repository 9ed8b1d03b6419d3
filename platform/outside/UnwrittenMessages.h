#pragma once
#include "platform/outside/CustomerServiceMessage.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// The records a message store could not write (a full disk), kept in memory
// for the session so that the chat and its receipts still find them. Not
// locked: the store calls it under its own lock.
class UnwrittenMessages {
public:
    void add(const QString &owner, const CustomerServiceMessage &message);
    // The kept record of that id, or nullptr; it may be changed in place.
    CustomerServiceMessage *find(const QString &owner, const QString &messageId);
    // False when the conversation keeps no record of that id. The id stays known.
    bool remove(const QString &owner, const QString &conversationId, const QString &messageId);
    // A record of that id is kept, or was removed.
    bool knows(const QString &owner, const QString &messageId) const;
    bool holdsAny(const QString &owner, const QString &conversationId) const;
    // The kept records of a conversation, oldest first.
    QList<CustomerServiceMessage *> of(const QString &owner, const QString &conversationId);

private:
    static QString key(const QString &owner, const QString &messageId) { return owner + QChar(0x1f) + messageId; }

    QHash<QString, CustomerServiceMessage> m_kept;
    QSet<QString> m_removed;
};
