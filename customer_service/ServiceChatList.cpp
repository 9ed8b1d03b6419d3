/*
 * Keeps a chat's messages and the rows made from them, with time rows in between. The state exists
 * twice: jobs on the serial queue change the Queued copy, and the Apply they return changes
 * m_messages and m_rows and then tells the observer. Because the jobs run one after another,
 * duplicate checks and time rows follow the order of the calls. An Apply looks up its positions
 * afresh, or replaces the whole list, since the shown rows can lag behind the queued ones.
 */
#include "customer_service/ServiceChatList.h"

#include "customer_service/HDBaseMessageCell.h"
#include "platform/chatkit/MessageTimeCell.h"
#include "platform/core/Strings.h"

#include <QJsonObject>

namespace {

// Seconds between a message and the last time row beyond which it gets one of its own.
constexpr double kTimeRowSeconds = 60;
constexpr char kFailImageName[] = "imageDownloadFail";

int indexOfMessage(const QList<CustomerServiceMessage> &messages, const QString &messageId)
{
    // Searching from the end finds the latest messages in the fewest steps.
    for (int i = int(messages.size()) - 1; i >= 0; --i) {
        if (messages.at(i).messageId == messageId)
            return i;
    }
    return -1;
}

// The visitor's control messages (a rating) are for the desk, never rows.
bool isControlMessage(const CustomerServiceMessage &message)
{
    // A received message that carries a control type still becomes a row; just the sent ones are
    // held back.
    return message.direction == CustomerServiceMessage::Direction::Send &&
           message.ext.value(QStringLiteral("weichat")).toObject().contains(QStringLiteral("ctrlType"));
}

bool isTimeRow(const QList<MessageRow> &rows, int row)
{
    // Accepts rows outside the list, so callers may ask about the neighbours of the first and last
    // row.
    return row >= 0 && row < rows.size() && std::holds_alternative<QString>(rows.at(row));
}

}  // namespace

ServiceChatList::ServiceChatList(PageLoader loadPage, Observer *observer, QObject *parent)
    : QObject(parent),
      m_loadPage(std::move(loadPage)),
      m_observer(observer),
      m_queue(std::make_unique<dispatch::SerialQueue>())
{
}

// The queue's jobs end before the list they format goes.
ServiceChatList::~ServiceChatList() { m_queue.reset(); }

// The work should change nothing but the Queued it is given; changes to the shown list belong in
// the Apply it returns. An empty Apply means that nothing shown changes.
void ServiceChatList::onQueue(std::function<Apply(Queued &)> work)
{
    m_queue->async(
        this, [queued = m_queued, work = std::move(work)] { return work(*queued); },
        [](const Apply &apply) {
            if (apply)
                apply();
        });
}

int ServiceChatList::rowOf(const QString &messageId) const
{
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        const auto *model = std::get_if<MessageModelPtr>(&m_rows.at(row));
        if (model && (*model)->message.messageId == messageId)
            return row;
    }
    return -1;
}

MessageModelPtr ServiceChatList::modelOf(const QString &messageId) const
{
    const int row = rowOf(messageId);
    return row < 0 ? nullptr : std::get<MessageModelPtr>(m_rows.at(row));
}

MessageModelPtr ServiceChatList::messageModel(const Message &message)
{
    auto model = std::make_shared<ChatMessageModel>(message);
    model->fileLocalPath = message.body.localPath;
    model->thumbnailLocalPath = message.body.thumbnailLocalPath;
    const QJsonValue avatar = message.ext.value(QStringLiteral("weichat"))
                                  .toObject()
                                  .value(QStringLiteral("agent"))
                                  .toObject()
                                  .value(QStringLiteral("avatar"));
    // Without an avatar text the address stays unset, and the model has just the member image set
    // below.
    if (avatar.isString()) {
        const QString address = avatar.toString();
        // An address without its scheme is taken as protocol-relative.
        model->avatarURLPath = address.startsWith(QLatin1String("http"))
                                   ? address
                                   : Strings::percentEscape(QStringLiteral("https:") + address,
                                                            QStringLiteral(" \"%<>\\^`{|}"));
    }
    model->avatarImage = QString::fromLatin1(HDBaseMessageCell::memberAvatar);
    model->failImageName = QString::fromLatin1(kFailImageName);
    return model;
}

QList<MessageRow> ServiceChatList::formatMessages(const QList<Message> &messages, double &messageTimeIntervalTag)
{
    QList<MessageRow> rows;
    for (const Message &message : messages) {
        // Timestamps are in milliseconds and the tag is that of the last time row; a negative tag
        // means none yet, so the first message gets one. The distance counts in both directions.
        // Messages at 0, 40 and 80 seconds give time rows at 0 and 80, because the tag moves with
        // a time row and not with each message. A distance of exactly 60 seconds adds none.
        const double interval = (messageTimeIntervalTag - double(message.timestamp)) / 1000;
        if (messageTimeIntervalTag < 0 || interval < -kTimeRowSeconds || interval > kTimeRowSeconds) {
            rows.append(MessageTimeCell::timeText(message.timestamp));
            messageTimeIntervalTag = double(message.timestamp);
        }
        rows.append(messageModel(message));
    }
    return rows;
}

void ServiceChatList::loadOlderPage(int count)
{
    // Two pages at once would both follow the same oldest message.
    if (m_loadingPage)
        return;
    m_loadingPage = true;
    onQueue([this, load = m_loadPage, count](Queued &queued) -> Apply {
        // Makes the page open with a time row of its own, whatever was formatted before.
        queued.messageTimeIntervalTag = -1;
        QString error;
        const QList<Message> page = load(queued.paged.value(0), count, &error);
        QList<Message> fresh;
        QStringList paged;
        for (const Message &message : page) {
            // Control messages and duplicates are recorded too, though they get no row. The next
            // load starts from the first id here, so a page that shows nothing still moves the
            // paging on.
            paged.append(message.messageId);
            if (!isControlMessage(message) && !queued.ids.contains(message.messageId)) {
                queued.ids.insert(message.messageId);
                fresh.append(message);
            }
        }
        // After an error the paging start stays put, so the same page can be asked for again;
        // messages that did arrive are still shown.
        if (error.isEmpty())
            queued.paged = paged + queued.paged;
        if (fresh.isEmpty())
            return [this] { m_loadingPage = false; };
        QList<MessageRow> rows = formatMessages(fresh, queued.messageTimeIntervalTag);
        queued.messages = fresh + queued.messages;
        // Formatting an older page left the tag in the past. Setting it to the newest message
        // makes the next append measure its distance from there.
        queued.messageTimeIntervalTag = double(queued.messages.last().timestamp);
        return [this, fresh, rows = std::move(rows)] { mergePage(fresh, rows); };
    });
}

void ServiceChatList::mergePage(const QList<Message> &page, QList<MessageRow> rows)
{
    m_loadingPage = false;
    bool firstRowRemoved = false;
    // When the page already has a time row with the same text as the first one shown, the old one
    // goes, so the same time is not repeated where the two parts meet. The observer needs the flag
    // to shift its positions: after a page of 12 rows, old row 5 is now row 16, not 17.
    if (isTimeRow(m_rows, 0)) {
        const QString firstTime = std::get<QString>(m_rows.first());
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
            if (std::holds_alternative<QString>(*it) && std::get<QString>(*it) == firstTime) {
                m_rows.removeFirst();
                firstRowRemoved = true;
                break;
            }
        }
    }
    m_messages = page + m_messages;
    m_rows = rows + m_rows;
    if (m_observer)
        m_observer->pageInserted(page, int(rows.size()), firstRowRemoved);
}

void ServiceChatList::append(const Message &message)
{
    // The id is recorded in the job itself, so a second append of the same message, or a later
    // page that contains it, is dropped. It does not join the paged ids, which leaves the start of
    // the next page unchanged.
    onQueue([this, message](Queued &queued) -> Apply {
        if (isControlMessage(message) || queued.ids.contains(message.messageId))
            return {};
        queued.ids.insert(message.messageId);
        queued.messages.append(message);
        return [this, message, rows = formatMessages({message}, queued.messageTimeIntervalTag)] {
            appendRows(message, rows);
        };
    });
}

void ServiceChatList::appendRows(const Message &message, const QList<MessageRow> &rows)
{
    m_messages.append(message);
    // Where the rows go now, whatever was applied since they were formatted.
    const int first = int(m_rows.size());
    m_rows.append(rows);
    if (m_observer)
        m_observer->rowsAppended(first, int(rows.size()));
}

void ServiceChatList::moveToEnd(const Message &message)
{
    onQueue([this, message](Queued &queued) -> Apply {
        const int found = indexOfMessage(queued.messages, message.messageId);
        if (found < 0)
            return {};
        queued.messages.removeAt(found);
        queued.messages.append(message);
        // Taking a message out of the middle can change which neighbours need a time row, so all
        // rows are formatted again from the start.
        queued.messageTimeIntervalTag = -1;
        return [this, messages = queued.messages,
                rows = formatMessages(queued.messages, queued.messageTimeIntervalTag)] { replaceAll(messages, rows); };
    });
}

void ServiceChatList::reformat()
{
    onQueue([this](Queued &queued) -> Apply {
        return [this, messages = queued.messages,
                rows = formatMessages(queued.messages, queued.messageTimeIntervalTag)] { replaceAll(messages, rows); };
    });
}

void ServiceChatList::replaceAll(const QList<Message> &messages, const QList<MessageRow> &rows)
{
    m_messages = messages;
    m_rows = rows;
    if (m_observer)
        m_observer->rowsReset();
}

void ServiceChatList::update(const Message &message)
{
    onQueue([this, message](Queued &queued) -> Apply {
        const int index = indexOfMessage(queued.messages, message.messageId);
        if (index < 0)
            return {};
        queued.messages[index] = message;
        // The shown list is searched again because its positions need not match the queued ones.
        // The row is replaced in place with a new model, the time rows stay as they are, and the
        // observer receives the old model. An unknown id is ignored, not added.
        return [this, message] {
            const int index = indexOfMessage(m_messages, message.messageId);
            if (index >= 0)
                m_messages[index] = message;
            const int row = rowOf(message.messageId);
            if (row < 0)
                return;
            const MessageModelPtr old = std::get<MessageModelPtr>(m_rows.at(row));
            m_rows[row] = messageModel(message);
            if (m_observer)
                m_observer->rowReplaced(row, old);
        };
    });
}

void ServiceChatList::remove(const QString &messageId)
{
    onQueue([this, messageId](Queued &queued) -> Apply {
        const int index = indexOfMessage(queued.messages, messageId);
        if (index < 0)
            return {};
        queued.messages.removeAt(index);
        // Forgetting the id lets the message be added again later, and dropping it from the paged
        // ids keeps the next page from starting at a removed message.
        queued.ids.remove(messageId);
        queued.paged.removeOne(messageId);
        return [this, messageId] {
            const int index = indexOfMessage(m_messages, messageId);
            if (index >= 0)
                m_messages.removeAt(index);
            const int row = rowOf(messageId);
            if (row < 0)
                return;
            // In time, A, time, B, removing A takes rows 0 and 1; in time, A, B it takes row 1
            // alone, because the time row still serves B.
            QList<int> removed{row};
            // A time row over this message alone goes with it.
            if (isTimeRow(m_rows, row - 1) && (row + 1 == m_rows.size() || isTimeRow(m_rows, row + 1)))
                removed.prepend(row - 1);
            const MessageModelPtr model = std::get<MessageModelPtr>(m_rows.at(row));
            // Removing from the back keeps the smaller row number valid. The observer gets the
            // numbers in ascending order, as they were before the removal.
            for (auto it = removed.crbegin(); it != removed.crend(); ++it)
                m_rows.removeAt(*it);
            if (m_observer)
                m_observer->rowsRemoved(removed, model);
        };
    });
}
