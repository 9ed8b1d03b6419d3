/*
 * Keeps customer service messages per owner in an SQLite table, and holds in m_unwritten those the
 * table did not take. Single-message calls look in m_unwritten first and in the table second,
 * while lists and counts join the two. A message's body and ext are stored as JSON text, written
 * and read back by the helpers at the top, so a field added to one side needs the other. The
 * methods that change or list messages hold m_lock throughout, which keeps each check and the
 * write that follows it together.
 */
#include "platform/outside/ServiceMessageStore.h"

#include "platform/outside/CustomerServiceWire.h"

#include <QJsonDocument>
#include <QMutexLocker>

#include <algorithm>

namespace {

// The kind is not part of this text: it has a column of its own, and bodyFrom needs both to
// rebuild the body. failUnfinishedDownloads names two of these keys in its JSON paths, so renaming
// a key here means changing it there and in bodyFrom.
QString bodyText(const CustomerServiceMessage::Body &body)
{
    const QJsonObject object{{QStringLiteral("text"), body.text},
                             {QStringLiteral("remotePath"), body.remotePath},
                             {QStringLiteral("displayName"), body.displayName},
                             {QStringLiteral("latitude"), body.latitude},
                             {QStringLiteral("longitude"), body.longitude},
                             {QStringLiteral("address"), body.address},
                             {QStringLiteral("duration"), body.duration},
                             {QStringLiteral("fileLength"), body.fileLength},
                             {QStringLiteral("localPath"), body.localPath},
                             {QStringLiteral("downloadStatus"), body.downloadStatus},
                             {QStringLiteral("thumbnailRemotePath"), body.thumbnailRemotePath},
                             {QStringLiteral("thumbnailLocalPath"), body.thumbnailLocalPath},
                             {QStringLiteral("thumbnailDownloadStatus"), body.thumbnailDownloadStatus}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Reads what bodyText wrote. A key that is absent gives an empty string or zero, except the two
// download statuses, which fall back to DownloadPending.
CustomerServiceMessage::Body bodyFrom(int kind, const QString &text)
{
    const QJsonObject object = CustomerServiceWire::extFromText(text);
    CustomerServiceMessage::Body body;
    body.kind = kind;
    body.text = object.value(QStringLiteral("text")).toString();
    body.remotePath = object.value(QStringLiteral("remotePath")).toString();
    body.displayName = object.value(QStringLiteral("displayName")).toString();
    body.latitude = object.value(QStringLiteral("latitude")).toDouble();
    body.longitude = object.value(QStringLiteral("longitude")).toDouble();
    body.address = object.value(QStringLiteral("address")).toString();
    body.duration = object.value(QStringLiteral("duration")).toInt();
    // Read as a double because toInt holds no more than 32 bits: a file of 3,000,000,000 bytes
    // would come back as 0. A double is exact up to 2^53.
    body.fileLength = qint64(object.value(QStringLiteral("fileLength")).toDouble());
    body.localPath = object.value(QStringLiteral("localPath")).toString();
    body.downloadStatus =
        object.value(QStringLiteral("downloadStatus")).toInt(CustomerServiceMessage::DownloadPending);
    body.thumbnailRemotePath = object.value(QStringLiteral("thumbnailRemotePath")).toString();
    body.thumbnailLocalPath = object.value(QStringLiteral("thumbnailLocalPath")).toString();
    body.thumbnailDownloadStatus =
        object.value(QStringLiteral("thumbnailDownloadStatus")).toInt(CustomerServiceMessage::DownloadPending);
    return body;
}

QString extText(const QJsonObject &ext)
{
    return QString::fromUtf8(QJsonDocument(ext).toJson(QJsonDocument::Compact));
}

// The order of these columns is the order messageFrom reads them in, by position. The text ends in
// a space so that a WHERE clause can be appended directly.
const QString selectColumns = QStringLiteral(
    "SELECT id, conversation, sender, recipient, direction, timestamp, status, kind, body, ext, read, acked "
    "FROM message ");

// Takes a row of selectColumns only. Positions 7 and 8, kind and body, together make the one Body;
// a column put in the middle of the list shifts every index after it.
CustomerServiceMessage messageFrom(const QVariantList &row)
{
    CustomerServiceMessage message;
    message.messageId = row.at(0).toString();
    message.conversationId = row.at(1).toString();
    message.from = row.at(2).toString();
    message.to = row.at(3).toString();
    message.direction = CustomerServiceMessage::Direction(row.at(4).toInt());
    message.timestamp = row.at(5).toLongLong();
    message.status = CustomerServiceMessage::Status(row.at(6).toInt());
    message.body = bodyFrom(row.at(7).toInt(), row.at(8).toString());
    message.ext = CustomerServiceWire::extFromText(row.at(9).toString());
    message.isRead = row.at(10).toLongLong() != 0;
    message.isReadAcked = row.at(11).toLongLong() != 0;
    return message;
}

QList<CustomerServiceMessage> messagesFrom(const QList<QVariantList> &rows)
{
    QList<CustomerServiceMessage> found;
    found.reserve(rows.size());
    for (const QVariantList &row : rows)
        found.append(messageFrom(row));
    return found;
}

// Each step can be repeated on a store that already has it: the tables, index and trigger are made
// only if absent, and the column is added only after looking for it. If the message table cannot
// be made, the rest is skipped, since it all builds on that table.
void makeServiceTables(SqliteDatabase &db)
{
    if (!db.run(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS message (owner TEXT NOT NULL, id TEXT NOT NULL, conversation TEXT NOT NULL, "
            "sender TEXT, recipient TEXT, direction INTEGER, timestamp INTEGER, status INTEGER, kind INTEGER, "
            "body TEXT, ext TEXT, read INTEGER NOT NULL DEFAULT 0, acked INTEGER NOT NULL DEFAULT 0, "
            "PRIMARY KEY (owner, id))")))
        return;
    // Stores made before the desk's displayed markers lack the column.
    if (db.rows(QStringLiteral("SELECT 1 FROM pragma_table_info('message') WHERE name = 'acked'")).isEmpty())
        db.run(QStringLiteral("ALTER TABLE message ADD COLUMN acked INTEGER NOT NULL DEFAULT 0"));
    // Serves the queries that filter by owner and conversation and sort by timestamp, as page and
    // withUnwritten do.
    db.run(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS message_by_conversation ON message (owner, conversation, timestamp)"));
    // A removed record's id stays known, so the desk cannot bring the message back.
    db.run(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS removed (owner TEXT NOT NULL, id TEXT NOT NULL, PRIMARY KEY (owner, id))"));
    // Being a trigger, it covers every DELETE on the table, so remove needs no second statement.
    // OR IGNORE lets an id that is already remembered pass without failing the delete.
    db.run(QStringLiteral("CREATE TRIGGER IF NOT EXISTS remember_removed AFTER DELETE ON message BEGIN "
                          "INSERT OR IGNORE INTO removed (owner, id) VALUES (old.owner, old.id); END"));
}

}  // namespace

ServiceMessageStore::ServiceMessageStore(const QString &path) : m_db(path, makeServiceTables) {}

// Looks in the table alone, so a message held in m_unwritten is not found here. update and
// updateExt therefore ask m_unwritten before calling this.
bool ServiceMessageStore::has(const QString &owner, const QString &messageId)
{
    return !m_db.rows(QStringLiteral("SELECT 1 FROM message WHERE owner = ? AND id = ?"), {owner, messageId}).isEmpty();
}

// Gives Known for an id that is stored, removed earlier or already held, and changes nothing then;
// Added when the row was written; Held when the insert failed and the message went to m_unwritten
// instead. The same id under another owner counts as a different message.
ServiceMessageStore::Addition ServiceMessageStore::add(const QString &owner, const CustomerServiceMessage &message)
{
    QMutexLocker locker(&m_lock);
    if (!m_db.rows(QStringLiteral("SELECT 1 FROM message WHERE owner = ? AND id = ? "
                             "UNION ALL SELECT 1 FROM removed WHERE owner = ? AND id = ?"),
              {owner, message.messageId, owner, message.messageId})
             .isEmpty()
        || m_unwritten.knows(owner, message.messageId))
        return Addition::Known;
    const bool added =
        m_db.run(QStringLiteral("INSERT INTO message (owner, id, conversation, sender, recipient, direction, "
                           "timestamp, status, kind, body, ext, read, acked) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {owner, message.messageId, message.conversationId, message.from, message.to, int(message.direction),
             message.timestamp, int(message.status), message.body.kind, bodyText(message.body),
             extText(message.ext), message.isRead, message.isReadAcked});
    if (added)
        return Addition::Added;
    qWarning("customer service: the message store takes no writes; a message is kept for this session only");
    m_unwritten.add(owner, message);
    return Addition::Held;
}

// Changes the timestamp, status, body, ext and both read marks. Conversation, sender, recipient
// and direction stay as they were added, whatever `message` says. Returns false when the owner has
// no such message.
bool ServiceMessageStore::update(const QString &owner, const CustomerServiceMessage &message)
{
    QMutexLocker locker(&m_lock);
    if (CustomerServiceMessage *kept = m_unwritten.find(owner, message.messageId)) {
        kept->timestamp = message.timestamp;
        kept->status = message.status;
        kept->body = message.body;
        kept->ext = message.ext;
        kept->isRead = message.isRead;
        kept->isReadAcked = message.isReadAcked;
        return true;
    }
    // In SQLite an UPDATE that matches no row is not an error, so its success would not tell that
    // the message is absent.
    if (!has(owner, message.messageId))
        return false;
    return m_db.run(QStringLiteral("UPDATE message SET timestamp = ?, status = ?, body = ?, ext = ?, read = ?, "
                              "acked = ? WHERE owner = ? AND id = ?"),
               {message.timestamp, int(message.status), bodyText(message.body), extText(message.ext),
                message.isRead, message.isReadAcked, owner, message.messageId});
}

// Writes the ext column alone, so a status or body changed since the caller read the message is
// not overwritten.
bool ServiceMessageStore::updateExt(const QString &owner, const QString &messageId, const QJsonObject &ext)
{
    QMutexLocker locker(&m_lock);
    if (CustomerServiceMessage *kept = m_unwritten.find(owner, messageId)) {
        kept->ext = ext;
        return true;
    }
    return has(owner, messageId) &&
           m_db.run(QStringLiteral("UPDATE message SET ext = ? WHERE owner = ? AND id = ?"), {extText(ext), owner, messageId});
}

// `thumbnail` chooses which status and path pair is set: the thumbnail's when true, the file's own
// when false. The other pair keeps its values.
bool ServiceMessageStore::updateDownload(const QString &owner, const QString &messageId, bool thumbnail, int status,
                                         const QString &localPath)
{
    QMutexLocker locker(&m_lock);
    if (CustomerServiceMessage *kept = m_unwritten.find(owner, messageId)) {
        (thumbnail ? kept->body.thumbnailDownloadStatus : kept->body.downloadStatus) = status;
        (thumbnail ? kept->body.thumbnailLocalPath : kept->body.localPath) = localPath;
        return true;
    }
    // Both fields lie inside the JSON body, so the body is read, changed and written back whole.
    // The lock spans the three steps; without it, a file and a thumbnail finishing together could
    // each write back the other's old status.
    const auto found = m_db.rows(QStringLiteral("SELECT kind, body FROM message WHERE owner = ? AND id = ?"), {owner, messageId});
    if (found.isEmpty())
        return false;
    CustomerServiceMessage::Body body = bodyFrom(found.first().at(0).toInt(), found.first().at(1).toString());
    (thumbnail ? body.thumbnailDownloadStatus : body.downloadStatus) = status;
    (thumbnail ? body.thumbnailLocalPath : body.localPath) = localPath;
    return m_db.run(QStringLiteral("UPDATE message SET body = ? WHERE owner = ? AND id = ?"),
               {bodyText(body), owner, messageId});
}

// The conversation has to match as well as the id, otherwise nothing is deleted and the result is
// false. A held message is dropped from m_unwritten alone and never reaches the DELETE, so the
// trigger does not run for it.
bool ServiceMessageStore::remove(const QString &owner, const QString &conversationId, const QString &messageId)
{
    QMutexLocker locker(&m_lock);
    if (m_unwritten.remove(owner, conversationId, messageId))
        return true;
    if (m_db.rows(QStringLiteral("SELECT 1 FROM message WHERE owner = ? AND conversation = ? AND id = ?"),
             {owner, conversationId, messageId})
            .isEmpty())
        return false;
    return m_db.run(QStringLiteral("DELETE FROM message WHERE owner = ? AND conversation = ? AND id = ?"),
               {owner, conversationId, messageId});
}

std::optional<CustomerServiceMessage> ServiceMessageStore::message(const QString &owner, const QString &messageId)
{
    QMutexLocker locker(&m_lock);
    if (const CustomerServiceMessage *kept = m_unwritten.find(owner, messageId))
        return *kept;
    const auto found = m_db.rows(selectColumns + QStringLiteral("WHERE owner = ? AND id = ?"), {owner, messageId});
    if (found.isEmpty())
        return std::nullopt;
    return messageFrom(found.first());
}

// Gives up to `count` messages that come just before `beforeId`, oldest first, or the newest ones
// when `beforeId` is empty. No value means `beforeId` is not in this conversation, while an empty
// list means nothing is older.
std::optional<QList<CustomerServiceMessage>> ServiceMessageStore::page(const QString &owner,
                                                                       const QString &conversationId,
                                                                       const QString &beforeId, int count)
{
    QMutexLocker locker(&m_lock);
    // SQL cannot see held messages, so a LIMIT in the query would cut the page in the wrong place.
    // The whole conversation is merged and the page cut from that.
    if (m_unwritten.holdsAny(owner, conversationId)) {
        const QList<CustomerServiceMessage> all = withUnwritten(owner, conversationId);
        qsizetype end = all.size();
        if (!beforeId.isEmpty()) {
            const auto start = std::find_if(all.cbegin(), all.cend(),
                                            [&](const CustomerServiceMessage &m) { return m.messageId == beforeId; });
            if (start == all.cend())
                return std::nullopt;
            end = start - all.cbegin();
        }
        // With five messages, `beforeId` the fourth and a count of 2, end is 3 and first is 1,
        // which gives the second and third. With a count of 10, first stops at 0 and three come
        // back.
        const qsizetype first = qMax<qsizetype>(0, end - qMax(count, 0));
        return all.mid(first, end - first);
    }
    QList<QVariantList> found;
    if (beforeId.isEmpty()) {
        // qMax matters here: SQLite takes a negative LIMIT as no limit at all.
        found = m_db.rows(selectColumns + QStringLiteral("WHERE owner = ? AND conversation = ? "
                                                    "ORDER BY timestamp DESC, rowid DESC LIMIT ?"),
                     {owner, conversationId, qMax(count, 0)});
    } else {
        const auto start = m_db.rows(
            QStringLiteral("SELECT timestamp, rowid FROM message WHERE owner = ? AND conversation = ? AND id = ?"),
            {owner, conversationId, beforeId});
        if (start.isEmpty())
            return std::nullopt;
        const qint64 time = start.first().at(0).toLongLong();
        // The rowid separates messages with the same timestamp, so none is skipped or repeated
        // between pages. Starting from time 100, rowid 7, a row at time 100 with rowid 5 is
        // included and one with rowid 8 is not.
        found = m_db.rows(selectColumns + QStringLiteral("WHERE owner = ? AND conversation = ? AND "
                                                    "(timestamp < ? OR (timestamp = ? AND rowid < ?)) "
                                                    "ORDER BY timestamp DESC, rowid DESC LIMIT ?"),
                     {owner, conversationId, time, time, start.first().at(1), qMax(count, 0)});
    }
    // The queries sort newest first so that LIMIT keeps the rows nearest the starting point;
    // callers get them oldest first.
    std::reverse(found.begin(), found.end());
    return messagesFrom(found);
}

QList<CustomerServiceMessage> ServiceMessageStore::messages(const QString &owner, const QString &conversationId)
{
    QMutexLocker locker(&m_lock);
    return withUnwritten(owner, conversationId);
}

// Takes no lock itself: page and messages call it with m_lock held, which also keeps the pointers
// into m_unwritten valid while they are copied.
QList<CustomerServiceMessage> ServiceMessageStore::withUnwritten(const QString &owner, const QString &conversationId)
{
    QList<CustomerServiceMessage> all = messagesFrom(m_db.rows(
        selectColumns + QStringLiteral("WHERE owner = ? AND conversation = ? ORDER BY timestamp, rowid"),
        {owner, conversationId}));
    const QList<CustomerServiceMessage *> kept = m_unwritten.of(owner, conversationId);
    if (kept.isEmpty())
        return all;
    const qsizetype stored = all.size();
    for (const CustomerServiceMessage *message : kept)
        all.append(*message);
    // Both parts must already be in timestamp order, the first by the query and the second as
    // m_unwritten gives it. The merge is stable: stored times 10 and 30 with held 20 and 30 give
    // 10, 20, stored 30, held 30.
    std::inplace_merge(all.begin(), all.begin() + stored, all.end(),
                       [](const CustomerServiceMessage &a, const CustomerServiceMessage &b) { return a.timestamp < b.timestamp; });
    return all;
}

int ServiceMessageStore::unreadCount(const QString &owner, const QString &conversationId)
{
    QMutexLocker locker(&m_lock);
    // The literal 1 has to stay the value of Direction::Receive, which the loop below uses, or
    // stored and held messages would be counted by different rules.
    const auto found = m_db.rows(QStringLiteral("SELECT COUNT(*) FROM message WHERE owner = ? AND conversation = ? "
                                           "AND direction = 1 AND read = 0"),
                            {owner, conversationId});
    int unread = found.isEmpty() ? 0 : found.first().value(0).toInt();
    for (const CustomerServiceMessage *kept : m_unwritten.of(owner, conversationId))
        unread += kept->direction == CustomerServiceMessage::Direction::Receive && !kept->isRead;
    return unread;
}

// Sets the mark on messages of both directions and leaves `acked` alone, so a message can be read
// here without being acknowledged.
void ServiceMessageStore::markAllAsRead(const QString &owner, const QString &conversationId)
{
    QMutexLocker locker(&m_lock);
    for (CustomerServiceMessage *kept : m_unwritten.of(owner, conversationId))
        kept->isRead = true;
    m_db.run(QStringLiteral("UPDATE message SET read = 1 WHERE owner = ? AND conversation = ?"), {owner, conversationId});
}

// Has no owner condition, so it fails the pending and delivering sends of all owners in the table.
// A send still under way would be marked failed too. Held messages are not touched.
void ServiceMessageStore::failUnfinishedSends()
{
    QMutexLocker locker(&m_lock);
    m_db.run(QStringLiteral("UPDATE message SET status = ? WHERE direction = ? AND status IN (?, ?)"),
        {int(CustomerServiceMessage::Status::Failed), int(CustomerServiceMessage::Direction::Send),
         int(CustomerServiceMessage::Status::Pending), int(CustomerServiceMessage::Status::Delivering)});
}

// The file and its thumbnail are handled in separate passes, as one may have finished while the
// other had not. json_set replaces the one field inside the stored text; a body without that field
// gives NULL, matches nothing and stays as it is. Like failUnfinishedSends, it covers all owners.
void ServiceMessageStore::failUnfinishedDownloads()
{
    QMutexLocker locker(&m_lock);
    for (const QString &field : {QStringLiteral("$.downloadStatus"), QStringLiteral("$.thumbnailDownloadStatus")}) {
        m_db.run(QStringLiteral("UPDATE message SET body = json_set(body, ?, ?) WHERE json_extract(body, ?) = ?"),
            {field, int(CustomerServiceMessage::DownloadFailed), field, int(CustomerServiceMessage::Downloading)});
    }
}
