#pragma once
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

// Text fields of a chat message, in declaration order (`person` follows `roomID`).
#define MESSAGE_MODEL_TEXT_FIELDS(X)                                                                  \
    X(messageFace, setMessageFace) X(messageFrom, setMessageFrom) X(messageTo, setMessageTo)         \
    X(messageCome, setMessageCome) X(messageContent, setMessageContent)                              \
    X(messageDate, setMessageDate) X(messageType, setMessageType) X(roomID, setRoomID) X(type, setType) \
    X(messagedirect, setMessagedirect) X(messageMemberID, setMessageMemberID)                        \
    X(messageUser, setMessageUser) X(userGrade, setUserGrade)

// One chat message as the room and the service chat show and store it.
class MessageModel {
public:
    MessageModel() = default;

    // From the dictionary of a message the app makes itself.
    static MessageModel initWithModel(const QVariantMap &dic);
    // From one item of the room's history reply.
    static MessageModel initWithUrlModel(const QJsonObject &item);
    // From the archive written by encodeWithCoder().
    static MessageModel initWithCoder(const QVariantMap &archive);
    // The archive: twelve keys; the sender's member id and user name are not kept.
    QVariantMap encodeWithCoder() const;

    QString description() const;

    // The address of a sender's picture: `picurl` as a path on the image base.
    // A picture elsewhere, or none, gives the image base alone (no picture).
    static QString pictureAddress(const QString &picurl);

#define MESSAGE_MODEL_ACCESSORS(name, setter)         \
    const QString &name() const { return m_##name; } \
    void setter(const QString &v) { m_##name = v; }
    MESSAGE_MODEL_TEXT_FIELDS(MESSAGE_MODEL_ACCESSORS)
#undef MESSAGE_MODEL_ACCESSORS

    bool person() const { return m_person; }
    void setPerson(bool v) { m_person = v; }

private:
    static MessageModel fromStoredKeys(const QVariantMap &values);

#define MESSAGE_MODEL_MEMBER(name, setter) QString m_##name;
    MESSAGE_MODEL_TEXT_FIELDS(MESSAGE_MODEL_MEMBER)
#undef MESSAGE_MODEL_MEMBER
    bool m_person = false;
};
