#pragma once
#include "platform/chat/XmlElement.h"
#include "platform/outside/CustomerServiceMessage.h"

#include <QString>

#include <optional>

// The wire format between the client and its server's service desk, written
// once here and in the desk (tests/fixtures/prosody/mod_service_desk.lua):
//
//   <message type="chat" id=ID from="<service account>@<domain>" to=VISITOR>
//     <body>TEXT</body>                       the text, or a media file's name
//     <service xmlns="urn:tavoran:service" kind="1..6" time="<ms since 1970>"
//              [duration="<s>"] [size="<bytes>"]>
//       [<ext>JSON object</ext>]
//     </service>
//     [<x xmlns="jabber:x:oob"><url>URL</url><desc>NAME</desc></x>]     media (kinds 2, 3, 5, 6)
//     [<thumbnail xmlns="urn:xmpp:thumbs:1" uri=URL/>]                  images and videos
//     [<geoloc xmlns="http://jabber.org/protocol/geoloc">
//        <lat>..</lat><lon>..</lon><text>ADDRESS</text></geoloc>]       kind 4
//   </message>
//
// A command has no body and no <service/>, but
//   <command xmlns="urn:tavoran:service" action=ACTION>[<ext>JSON</ext>]</command>
//
// The visitor writes to "<service account>@<domain>" in the same form (no
// "from"), each message and command asking for a receipt and markable:
//   <request xmlns="urn:xmpp:receipts"/><markable xmlns="urn:xmpp:chat-markers:0"/>
// The desk answers with <received xmlns="urn:xmpp:receipts" id=ID/> once it
// has the message, and <displayed xmlns="urn:xmpp:chat-markers:0" id=ID/>
// once an agent has seen it, each in a message of its own. Images go up by
// HTTP upload first (urn:xmpp:http:upload:0, to the upload service) and are
// sent with the address it gave.
//
// Around the messages: the token, <iq type="get" to=DOMAIN><query
// xmlns="urn:tavoran:service:token"/></iq>, answered <query><token>T</token></query>;
// the push options, <query xmlns="urn:tavoran:service:push" [display-style="N"]/>
// (get, or set with the attribute), answered with the attribute; and the
// device's unbinding, <iq type="set"><unbind xmlns="urn:tavoran:service:push"/></iq>.
// Sign-up is in-band registration; background and foreground are client
// state indication.
namespace CustomerServiceWire {

extern const QString serviceNamespace;  // "urn:tavoran:service"
extern const QString tokenNamespace;    // "urn:tavoran:service:token"
extern const QString pushNamespace;     // "urn:tavoran:service:push"
extern const QString uploadNamespace;   // "urn:xmpp:http:upload:0"

// The service message or command of a received stanza, when it is one and
// comes from `serviceAddress` (a bare address); nullopt for anything else.
// `receivedAtMs` stands in for a missing or unreadable time.
std::optional<CustomerServiceMessage> read(const XmlElement &stanza, const QString &serviceAddress,
                                           qint64 receivedAtMs);

// The stanza of a message or command the visitor sends to `serviceAddress`.
XmlElement write(const CustomerServiceMessage &message, const QString &serviceAddress);

// A receipt or a displayed marker of the desk for one of the visitor's messages.
struct Marker {
    enum Kind { Received, Displayed } kind;
    QString messageId;
};
// The marker a stanza from `serviceAddress` carries; nullopt for anything else.
std::optional<Marker> readMarker(const XmlElement &stanza, const QString &serviceAddress);

// A JSON object from `text`; an empty object for anything else.
QJsonObject extFromText(const QString &text);

}  // namespace CustomerServiceWire
