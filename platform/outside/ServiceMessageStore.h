#pragma once
#include "platform/chat/SqliteDatabase.h"
#include "platform/outside/CustomerServiceMessage.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <optional>

// The customer-service client's store of messages, in an SQLite file
// readable by its owner only: each record with its id, conversation, sender,
// recipient, direction, time in ms, status, body kind and body, `ext` and
// read mark, filed under the account that received or sent it. Any thread.
class ServiceMessageStore {
public:
    explicit ServiceMessageStore(const QString &path);

    // Adds `message` for `owner`; false when a record of that id is there already.
    bool add(const QString &owner, const CustomerServiceMessage &message);
    // Writes a stored record's time, status, body, `ext` and marks; false when it is not there.
    bool update(const QString &owner, const CustomerServiceMessage &message);
    // False when the conversation has no record of that id.
    bool remove(const QString &owner, const QString &conversationId, const QString &messageId);
    std::optional<CustomerServiceMessage> message(const QString &owner, const QString &messageId);
    // The owner's records of a conversation, oldest first.
    QList<CustomerServiceMessage> messages(const QString &owner, const QString &conversationId);
    // Up to `count` records just older than `beforeId` (the newest without
    // one), oldest first; nullopt when the conversation has no `beforeId`.
    std::optional<QList<CustomerServiceMessage>> page(const QString &owner, const QString &conversationId,
                                                      const QString &beforeId, int count);
    // Records still pending or delivering (of an earlier run) become failed.
    void failUnfinishedSends();
    // Received messages of the conversation not marked read.
    int unreadCount(const QString &owner, const QString &conversationId);
    void markAllAsRead(const QString &owner, const QString &conversationId);

private:
    QMutex m_lock;
    SqliteDatabase m_db;
};
