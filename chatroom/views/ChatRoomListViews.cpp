#include "chatroom/views/ChatRoomViewController.h"

#include "ui/ChatCell.h"
#include "platform/views/ActivityIndicator.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "ui/Mytable.h"

#include <QTimer>

int ChatRoomViewController::numberOfRows(TableView &table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return m_shownCount;
}

qreal ChatRoomViewController::heightForRow(TableView &table, const IndexPath &indexPath)
{
    Q_UNUSED(table);
    const qsizetype index = listIndex(indexPath.row);
    return index < 0 ? 0 : m_room->list().arrModelData().at(index).height();
}

qsizetype ChatRoomViewController::listIndex(int tableRow) const
{
    return m_room->list().indexOf(m_shownFirstSerial + quint64(tableRow));
}

// A cell shows its row's view, made from the row's frames; its send state is the row's. Cells are
// kept by the shape of their row's view, which shows the next row of that shape in place.
TableViewCell *ChatRoomViewController::cellForRow(TableView &table, const IndexPath &indexPath)
{
    const RoomMessageList &list = m_room->list();
    // A row the list dropped before the table caught up stays empty until the table drops it too.
    const qsizetype index = listIndex(indexPath.row);
    if (list.arrModelData().isEmpty() || list.arrMessageModel().isEmpty() || index < 0) {
        ChatCell *cell = dequeueChatCell(table, ChatCell::cellId);
        cell->showRowView(nullptr);
        return cell;
    }
    const RoomRow &row = list.arrModelData().at(index);
    const qreal width = table.bounds().width();
    ChatCell *cell = dequeueChatCell(table, RoomRowView::reuseIdentifier(row, width));
    auto *rowView = qobject_cast<RoomRowView *>(cell->rowView());
    if (rowView) {
        rowView->show(row);
    } else {
        rowView = new RoomRowView(row, width, rowActions());
        cell->showRowView(rowView);
    }
    cell->timeLab()->setText(rowView->messageTime);
    cell->timeLab()->setHidden(!RoomMessageList::showsTimeLabel(list.arrMessageModel().at(index)));
    return cell;
}

ChatCell *ChatRoomViewController::dequeueChatCell(TableView &table, const QString &identifier)
{
    auto *cell = static_cast<ChatCell *>(table.dequeueReusableCell(identifier));
    return cell ? cell : new ChatCell(identifier);
}

RoomRowActions ChatRoomViewController::rowActions()
{
    QPointer<ChatRoomViewController> self(this);
    auto putInputAway = [self] {
        if (self)
            self->scrollViewWillBeginDragging(*self->chatTableView);
    };
    return {
        .headPressed = [self, putInputAway](const RowAvatar &avatar) {
            putInputAway();
            if (self)
                self->m_room->headPressed(avatar);
        },
        .messFailBtnClick = [self](quint64 serial) {
            if (self)
                self->m_room->messFailBtnClick(serial);
        },
        .genTouBtnClick = [self, putInputAway](quint64 serial) {
            putInputAway();
            if (self)
                self->m_room->genTouBtnClick(serial);
        },
    };
}

void ChatRoomViewController::rowsChanged()
{
    m_rowsBehind = true;
    queueListUpdate();
}

void ChatRoomViewController::scrollToLastRow(bool animated)
{
    m_scrollAnimated = m_scrollWanted ? m_scrollAnimated && animated : animated;
    m_scrollWanted = true;
    queueListUpdate();
}

// Whatever the list took since the table's last update reaches it as one update and one scroll:
// on the next turn, or when messages trickle in, a frame after the last update.
void ChatRoomViewController::queueListUpdate()
{
    if (m_updateQueued)
        return;
    m_updateQueued = true;
    QPointer<ChatRoomViewController> self(this);
    const auto update = [self] {
        if (!self)
            return;
        self->m_updateQueued = false;
        self->m_sinceListUpdate.start();
        self->applyRows();
        if (!self->m_scrollWanted)
            return;
        self->m_scrollWanted = false;
        // The member's finger holds the list: it does not move under it.
        if (self->chatTableView->isDragging())
            return;
        self->chatTableView->layoutIfNeeded();
        self->showLastRow(self->m_scrollAnimated);
    };
    constexpr qint64 frameMs = 16;
    const qint64 sinceLast = m_sinceListUpdate.isValid() ? m_sinceListUpdate.elapsed() : frameMs;
    if (sinceLast >= frameMs)
        QMetaObject::invokeMethod(this, update, Qt::QueuedConnection);
    else
        QTimer::singleShot(int(frameMs - sinceLast), this, update);
}

// The list only appends and drops its oldest rows: the table inserts and
// deletes just those, so the rows kept are not laid out again.
void ChatRoomViewController::applyRows()
{
    if (!m_rowsBehind)
        return;
    m_rowsBehind = false;
    const QList<RoomRow> &rows = m_room->list().arrModelData();
    const quint64 first = rows.isEmpty() ? 0 : rows.first().serial;
    const int dropped = int(qMin<quint64>(first - m_shownFirstSerial, quint64(m_shownCount)));
    const int kept = m_shownCount - dropped;
    const int added = int(rows.size()) - kept;
    m_shownFirstSerial = first;
    if (kept == 0) {
        m_shownCount = int(rows.size());
        chatTableView->reloadData();
        return;
    }
    // The drop and the addition are laid out once.
    chatTableView->beginUpdates();
    if (dropped > 0) {
        QList<IndexPath> gone;
        for (int i = 0; i < dropped; ++i)
            gone.append({0, i});
        // A member reading above the end keeps the rows he reads where they are.
        const qreal droppedHeight = chatTableView->rectForRow({0, dropped - 1}).bottom() - chatTableView->rectForRow({0, 0}).top();
        const QPointF offset = chatTableView->contentOffset();
        m_shownCount = kept;
        chatTableView->deleteRows(gone);
        if (m_room->list().isChatTableViewScrollNOBottom)
            chatTableView->setContentOffset(offset - QPointF(0, droppedHeight));
    }
    if (added > 0) {
        QList<IndexPath> fresh;
        for (int i = 0; i < added; ++i)
            fresh.append({0, kept + i});
        m_shownCount = kept + added;
        chatTableView->insertRows(fresh);
    }
    chatTableView->endUpdates();
}

void ChatRoomViewController::showLastRow(bool animated)
{
    if (m_shownCount == 0)
        return;
    chatTableView->scrollToRow({0, m_shownCount - 1}, TableView::ScrollPosition::None, animated);
    m_room->list().isChatTableViewScrollNOBottom = false;
}

// Only the member's own scrolling takes the list away from its end: the table's scroll to the
// newest row lags behind the rows while they come fast, and must not count as reading above.
void ChatRoomViewController::scrollViewDidScroll(ScrollView &scrollView)
{
    if (&scrollView != chatTableView || !chatTableView->isMovedByMember())
        return;
    RoomMessageList &list = m_room->list();
    const QRectF visible = scrollView.bounds();
    list.listScrolled(scrollView.contentOffset().y(), visible.height(), scrollView.contentInset().bottom(),
                      scrollView.contentSize().height());
    // A scroll to the end queued before the member moved away is dropped.
    if (list.isChatTableViewScrollNOBottom)
        m_scrollWanted = false;
}
