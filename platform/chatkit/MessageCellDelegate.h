#pragma once
#include "platform/chatkit/ChatMessageModel.h"

#include <QString>
#include <QUrl>

class Button;
class MessageCell;

// What a message row reports; every event does nothing until overridden.
class MessageCellDelegate {
public:
    virtual ~MessageCellDelegate() = default;
    // The bubble was tapped.
    virtual void messageCellSelected(const MessageModelPtr &model) { Q_UNUSED(model); }
    // The resend button of a sent row.
    virtual void statusButtonSelected(const MessageModelPtr &model, MessageCell *cell) { Q_UNUSED(model); Q_UNUSED(cell); }
    virtual void avatarViewSelected(const MessageModelPtr &model) { Q_UNUSED(model); }
    // The send button of a track card the member holds.
    virtual void trackSendButtonSelected(const MessageModelPtr &model, Button *button) { Q_UNUSED(model); Q_UNUSED(button); }
    // A menu entry; `menuId` is empty for entries of a list menu.
    virtual void menuItemChosen(const QString &text, const QString &menuId) { Q_UNUSED(text); Q_UNUSED(menuId); }
    virtual void articleChosen(const QString &url) { Q_UNUSED(url); }
    virtual void transferButtonSelected(const CustomerServiceMessage &offer) { Q_UNUSED(offer); }
    virtual void rateButtonSelected(const CustomerServiceMessage &invitation) { Q_UNUSED(invitation); }
    // A link of a text bubble; only http and https links are reported.
    virtual void linkSelected(const CustomerServiceMessage &message, const QUrl &url) { Q_UNUSED(message); Q_UNUSED(url); }
};
