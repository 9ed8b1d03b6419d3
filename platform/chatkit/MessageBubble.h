#pragma once
#include "platform/chatkit/ChatMessageModel.h"
#include "platform/views/View.h"

#include <QSizeF>

class MessageCellDelegate;

// What a message row's bubble shows, one kind per cell.
enum class BubbleKind { Text, Image, Video, Location, Voice, File, Track, Order, Menu, Invitation, Form, Articles,
                        BigEmoji, TransferHint, None };

// The bubble a row gets: sent menus, invitations, forms, articles and
// transfer offers show as text; a body kind the kit does not know gets None.
BubbleKind bubbleKindOf(const ChatMessageModel &model);

// The inside of a message row's bubble. The cell sets its model and its
// delegate, which hears the bubble's own buttons and links.
class MessageBubble : public View {
    Q_OBJECT
public:
    static MessageBubble *make(BubbleKind kind);
    // The size the bubble takes for `model` with `maxWidth` across at most.
    static QSizeF sizeFor(BubbleKind kind, const ChatMessageModel &model, qreal maxWidth);

    void setModel(const MessageModelPtr &model, MessageCellDelegate *delegate);
    const MessageModelPtr &model() const { return m_model; }

protected:
    MessageBubble();
    virtual void modelChanged() = 0;
    // A tap on the bubble outside its buttons; by default it selects the row.
    virtual void tapped(const QPointF &point);
    void touchBegan(const Touch &touch) override;
    void touchEnded(const Touch &touch) override;
    void draw(QPainter &painter) override;
    MessageCellDelegate *delegate() const { return m_delegate; }

private:
    MessageModelPtr m_model;
    MessageCellDelegate *m_delegate = nullptr;
};
