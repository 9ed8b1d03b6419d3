#pragma once
#include "platform/chat/XmlElement.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <optional>
#include <utility>

// What a chat session hands its stream, in the order it happened: the
// stanzas it read and what became of the connection. The session's thread
// puts, the stream's thread takes; one wake-up is asked for while deliveries
// wait, not one for each. Past `limit` waiting deliveries the session holds
// its reading until the stream takes them, so a server that writes faster
// than the app reads fills no memory.
class SessionInbox {
public:
    struct Delivery {
        enum class Kind { SignedIn, OpenedUnsigned, SignInFailed, Closed, Received, Written, NotWritten };
        explicit Delivery(Kind kind, bool secured = false) : kind(kind), secured(secured) {}
        explicit Delivery(XmlElement stanza) : kind(Kind::Received), stanza(std::move(stanza)) {}
        Delivery(Kind kind, QString id) : kind(kind), id(std::move(id)) {}

        Kind kind;
        bool secured = false;               // SignedIn
        std::optional<XmlElement> stanza;   // Received
        QString id;                         // Written, NotWritten
    };

    static constexpr qsizetype limit = 2000;

    // True when the taker is to be woken: nothing waited and no take is under way.
    bool put(Delivery delivery);
    // Everything waiting. Empty, it ends the take: the next put wakes the taker.
    QList<Delivery> take();
    // The session's side: true when reading is to be held, the inbox being full.
    bool holdsReading();
    // The stream's side, after a take: true when the session held its reading.
    bool releaseReading();

private:
    QMutex m_mutex;
    QList<Delivery> m_waiting;
    bool m_wakeAsked = false;
    bool m_readingHeld = false;
};
