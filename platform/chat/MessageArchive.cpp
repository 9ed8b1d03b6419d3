/*
 * Stores chat messages in one SQLite table and trims it as it grows. add() inserts a row and then
 * deletes what lies beyond the newest m_kept of the same stream and peer, while messages() reads a
 * stream back across all its peers. Both order by timestamp and then by row id, so equal
 * timestamps still have a fixed order.
 */
#include "platform/chat/MessageArchive.h"

namespace {

void makeArchiveTables(SqliteDatabase &db)
{
    db.run(QStringLiteral("CREATE TABLE IF NOT EXISTS message (id INTEGER PRIMARY KEY, stream TEXT NOT NULL, "
                          "peer TEXT, body TEXT, xml TEXT, outgoing INTEGER, timestamp INTEGER)"));
    db.run(QStringLiteral("CREATE INDEX IF NOT EXISTS message_by_stream ON message (stream, timestamp)"));
    // Matches the trimming query's conditions and order, so that SQLite can find the surplus rows
    // without sorting the conversation on each insert.
    db.run(QStringLiteral("CREATE INDEX IF NOT EXISTS message_by_conversation ON message (stream, peer, timestamp, id)"));
}

}  // namespace

MessageArchive::MessageArchive(const QString &path, qsizetype keptPerConversation)
    : m_db(path, makeArchiveTables), m_kept(keptPerConversation)
{
}

void MessageArchive::add(const ArchivedMessage &message)
{
    m_db.run(QStringLiteral("INSERT INTO message (stream, peer, body, xml, outgoing, timestamp) VALUES (?, ?, ?, ?, ?, ?)"),
             {message.stream, message.peer, message.body, message.xml, message.outgoing, message.timestampMs});
    // Skips the newest ?3 rows and deletes the rest: with 3 kept and 4 stored, the oldest goes.
    // LIMIT -1 means no limit and is there because SQLite takes OFFSET only after LIMIT. IS also
    // matches a NULL peer, which = would not. Age goes by timestamp, so a message older than a
    // full conversation's kept ones is deleted right after its insert.
    m_db.run(QStringLiteral("DELETE FROM message WHERE id IN (SELECT id FROM message WHERE stream = ?1 AND peer IS ?2 "
                            "ORDER BY timestamp DESC, id DESC LIMIT -1 OFFSET ?3)"),
             {message.stream, message.peer, qint64(m_kept)});
}

QList<ArchivedMessage> MessageArchive::messages(const QString &stream)
{
    QList<ArchivedMessage> found;
    const auto rows = m_db.rows(QStringLiteral("SELECT stream, peer, body, xml, outgoing, timestamp FROM message "
                                               "WHERE stream = ? ORDER BY timestamp, id"),
                                {stream});
    // The positions follow the SELECT's column order, which is also the field order of
    // ArchivedMessage; all three have to change together.
    for (const QVariantList &row : rows)
        found.append({row.at(0).toString(), row.at(1).toString(), row.at(2).toString(), row.at(3).toString(),
                      row.at(4).toLongLong() != 0, row.at(5).toLongLong()});
    return found;
}
