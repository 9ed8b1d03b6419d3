/*
 * Holds rows and messages in two lists that grow and shrink together, so one index fits both. Rows
 * get rising serial numbers, which stay the same while indexes shift as old rows are dropped;
 * callers keep the serial and look the row up through it. Views follow the list through its
 * signals.
 */
#include "chatroom/RoomMessageList.h"

#include "chatroom/MessageKind.h"

quint64 RoomMessageList::append(RoomRow row, const MessageModel &message, Scroll scroll)
{
    // Serials rise by exactly one per row, and rows leave only from the front; indexOf relies on
    // both.
    row.serial = m_nextSerial++;
    const quint64 serial = row.serial;
    m_rows.append(std::move(row));
    m_messages.append(message);
    // At 1000 rows, the next one makes the excess 1 and the oldest row goes.
    const qsizetype excess = m_rows.size() - capacity;
    if (excess > 0) {
        m_rows.remove(0, excess);
        m_messages.remove(0, excess);
    }
    // Comes before the scroll signal, so the views learn of the new row before they are told to
    // move to it.
    emit rowsChanged();
    if (scroll == Scroll::Own || ((scroll == Scroll::Received || scroll == Scroll::Notice) &&
                                  !isChatTableViewScrollNOBottom))
        emit scrollToLastRow(true);
    return serial;
}

void RoomMessageList::historyShown()
{
    emit rowsChanged();
    if (!m_rows.isEmpty())
        emit scrollToLastRow(false);
}

RoomRow *RoomMessageList::row(quint64 serial)
{
    const qsizetype index = indexOf(serial);
    // The pointer leads into the list's storage and can become invalid at the next append; keep
    // the serial instead.
    return index < 0 ? nullptr : &m_rows[index];
}

qsizetype RoomMessageList::indexOf(quint64 serial) const
{
    // Serials grow with the index, so the offset from the first row finds it.
    if (m_rows.isEmpty() || serial < m_rows.first().serial)
        return -1;
    // If the first row has serial 5 and there are 1000 rows, serial 7 gives index 2, while 1005
    // gives 1000, which is past the end.
    const quint64 index = serial - m_rows.first().serial;
    return index < quint64(m_rows.size()) ? qsizetype(index) : -1;
}

void RoomMessageList::rowStateChanged(quint64 serial)
{
    const qsizetype index = indexOf(serial);
    if (index >= 0)
        emit rowChanged(index);
}

bool RoomMessageList::isFarFromEnd(qreal offsetY, qreal visibleHeight, qreal bottomInset, qreal contentHeight)
{
    // `y` is the content position at the visible bottom. With offset 1000, height 600 and no inset
    // it is 1600, so content taller than 2100 counts as far from the end.
    const float y = float(offsetY + visibleHeight - bottomInset);
    return y + 500.0f < float(contentHeight);
}

void RoomMessageList::listScrolled(qreal offsetY, qreal visibleHeight, qreal bottomInset, qreal contentHeight)
{
    isChatTableViewScrollNOBottom = isFarFromEnd(offsetY, visibleHeight, bottomInset, contentHeight);
}

bool RoomMessageList::showsTimeLabel(const MessageModel &message)
{
    switch (messageKindOfNumber(message.type())) {
    case MessageKind::MinuteWarning:
    case MessageKind::Brief:
    case MessageKind::BetsNotice:
    case MessageKind::RoomNotice:
    case MessageKind::Welcome:
        return false;
    default:
        return true;
    }
}
