#pragma once
#include "platform/chat/SqliteDatabase.h"
#include "platform/outside/CustomerServiceMessage.h"
#include "platform/outside/UnwrittenMessages.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <optional>

// The customer-service client's store of messages, in an SQLite file
// readable by its owner only: each record with its id, conversation, sender,
// recipient, direction, time in ms, status, body kind and body, `ext` and
// read mark, filed under the account that received or sent it, and the ids
// of the records removed. A file that is not a sound database is set aside
// beside it (".damaged-" and the time) and a new store is made. A record the
// file cannot take (a full disk) is kept in memory for the session: every
// call below finds it as if it were stored. Any thread.
class ServiceMessageStore {
public:
    explicit ServiceMessageStore(const QString &path);

    enum class Addition {
        Added,
        Known,  // a record of that id is there, or was removed
        Held,   // the file could not be written: kept for this session only
    };
    Addition add(const QString &owner, const CustomerServiceMessage &message);
    // Writes a stored record's time, status, body, `ext` and marks; false when it is not there.
    bool update(const QString &owner, const CustomerServiceMessage &message);
    // Writes a stored record's `ext` alone; false when it is not there.
    bool updateExt(const QString &owner, const QString &messageId, const QJsonObject &ext);
    // Writes the state and file of a stored record's attachment (or of its
    // thumbnail) alone; false when the record is not there.
    bool updateDownload(const QString &owner, const QString &messageId, bool thumbnail, int status,
                        const QString &localPath);
    // False when the conversation has no record of that id. The id stays known.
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
    // Attachments and thumbnails still downloading (in an earlier run) become failed.
    void failUnfinishedDownloads();
    // Received messages of the conversation not marked read.
    int unreadCount(const QString &owner, const QString &conversationId);
    void markAllAsRead(const QString &owner, const QString &conversationId);

private:
    bool has(const QString &owner, const QString &messageId);
    // The stored and the unwritten records of a conversation, oldest first.
    QList<CustomerServiceMessage> withUnwritten(const QString &owner, const QString &conversationId);

    QMutex m_lock;
    SqliteDatabase m_db;
    UnwrittenMessages m_unwritten;
};
