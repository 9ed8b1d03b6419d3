// The service chat's rows: formatting, arrivals and sending.
#include "customer_service/HDMessageViewController.h"

#include "customer_service/HDBaseMessageCell.h"
#include "platform/chatkit/MessageTimeCell.h"
#include "platform/core/Dispatch.h"

#include <QImage>
#include <QJsonDocument>

// Counts time rows as well as messages, since both are entries of dataArray(); the section is
// ignored.
int HDMessageViewController::numberOfRows(TableView &, int) { return int(dataArray().size()); }

// A row holds either a time text or a message model, and the variant's alternative picks the cell
// class. qobject_cast gives null for no cell and for a cell of another class, so both branches
// then make a new one.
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
        // Set only on creation, so a reused cell relies on the delegate it got when it was made.
        // The model is set below for both, or a reused cell would show its former message.
        cell->delegate = this;
    }
    cell->setModel(model);
    return cell;
}

// Message heights are measured once per model and width and kept in m_rowHeights under the model
// pointer; time rows skip the cache. rowReplaced, rowsRemoved and rowsReset drop entries, so a
// model changed without one of them keeps its old height.
qreal HDMessageViewController::heightForRow(TableView &table, const IndexPath &indexPath)
{
    const MessageRow &row = dataArray().at(indexPath.row);
    if (std::holds_alternative<QString>(row))
        return m_timeCellHeight;
    const qreal width = table.bounds().width();
    // Cached heights hold for one width only. If the table goes from 320 to 375 wide, the next
    // message row asked for empties the map, and it fills again row by row.
    if (width != m_rowHeightsWidth) {
        m_rowHeights.clear();
        m_rowHeightsWidth = width;
    }
    const MessageModelPtr &model = std::get<MessageModelPtr>(row);
    const auto known = m_rowHeights.find(model);
    if (known != m_rowHeights.end())
        return known->second;
    return m_rowHeights[model] = MessageCell::cellHeight(*model, width);
}

void HDMessageViewController::messagesDidReceive(const QList<Message> &messages)
{
    for (const Message &message : messages) {
        // Skips single messages rather than the batch, so a mixed batch still adds the rows of
        // this chat.
        if (message.conversationId != m_converID)
            continue;
        // A write to the store: neither on the main thread nor ahead of the row.
        dispatch::globalAsync([conversation = m_converID] {
            CustomerServiceClient::shared().markAllMessagesAsRead(conversation);
        });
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

void HDMessageViewController::messageStatusDidChange(const Message &message)
{
    // Other states, Pending among them, leave the row alone; resend() puts its own Pending copy
    // there.
    if (message.status == Message::Status::Succeed || message.status == Message::Status::Failed)
        _reloadTableViewDataWithMessage(message);
}

void HDMessageViewController::messagesDidRead(const QList<Message> &messages)
{
    for (const Message &message : messages)
        _reloadTableViewDataWithMessage(message);
}

void HDMessageViewController::messageAttachmentStatusDidChange(const Message &message, const QString &error)
{
    // A null error means success; a failed transfer leaves the row as it was.
    if (!error.isNull())
        return;
    // Images and videos are judged by their thumbnail and voice by the file itself, so a picture's
    // row reloads without its full download being looked at. Other kinds return early.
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

void HDMessageViewController::addMessageToDataSource(const Message &message) { m_list->append(message); }

// Needs a count of at least 1, since last() has nothing to give on an empty list. With first 5 and
// count 2, rows 5 and 6 are inserted and the table scrolls to 6.
void HDMessageViewController::rowsAppended(int first, int count)
{
    QList<IndexPath> inserted;
    for (int row = first; row < first + count; ++row)
        inserted.append(IndexPath{0, row});
    TableView *table = tableView();
    table->insertRows(inserted, TableView::RowAnimation::Bottom);
    table->scrollToRow(inserted.last(), TableView::ScrollPosition::Bottom, true);
}

void HDMessageViewController::rowReplaced(int row, const MessageModelPtr &old)
{
    // The old model's height goes first, because the reload may ask heightForRow again.
    m_rowHeights.erase(old);
    tableView()->reloadRows({IndexPath{0, row}});
}

// `rows` may hold several indexes for the one removed model. Time rows have no cached height, so a
// single erase is enough.
void HDMessageViewController::rowsRemoved(const QList<int> &rows, const MessageModelPtr &removed)
{
    m_rowHeights.erase(removed);
    QList<IndexPath> deleted;
    for (int row : rows)
        deleted.append(IndexPath{0, row});
    tableView()->deleteRows(deleted, TableView::RowAnimation::Fade);
}

void HDMessageViewController::rowsReset()
{
    m_rowHeights.clear();
    tableView()->reloadData();
}

void HDMessageViewController::_sendMessage(const Message &message)
{
    // The row goes in before the client is called, so the message shows while it is being sent;
    // sendFinished deals with it afterwards.
    addMessageToDataSource(message);
    CustomerServiceClient::shared().sendMessage(
        message, this, [this](const Message &done, const QString &error) { sendFinished(done, error); });
}

void HDMessageViewController::resend(const Message &message)
{
    // Only the copy is marked Pending, for the row; the client gets the message as it was passed
    // in. Unlike _sendMessage, this appends nothing.
    Message pending = message;
    pending.status = Message::Status::Pending;
    _reloadTableViewDataWithMessage(pending);
    CustomerServiceClient::shared().sendMessage(
        message, this, [this](const Message &done, const QString &error) { sendFinished(done, error); });
}

// First sends, resends and track messages all end here. Success moves the message to the end of
// the list, while an error updates it where it stands.
void HDMessageViewController::sendFinished(const Message &message, const QString &error)
{
    if (error.isNull())
        _refreshAfterSentMessage(message);
    else
        _reloadTableViewDataWithMessage(message);
}

void HDMessageViewController::_refreshAfterSentMessage(const Message &message) { m_list->moveToEnd(message); }

void HDMessageViewController::didBecomeActive() { m_list->reformat(); }

void HDMessageViewController::_reloadTableViewDataWithMessage(const Message &message)
{
    // Drops updates for other conversations, so the status, read and attachment callbacks can pass
    // on what they get without a check of their own.
    if (message.conversationId == m_converID)
        m_list->update(message);
}

void HDMessageViewController::sendTextMessage(const QString &text) { sendTextMessage(text, {}); }

void HDMessageViewController::sendTextMessage(const QString &text, const QJsonObject &ext)
{
    Message message = CustomerServiceClient::shared().textMessage(text, m_converID);
    // A key in `ext` replaces an equal key already in the message; the message's other keys stay.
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
    // Takes the remembered path and clears it in one step, so a second call finds nothing and
    // returns. It is cleared even when row 0 or a null model means that nothing is deleted.
    const std::optional<IndexPath> indexPath = std::exchange(m_snedButtonIndexPath, std::nullopt);
    if (!indexPath || indexPath->row == 0 || !model)
        return;
    CustomerServiceClient::shared().deleteMessage(m_converID, model->message.messageId);
    m_list->remove(model->message.messageId);
}
