// The service chat's rows: formatting, arrivals and sending.
#include "customer_service/HDMessageViewController.h"

int HDMessageViewController::numberOfRows(TableView &, int) { return int(dataArray().size()); }
TableViewCell *HDMessageViewController::cellForRow(TableView &table, const IndexPath &indexPath)
{
    return HDRefreshTableViewController::cellForRow(table, indexPath);
}
qreal HDMessageViewController::heightForRow(TableView &, const IndexPath &) { return m_timeCellHeight; }
void HDMessageViewController::messagesDidReceive(const QList<Message> &) {}
void HDMessageViewController::cmdMessagesDidReceive(const QList<Message> &) {}
void HDMessageViewController::messageAttachmentStatusDidChange(const Message &, const QString &) {}
QList<MessageRow> HDMessageViewController::formatMessages(const QList<Message> &) { return {}; }
void HDMessageViewController::addMessageToDataSource(const Message &) {}
void HDMessageViewController::_sendMessage(const Message &) {}
void HDMessageViewController::_refreshAfterSentMessage(const Message &) {}
void HDMessageViewController::_reloadTableViewDataWithMessage(const Message &) {}
void HDMessageViewController::sendTextMessage(const QString &text) { sendTextMessage(text, {}); }
void HDMessageViewController::sendTextMessage(const QString &, const QJsonObject &) {}
void HDMessageViewController::sendImageMessageWithData(const QByteArray &) {}
void HDMessageViewController::sendImageMessage(const QImage &) {}
void HDMessageViewController::_sendTrackMessage(const Message &) {}
void HDMessageViewController::deleteTrackMessage(const MessageModelPtr &) {}
void HDMessageViewController::didBecomeActive() {}
