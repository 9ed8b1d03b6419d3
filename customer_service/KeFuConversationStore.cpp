/*
 * Turns chat messages into archives and back, and keeps a member's list of them under one defaults
 * key. Reads and writes share a serial queue, so a load sees the writes queued before it.
 */
#include "customer_service/KeFuConversationStore.h"

#include "platform/core/KeyedArchive.h"
#include "platform/core/UserDefaults.h"

namespace {

const QString failedKey = QStringLiteral("sendFailed");

}  // namespace

KeFuConversationStore::KeFuConversationStore(const QString &memberid) : m_key(keyFor(memberid)) {}

QString KeFuConversationStore::keyFor(const QString &memberid)
{
    return QStringLiteral("KeFuModelArray_KEY%1").arg(memberid);
}

QByteArray KeFuConversationStore::archive(const KeFuMessage &message)
{
    QVariantMap fields = message.model.encodeWithCoder();
    if (message.failed)
        fields.insert(failedKey, true);
    return KeyedArchive::archive(fields);
}

std::optional<KeFuMessage> KeFuConversationStore::unarchive(const QByteArray &item)
{
    const std::optional<QVariantMap> fields = KeyedArchive::unarchive(item);
    if (!fields)
        return std::nullopt;
    return KeFuMessage{MessageModel::initWithCoder(*fields), fields->value(failedKey).toBool()};
}

void KeFuConversationStore::load(QObject *context, std::function<void(History history)> done)
{
    m_queue.async(
        context,
        [key = m_key] {
            History history;
            // An item that does not decode is left out of both lists, so equal indexes still mean
            // the same message.
            for (const QVariant &item : UserDefaults::standard().arrayForKey(key)) {
                if (std::optional<KeFuMessage> message = unarchive(item.toByteArray())) {
                    history.messages.append(std::move(*message));
                    history.items.append(item);
                }
            }
            return history;
        },
        std::move(done));
}

void KeFuConversationStore::write(const QVariantList &items)
{
    {
        // `newest` holds a value exactly while a queued job has yet to take it. If lists A, B and
        // C arrive before that job runs, B and C only replace the value, and one job stores C.
        QMutexLocker lock(&m_pending->mutex);
        const bool waiting = m_pending->newest.has_value();
        m_pending->newest = items;
        if (waiting)
            return;
    }
    // The job shares ownership of the pending state, so it does not need the store to be alive.
    m_queue.async([pending = m_pending, key = m_key] {
        QVariantList newest;
        {
            QMutexLocker lock(&pending->mutex);
            newest = std::move(*pending->newest);
            // Moving the list out leaves the optional engaged; without the reset, later writes
            // would think a job was waiting and queue none.
            pending->newest.reset();
        }
        UserDefaults::standard().setArray(key, newest);
    });
}
