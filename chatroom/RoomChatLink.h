#pragma once
#include <QObject>
#include <QString>

#include <functional>

// The room's sign-in to the chat, with the room id as resource, and its
// reconnection policy.
class RoomChatLink : public QObject {
    Q_OBJECT
public:
    explicit RoomChatLink(const QString &roomID, QObject *parent = nullptr);

    // Signs in for this room; "连接成功" is shown, anything else reconnects.
    void loginXmpp();
    // Signs in again after the service chat took the connection; only failures act.
    void loginXmppIsBackKeFu();
    // One reconnection, followed by more while the process's attempts are at most 2.
    void againConectXmpp();
    // The room is left: closes the connection if it still carries this room's resource.
    void leave();

    // Reconnection attempts since the last successful sign-in, shared by every room.
    static int &attempts();
    static constexpr int maxChainedAttempts = 2;

signals:
    void toast(const QString &text);

private:
    bool signIn(std::function<void(const QString &)> result);

    QString m_roomID;
};
