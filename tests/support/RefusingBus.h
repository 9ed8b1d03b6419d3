#pragma once
#include "tests/support/HungBus.h"

#include <QList>
#include <QLocalSocket>
#include <QPointer>

// A session bus whose daemon answers every line with a refusal, so that a
// client's authentication fails at once: DBUS_SESSION_BUS_ADDRESS names it
// while it lives. Made held, it answers nothing until release().
class RefusingBus : public HungBus {
public:
    enum Start { Refusing, Held };
    explicit RefusingBus(Start start = Refusing) : m_held(start == Held)
    {
        QObject::connect(&server(), &QLocalServer::newConnection, &server(), [this] {
            while (QLocalSocket *socket = server().nextPendingConnection()) {
                m_sockets.append(socket);
                QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                    m_heard = true;
                    if (!m_held)
                        refuse(socket);
                });
                QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket] {
                    ++m_left;
                    socket->deleteLater();
                });
            }
        });
    }

    // A client has written to it.
    bool heard() const { return m_heard; }
    // Every client that came has gone.
    bool allLeft() const { return m_left == m_sockets.size(); }
    // Refuses what the clients wrote while it was held, and all that follows.
    void release()
    {
        m_held = false;
        for (QLocalSocket *socket : std::as_const(m_sockets))
            if (socket)
                refuse(socket);
    }

private:
    static void refuse(QLocalSocket *socket)
    {
        while (socket->canReadLine()) {
            socket->readLine();
            socket->write("REJECTED\r\n");
        }
    }

    bool m_held;
    bool m_heard = false;
    qsizetype m_left = 0;
    QList<QPointer<QLocalSocket>> m_sockets;
};
