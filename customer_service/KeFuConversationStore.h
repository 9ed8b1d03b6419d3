#pragma once
#include "Common/MessageModel.h"
#include "platform/core/Dispatch.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

// One message of the transport service chat and whether the transport
// failed to send it.
struct KeFuMessage {
    MessageModel model;
    bool failed = false;
    quint64 serial = 0;  // the screen's own number, not stored
};

// A member's transport service conversation in the user defaults: under
// "KeFuModelArray_KEY" and the member id, the keyed archive of each message,
// oldest first; a message that was not sent also carries "sendFailed"
// (archives without it read as sent). The whole list is rewritten after
// every message, on a queue of its own: writes run in order and a write
// still waiting takes the newest list instead.
class KeFuConversationStore {
public:
    explicit KeFuConversationStore(const QString &memberid);

    static QString keyFor(const QString &memberid);
    QString key() const { return m_key; }

    static QByteArray archive(const KeFuMessage &message);
    static std::optional<KeFuMessage> unarchive(const QByteArray &item);

    struct History {
        QList<KeFuMessage> messages;
        QVariantList items;  // their archives, in the same order
    };
    // Reads and decodes off the main thread; `done` gets the history on the
    // main thread unless `context` went first.
    void load(QObject *context, std::function<void(History history)> done);
    void write(const QVariantList &items);

private:
    struct Pending {
        QMutex mutex;
        std::optional<QVariantList> newest;
    };

    QString m_key;
    std::shared_ptr<Pending> m_pending = std::make_shared<Pending>();
    dispatch::SerialQueue m_queue;
};
