#pragma once
#include <QString>

// The kinds of the room's messages. On the wire, in the history and in a
// message's type fields each is the decimal text of its value.
enum class MessageKind {
    Other = 0,  // any type text the room does not know
    Text = 1,
    BetCard = 2,
    Gif = 3,
    MinuteWarning = 4,  // local: one minute to the sealing
    Brief = 5,          // a brief system line; from the chat, a mute or ban notice
    BetsNotice = 6,     // local: the limits or its sealing
    Marquee = 9,
    RoomNotice = 10,
    Welcome = 11,
};

// The kind of exactly this type text ("1", "2", ...).
MessageKind messageKind(const QString &type);
// The kind of the type text's integer value ("02" is a bet card).
MessageKind messageKindOfNumber(const QString &type);
// The type text of a kind, as the wire and the message model carry it.
QString typeText(MessageKind kind);
