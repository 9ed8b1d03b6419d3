#pragma once
#include "platform/chat/SqliteDatabase.h"
#include "platform/outside/CustomerServiceMessage.h"

#include <QList>
#include <QMutex>
#include <QString>

// The customer-service client's store of messages, in an SQLite file
// readable by its owner only: each record with its id, conversation, sender,
// recipient, direction, time in ms, status, body kind and body, `ext` and
// read mark, filed under the account that received or sent it. Any thread.
class ServiceMessageStore {
public:
    explicit ServiceMessageStore(const QString &path);

    // Adds `message` for `owner`; false when a record of that id is there already.
    bool add(const QString &owner, const CustomerServiceMessage &message);
    // The owner's records of a conversation, oldest first.
    QList<CustomerServiceMessage> messages(const QString &owner, const QString &conversationId);
    // Received messages of the conversation not marked read.
    int unreadCount(const QString &owner, const QString &conversationId);
    void markAllAsRead(const QString &owner, const QString &conversationId);

private:
    QMutex m_lock;
    SqliteDatabase m_db;
};
