#pragma once
#include "platform/chat/SqliteDatabase.h"

#include <QList>
#include <QString>

// One archived chat message.
struct ArchivedMessage {
    QString stream;    // bare address of the member whose connection carried it
    QString peer;      // bare address of the other side
    QString body;
    QString xml;       // the whole stanza
    bool outgoing = false;
    qint64 timestampMs = 0;
};

// The local archive of one-to-one chat messages, in an SQLite file. Each
// conversation (a stream and a peer) keeps its newest `keptPerConversation`
// messages: an older one goes as a newer one comes.
class MessageArchive {
public:
    MessageArchive(const QString &path, qsizetype keptPerConversation);

    void add(const ArchivedMessage &message);
    // The messages carried by the connection of `stream`, oldest first.
    QList<ArchivedMessage> messages(const QString &stream);

private:
    SqliteDatabase m_db;
    qsizetype m_kept;
};
