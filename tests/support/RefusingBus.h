#pragma once
#include "tests/support/HungBus.h"

#include <QLocalSocket>

// A session bus whose daemon answers every line with a refusal, so that a
// client's authentication fails at once: DBUS_SESSION_BUS_ADDRESS names it
// while it lives.
class RefusingBus : public HungBus {
public:
    RefusingBus()
    {
        QObject::connect(&server(), &QLocalServer::newConnection, &server(), [this] {
            while (QLocalSocket *socket = server().nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                    while (socket->canReadLine()) {
                        socket->readLine();
                        socket->write("REJECTED\r\n");
                    }
                });
                QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
};
