#pragma once
#include "chatroom/RoomRow.h"
#include "ui/CellView.h"

#include <functional>

class Label;

// What a tap on a row's parts asks of the room.
struct RoomRowActions {
    std::function<void(const RowAvatar &avatar)> headPressed;
    std::function<void(quint64 rowSerial)> messFailBtnClick;
    std::function<void(quint64 rowSerial)> genTouBtnClick;
};

// The view of one laid-out row: made from the row's frames, it lays
// nothing out itself. It spans the cell's width; its parts sit where the
// row's frame places them (own messages at the right).
class RoomRowView : public CellView {
    Q_OBJECT
public:
    RoomRowView(const RoomRow &row, qreal width, const RoomRowActions &actions);

    quint64 rowSerial() const { return m_serial; }

private:
    void buildChatBubble(const RoomRow &row, const RoomRowActions &actions);
    void buildNameLabel(const NameLabelLayout &name, View *parent);
    void buildFailState(const RoomRow &row, const RoomRowActions &actions);
    void buildBetCard(const RoomRow &row, const RoomRowActions &actions);
    void buildNotice(const RoomRow &row);
    View *makeBadge(const QRectF &frame, const GradeBadge &badge, View *parent);

    quint64 m_serial;
    View *m_body;
};
