#pragma once
#include "platform/chatkit/MessageRow.h"
#include "platform/core/Dispatch.h"
#include "platform/outside/CustomerServiceMessage.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The service chat's list: the messages shown, oldest first, and their
// rows (time rows and message rows) in display order, one message row per
// message id. Every change is worked out on a serial queue of its own, which
// alone holds the time of the last time row and the list as it stands once
// the queued changes are applied; the main thread applies each change in the
// queue's order, finding its rows by message id, and then tells the observer.
// The visitor's control messages (ratings) get no rows.
// Main thread, but for the page loader.
class ServiceChatList : public QObject {
    Q_OBJECT
public:
    using Message = CustomerServiceMessage;

    // What the owner's table does once a change is applied (main thread).
    class Observer {
    public:
        virtual ~Observer() = default;
        // `count` rows were added at the end, from row `first`.
        virtual void rowsAppended(int first, int count) = 0;
        // An older page's `count` rows went in at the top, where the old first
        // row (a time row the page repeats) was taken away when `firstRowRemoved`.
        virtual void pageInserted(const QList<Message> &page, int count, bool firstRowRemoved) = 0;
        // The row of a message took a new model in place of `old`.
        virtual void rowReplaced(int row, const MessageModelPtr &old) = 0;
        // These rows went, the message row of `removed` among them (ascending).
        virtual void rowsRemoved(const QList<int> &rows, const MessageModelPtr &removed) = 0;
        // Every row was formatted again.
        virtual void rowsReset() = 0;
    };

    // Up to `count` stored messages just older than `beforeId` (the newest
    // without one), oldest first, or an error. Runs on the list's queue.
    using PageLoader = std::function<QList<Message>(const QString &beforeId, int count, QString *error)>;

    ServiceChatList(PageLoader loadPage, Observer *observer, QObject *parent = nullptr);
    ~ServiceChatList() override;

    const QList<Message> &messages() const { return m_messages; }
    const QList<MessageRow> &rows() const { return m_rows; }
    // The row of the message, or -1.
    int rowOf(const QString &messageId) const;
    // The message's row model, or nullptr.
    MessageModelPtr modelOf(const QString &messageId) const;

    // Time rows and message rows for `messages`, moving `messageTimeIntervalTag`
    // (ms since 1970; negative: the next message gets a time row).
    static QList<MessageRow> formatMessages(const QList<Message> &messages, double &messageTimeIntervalTag);
    // The row model of one message: the agent's avatar address and the default pictures.
    static MessageModelPtr messageModel(const Message &message);

    // The page before the oldest message that pages brought (the newest page
    // at first), in front, without the messages already shown. One at a time.
    void loadOlderPage(int count);
    // A message at the end, unless it is shown already.
    void append(const Message &message);
    // A sent message moves to the end in its new state; the time rows are
    // worked out again from the top. Nothing when it is not shown.
    void moveToEnd(const Message &message);
    // Formats every row again, from the time of the last time row.
    void reformat();
    // The message's record and row take its new state; nothing when it is not shown.
    void update(const Message &message);
    // Takes the message out, with its row and a time row that heads nothing else.
    void remove(const QString &messageId);

private:
    // What only jobs of the queue touch.
    struct Queued {
        double messageTimeIntervalTag = -1;
        QList<Message> messages;
        QSet<QString> ids;
        // What the pages brought, in the store's order, oldest first: the
        // next page comes before the first one still stored.
        QStringList paged;
    };
    // A change to the lists, applied on the main thread.
    using Apply = std::function<void()>;
    // `work` runs on the queue; the change it returns, if any, runs on the
    // main thread after those of earlier jobs, while the list lives.
    void onQueue(std::function<Apply(Queued &)> work);
    void mergePage(const QList<Message> &page, QList<MessageRow> rows);
    void appendRows(const Message &message, const QList<MessageRow> &rows);
    void replaceAll(const QList<Message> &messages, const QList<MessageRow> &rows);

    PageLoader m_loadPage;
    Observer *m_observer;
    bool m_loadingPage = false;
    QList<Message> m_messages;
    QList<MessageRow> m_rows;
    std::shared_ptr<Queued> m_queued = std::make_shared<Queued>();
    std::unique_ptr<dispatch::SerialQueue> m_queue;
};
