#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

class AFHttpRequestManager;

// The room owner's mute and ban of another member, with the room notice
// (message type "5") that tells the room.
// The room makes one for its screen; replies after the room went do nothing.
class ChatRoomJinYan : public QObject {
    Q_OBJECT
public:
    // `room` is the room screen (the context of every request).
    ChatRoomJinYan(QObject *room, const QString &roomID);

    // "一小时", "一天", "一个月", "永久" for codes "0" to "3"; empty otherwise.
    static QString durationText(const QString &timeNum);

    // state "1" mutes, "3" bans the account; `reson` as typed.
    void requestJinYanMember(const QString &memberId, const QString &nickName, const QString &timeNum,
                             const QString &reson, const QString &state);

private:
    QPointer<QObject> m_room;
    QString m_roomID;
    AFHttpRequestManager *httpManger;
};
