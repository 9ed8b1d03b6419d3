#include "platform/outside/ServiceMessageStore.h"

#include "platform/outside/CustomerServiceWire.h"

#include <QJsonDocument>
#include <QMutexLocker>

namespace {

QString bodyText(const CustomerServiceMessage::Body &body)
{
    const QJsonObject object{{QStringLiteral("text"), body.text},
                             {QStringLiteral("remotePath"), body.remotePath},
                             {QStringLiteral("displayName"), body.displayName},
                             {QStringLiteral("latitude"), body.latitude},
                             {QStringLiteral("longitude"), body.longitude},
                             {QStringLiteral("address"), body.address},
                             {QStringLiteral("duration"), body.duration},
                             {QStringLiteral("fileLength"), body.fileLength}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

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
    body.fileLength = qint64(object.value(QStringLiteral("fileLength")).toDouble());
    return body;
}

}  // namespace

ServiceMessageStore::ServiceMessageStore(const QString &path) : m_db(path)
{
    m_db.run(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS message (owner TEXT NOT NULL, id TEXT NOT NULL, conversation TEXT NOT NULL, "
        "sender TEXT, recipient TEXT, direction INTEGER, timestamp INTEGER, status INTEGER, kind INTEGER, "
        "body TEXT, ext TEXT, read INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (owner, id))"));
    m_db.run(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS message_by_conversation ON message (owner, conversation, timestamp)"));
}

bool ServiceMessageStore::add(const QString &owner, const CustomerServiceMessage &message)
{
    QMutexLocker locker(&m_lock);
    if (!m_db.rows(QStringLiteral("SELECT 1 FROM message WHERE owner = ? AND id = ?"), {owner, message.messageId})
             .isEmpty())
        return false;
    return m_db.run(QStringLiteral("INSERT INTO message (owner, id, conversation, sender, recipient, direction, "
                                   "timestamp, status, kind, body, ext, read) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {owner, message.messageId, message.conversationId, message.from, message.to,
                     int(message.direction), message.timestamp, int(message.status), message.body.kind,
                     bodyText(message.body),
                     QString::fromUtf8(QJsonDocument(message.ext).toJson(QJsonDocument::Compact)), message.isRead});
}

QList<CustomerServiceMessage> ServiceMessageStore::messages(const QString &owner, const QString &conversationId)
{
    QMutexLocker locker(&m_lock);
    QList<CustomerServiceMessage> found;
    const auto rows = m_db.rows(QStringLiteral("SELECT id, sender, recipient, direction, timestamp, status, kind, body, "
                                               "ext, read FROM message WHERE owner = ? AND conversation = ? "
                                               "ORDER BY timestamp, rowid"),
                                {owner, conversationId});
    for (const QVariantList &row : rows) {
        CustomerServiceMessage message;
        message.messageId = row.at(0).toString();
        message.conversationId = conversationId;
        message.from = row.at(1).toString();
        message.to = row.at(2).toString();
        message.direction = CustomerServiceMessage::Direction(row.at(3).toInt());
        message.timestamp = row.at(4).toLongLong();
        message.status = CustomerServiceMessage::Status(row.at(5).toInt());
        message.body = bodyFrom(row.at(6).toInt(), row.at(7).toString());
        message.ext = CustomerServiceWire::extFromText(row.at(8).toString());
        message.isRead = row.at(9).toLongLong() != 0;
        found.append(message);
    }
    return found;
}

int ServiceMessageStore::unreadCount(const QString &owner, const QString &conversationId)
{
    QMutexLocker locker(&m_lock);
    const auto rows = m_db.rows(QStringLiteral("SELECT COUNT(*) FROM message WHERE owner = ? AND conversation = ? "
                                               "AND direction = 1 AND read = 0"),
                                {owner, conversationId});
    return rows.isEmpty() ? 0 : rows.first().value(0).toInt();
}

void ServiceMessageStore::markAllAsRead(const QString &owner, const QString &conversationId)
{
    QMutexLocker locker(&m_lock);
    m_db.run(QStringLiteral("UPDATE message SET read = 1 WHERE owner = ? AND conversation = ?"),
             {owner, conversationId});
}
