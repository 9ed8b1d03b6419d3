// The service chat's rows: formatting, arrivals and sending.
#include "customer_service/HDMessageViewController.h"

#include "customer_service/HDBaseMessageCell.h"
#include "platform/chatkit/MessageTimeCell.h"
#include "platform/core/Strings.h"

#include <QImage>
#include <QJsonDocument>

namespace {

// Seconds between a message and the last time row beyond which it gets one of its own.
constexpr double kTimeRowSeconds = 60;
constexpr char kFailImageName[] = "imageDownloadFail";

// The row of the message `messageId`, or -1.
int rowOfMessage(const QList<MessageRow> &rows, const QString &messageId)
{
    for (int row = 0; row < rows.size(); ++row) {
        const auto *model = std::get_if<MessageModelPtr>(&rows.at(row));
        if (model && (*model)->message.messageId == messageId)
            return row;
    }
    return -1;
}

int indexOfMessage(const QList<CustomerServiceMessage> &messages, const QString &messageId)
{
    for (int i = 0; i < messages.size(); ++i) {
        if (messages.at(i).messageId == messageId)
            return i;
    }
    return -1;
}

int lastIndexOfMessage(const QList<CustomerServiceMessage> &messages, const QString &messageId)
{
    for (int i = int(messages.size()) - 1; i >= 0; --i) {
        if (messages.at(i).messageId == messageId)
            return i;
    }
    return -1;
}

bool isTimeRow(const QList<MessageRow> &rows, int row)
{
    return row >= 0 && row < rows.size() && std::holds_alternative<QString>(rows.at(row));
}

}  // namespace

void HDMessageViewController::onMessageQueue(std::function<Apply(QueuedList &)> work)
{
    m_messageQueue->async(
        this, [list = m_queuedList, work = std::move(work)] { return work(*list); },
        [](const Apply &apply) {
            if (apply)
                apply();
        });
}

int HDMessageViewController::numberOfRows(TableView &, int) { return int(dataArray().size()); }

TableViewCell *HDMessageViewController::cellForRow(TableView &table, const IndexPath &indexPath)
{
    const MessageRow &row = dataArray().at(indexPath.row);
    if (const auto *time = std::get_if<QString>(&row)) {
        auto *cell = qobject_cast<MessageTimeCell *>(table.dequeueReusableCell(MessageTimeCell::cellIdentifier()));
        if (!cell)
            cell = new MessageTimeCell;
        cell->setTime(*time);
        return cell;
    }
    const MessageModelPtr &model = std::get<MessageModelPtr>(row);
    const QString identifier = MessageCell::cellIdentifier(*model);
    auto *cell = qobject_cast<HDBaseMessageCell *>(table.dequeueReusableCell(identifier));
    if (!cell) {
        cell = new HDBaseMessageCell(identifier, *model);
        cell->delegate = this;
    }
    cell->setModel(model);
    return cell;
}

qreal HDMessageViewController::heightForRow(TableView &table, const IndexPath &indexPath)
{
    const MessageRow &row = dataArray().at(indexPath.row);
    if (std::holds_alternative<QString>(row))
        return m_timeCellHeight;
    return MessageCell::cellHeight(*std::get<MessageModelPtr>(row), table.bounds().width());
}

void HDMessageViewController::messagesDidReceive(const QList<Message> &messages)
{
    CustomerServiceClient &client = CustomerServiceClient::shared();
    for (const Message &message : messages) {
        if (message.conversationId != m_converID)
            continue;
        client.markAllMessagesAsRead(m_converID);
        addMessageToDataSource(message);
    }
}

void HDMessageViewController::cmdMessagesDidReceive(const QList<Message> &messages)
{
    for (const Message &message : messages) {
        if (message.conversationId == m_converID) {
            qInfo().noquote() << "service command:" << QJsonDocument(message.ext).toJson(QJsonDocument::Compact);
            return;
        }
    }
}

void HDMessageViewController::messagesDidRead(const QList<Message> &messages)
{
    for (const Message &message : messages)
        _reloadTableViewDataWithMessage(message);
}

void HDMessageViewController::messageAttachmentStatusDidChange(const Message &message, const QString &error)
{
    if (!error.isNull())
        return;
    int status = 0;
    switch (message.body.kind) {
    case Message::Image:
    case Message::Video:
        status = message.body.thumbnailDownloadStatus;
        break;
    case Message::Voice:
        status = message.body.downloadStatus;
        break;
    default:
        return;
    }
    if (status == Message::Downloaded)
        _reloadTableViewDataWithMessage(message);
}

MessageModelPtr HDMessageViewController::messageModel(const Message &message)
{
    auto model = std::make_shared<ChatMessageModel>(message);
    model->fileLocalPath = message.body.localPath;
    model->thumbnailLocalPath = message.body.thumbnailLocalPath;
    const QJsonValue avatar = message.ext.value(QStringLiteral("weichat"))
                                  .toObject()
                                  .value(QStringLiteral("agent"))
                                  .toObject()
                                  .value(QStringLiteral("avatar"));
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

QList<MessageRow> HDMessageViewController::formatMessages(const QList<Message> &messages,
                                                          double &messageTimeIntervalTag)
{
    QList<MessageRow> rows;
    for (const Message &message : messages) {
        const double interval = (messageTimeIntervalTag - double(message.timestamp)) / 1000;
        if (messageTimeIntervalTag < 0 || interval < -kTimeRowSeconds || interval > kTimeRowSeconds) {
            rows.append(MessageTimeCell::timeText(message.timestamp));
            messageTimeIntervalTag = double(message.timestamp);
        }
        rows.append(messageModel(message));
    }
    return rows;
}

void HDMessageViewController::addMessageToDataSource(const Message &message)
{
    onMessageQueue([this, message](QueuedList &list) -> Apply {
        // A message the client handed on as the page that holds it was loaded.
        if (lastIndexOfMessage(list.messages, message.messageId) >= 0)
            return {};
        list.messages.append(message);
        return [this, message, rows = formatMessages({message}, list.messageTimeIntervalTag)] {
            appendRows(message, rows);
        };
    });
}

void HDMessageViewController::appendRows(const Message &message, const QList<MessageRow> &rows)
{
    m_messsagesSource.append(message);
    // Where the rows go now, whatever was applied since they were formatted.
    const int first = int(dataArray().size());
    QList<IndexPath> inserted;
    for (int row = first; row < first + rows.size(); ++row)
        inserted.append(IndexPath{0, row});
    dataArray().append(rows);
    TableView *table = tableView();
    table->insertRows(inserted, TableView::RowAnimation::Bottom);
    table->scrollToRow(inserted.last(), TableView::ScrollPosition::Bottom, true);
}

void HDMessageViewController::replaceRows(const QList<Message> &messages, const QList<MessageRow> &rows)
{
    m_messsagesSource = messages;
    dataArray() = rows;
    tableView()->reloadData();
}

void HDMessageViewController::_sendMessage(const Message &message)
{
    addMessageToDataSource(message);
    CustomerServiceClient::shared().sendMessage(
        message, this, [this](const Message &done, const QString &error) { sendFinished(done, error); });
}

void HDMessageViewController::sendFinished(const Message &message, const QString &error)
{
    if (error.isNull())
        _refreshAfterSentMessage(message);
    else
        _reloadTableViewDataWithMessage(message);
}

void HDMessageViewController::_refreshAfterSentMessage(const Message &message)
{
    onMessageQueue([this, message](QueuedList &list) -> Apply {
        const int found = lastIndexOfMessage(list.messages, message.messageId);
        if (found < 0)
            return {};
        list.messages.removeAt(found);
        list.messages.append(message);
        list.messageTimeIntervalTag = -1;
        return [this, messages = list.messages, rows = formatMessages(list.messages, list.messageTimeIntervalTag)] {
            replaceRows(messages, rows);
        };
    });
}

void HDMessageViewController::didBecomeActive()
{
    onMessageQueue([this](QueuedList &list) -> Apply {
        return [this, messages = list.messages, rows = formatMessages(list.messages, list.messageTimeIntervalTag)] {
            replaceRows(messages, rows);
        };
    });
}

void HDMessageViewController::_reloadTableViewDataWithMessage(const Message &message)
{
    if (message.conversationId != m_converID)
        return;
    onMessageQueue([this, message](QueuedList &list) -> Apply {
        const int index = indexOfMessage(list.messages, message.messageId);
        if (index < 0)
            return {};
        list.messages[index] = message;
        return [this, message] {
            const int index = indexOfMessage(m_messsagesSource, message.messageId);
            if (index >= 0)
                m_messsagesSource[index] = message;
            const int row = rowOfMessage(dataArray(), message.messageId);
            if (row < 0)
                return;
            dataArray()[row] = messageModel(message);
            tableView()->reloadRows({IndexPath{0, row}});
        };
    });
}

void HDMessageViewController::removeMessageFromList(const QString &messageId)
{
    onMessageQueue([this, messageId](QueuedList &list) -> Apply {
        const int index = indexOfMessage(list.messages, messageId);
        if (index < 0)
            return {};
        list.messages.removeAt(index);
        return [this, messageId] {
            m_messsagesSource.removeAt(indexOfMessage(m_messsagesSource, messageId));
            QList<MessageRow> &data = dataArray();
            const int row = rowOfMessage(data, messageId);
            if (row < 0)
                return;
            QList<IndexPath> removed{IndexPath{0, row}};
            // A time row over this message alone goes with it.
            if (isTimeRow(data, row - 1) && (row + 1 == data.size() || isTimeRow(data, row + 1)))
                removed.prepend(IndexPath{0, row - 1});
            for (auto it = removed.crbegin(); it != removed.crend(); ++it)
                data.removeAt(it->row);
            tableView()->deleteRows(removed, TableView::RowAnimation::Fade);
        };
    });
}

void HDMessageViewController::sendTextMessage(const QString &text) { sendTextMessage(text, {}); }

void HDMessageViewController::sendTextMessage(const QString &text, const QJsonObject &ext)
{
    Message message = CustomerServiceClient::shared().textMessage(text, m_converID);
    for (auto it = ext.constBegin(); it != ext.constEnd(); ++it)
        message.ext.insert(it.key(), it.value());
    _sendMessage(message);
}

void HDMessageViewController::sendImageMessageWithData(const QByteArray &imageData)
{
    _sendMessage(CustomerServiceClient::shared().imageMessage(imageData, QStringLiteral("image"), m_converID));
}

void HDMessageViewController::sendImageMessage(const QImage &picture)
{
    _sendMessage(CustomerServiceClient::shared().imageMessage(picture, m_converID));
}

void HDMessageViewController::_sendTrackMessage(const Message &message)
{
    CustomerServiceClient::shared().sendMessage(
        message, this, [this](const Message &done, const QString &error) { sendFinished(done, error); });
}

void HDMessageViewController::deleteTrackMessage(const MessageModelPtr &model)
{
    const std::optional<IndexPath> indexPath = std::exchange(m_snedButtonIndexPath, std::nullopt);
    if (!indexPath || indexPath->row == 0 || !model)
        return;
    CustomerServiceClient::shared().deleteMessage(m_converID, model->message.messageId);
    removeMessageFromList(model->message.messageId);
}
