#pragma once
#include "platform/outside/CustomerServiceMessage.h"

#include <QString>
#include <memory>

// What a text-bodied service message is, by its ext; the values are the
// ones the chat compares with. Other bodies are Plain.
enum class ServiceMessageKind { Plain = 0, Invitation = 1, Order = 2, Track = 3, Form = 4, Menu = 5,
                                Articles = 6, TransferHint = 7, BigEmoji = 8 };

// The first rule that matches, in the chat's order: track, order, menu,
// invitation, form, articles, big emoji, transfer offer. Invitations, forms
// and transfer offers count only when received.
ServiceMessageKind messageKindOf(const CustomerServiceMessage &message);

// One message row of the chat: the message and what its cell shows.
struct ChatMessageModel {
    explicit ChatMessageModel(const CustomerServiceMessage &message);

    CustomerServiceMessage message;
    bool isSender = false;
    int bodyType = CustomerServiceMessage::Text;
    ServiceMessageKind kind = ServiceMessageKind::Plain;
    QString text;
    // The media file on this device, when there is one.
    QString fileLocalPath;
    QString thumbnailLocalPath;
    QString avatarURLPath;
    QString avatarImage;       // a picture name
    QString failImageName;     // shown in place of a picture that does not load
    bool isMediaPlaying = false;
    bool isMediaPlayed = false;

    int status() const { return int(message.status); }
    bool isAgentRead() const { return message.isReadAcked; }
};

using MessageModelPtr = std::shared_ptr<ChatMessageModel>;
