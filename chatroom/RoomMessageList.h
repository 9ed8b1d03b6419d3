#pragma once
#include "Common/MessageModel.h"
#include "chatroom/RoomRow.h"

#include <QList>
#include <QObject>

// The room's message list: one laid-out row beside the message behind it,
// in display order. Keeps the newest rows only, dropping a row and its
// message together, so a room open for hours stays the same size.
class RoomMessageList : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype capacity = 1000;

    // How an added row moves the list to its end.
    enum class Scroll {
        Received,  // animated, unless the member reads far above the end
        Notice,    // the same
        Own,       // always, animated
        None,      // a history row; the history scrolls once when it is all in
    };

    explicit RoomMessageList(QObject *parent = nullptr) : QObject(parent) {}

    const QList<RoomRow> &arrModelData() const { return m_rows; }
    const QList<MessageModel> &arrMessageModel() const { return m_messages; }
    qsizetype count() const { return m_rows.size(); }

    // Appends the row and its message; returns the row's serial.
    quint64 append(RoomRow row, const MessageModel &message, Scroll scroll);
    // After the history's rows: to the last row, not animated.
    void historyShown();

    // The row with this serial, or null once it has been dropped.
    RoomRow *row(quint64 serial);
    qsizetype indexOf(quint64 serial) const;
    // Tells the views that the row's send state changed.
    void rowStateChanged(quint64 serial);

    // The member reads more than 500 points above the end: new rows then
    // leave the list where it is. Recomputed by the views as the member
    // scrolls; cleared when they move the list to its end.
    bool isChatTableViewScrollNOBottom = false;
    void listScrolled(qreal offsetY, qreal visibleHeight, qreal bottomInset, qreal contentHeight);
    static bool isFarFromEnd(qreal offsetY, qreal visibleHeight, qreal bottomInset, qreal contentHeight);

    // A row shows the message time above it unless it is a notice (types 4, 5, 6, 10, 11).
    static bool showsTimeLabel(const MessageModel &message);

signals:
    void rowsChanged();
    void rowChanged(qsizetype index);
    void scrollToLastRow(bool animated);

private:
    QList<RoomRow> m_rows;
    QList<MessageModel> m_messages;
    quint64 m_nextSerial = 1;
};
