#pragma once
#include "platform/chatkit/MessageBubble.h"
#include "platform/chatkit/ChatMessageModel.h"
#include "platform/views/TableViewCell.h"

class ActivityIndicator;
class Button;
class ImageView;
class Label;
class MessageCellDelegate;

// A message row: the avatar on its side, the bubble of its kind beside it,
// and for the member's own messages the sending spinner, the resend button
// and the read mark. One cell shows one bubble kind of one side, so its
// reuse identifier names side, body kind and message kind.
class MessageCell : public TableViewCell {
    Q_OBJECT
public:
    MessageCell(const QString &reuseIdentifier, const ChatMessageModel &model);

    static QString cellIdentifier(const ChatMessageModel &model);
    // The row's height for `model` in a table `width` points across.
    static qreal cellHeight(const ChatMessageModel &model, qreal width);

    // Shows `model`: the bubble, the avatar from its address (its picture
    // until that loads) or its picture, and the sending state.
    virtual void setModel(const MessageModelPtr &model);
    const MessageModelPtr &model() const { return m_model; }
    MessageCellDelegate *delegate = nullptr;

    ImageView *avatarView() const { return m_avatar; }
    MessageBubble *bubbleView() const { return m_bubble; }
    Button *statusButton() const { return m_statusButton; }
    ActivityIndicator *activity() const { return m_activity; }
    Label *hasRead() const { return m_hasRead; }

protected:
    void layoutSubviews() override;
    // The avatar from the model: its address over its picture, or the picture alone.
    void showAvatar();

private:
    MessageModelPtr m_model;
    ImageView *m_avatar;
    MessageBubble *m_bubble;
    Button *m_statusButton;
    ActivityIndicator *m_activity;
    Label *m_hasRead;
};
