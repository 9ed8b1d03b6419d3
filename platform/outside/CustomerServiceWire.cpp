/*
 * Turns customer-service messages into XMPP stanzas and received stanzas back into messages or
 * markers. `write` builds a chat message or a command depending on whether the message has an
 * action, and `read` makes the same split by the child element it finds. Both leave attachments
 * and places to a media helper, and pass the ext object through as compact JSON text. `read` and
 * `readMarker` accept only stanzas whose bare sender equals `serviceAddress`, and return nullopt
 * for what they do not recognise, so a caller can offer a stanza to either one. Nothing is kept
 * between calls.
 */
#include "platform/outside/CustomerServiceWire.h"

#include "platform/chat/ChatAddress.h"

#include <QJsonDocument>

namespace CustomerServiceWire {

// The extern declarations in the header give these four external linkage; without them a const at
// namespace scope would be private to this source file. Elements are looked up by these exact
// strings, so a change here must be made in the desk too.
const QString serviceNamespace = QStringLiteral("urn:tavoran:service");
const QString tokenNamespace = QStringLiteral("urn:tavoran:service:token");
const QString pushNamespace = QStringLiteral("urn:tavoran:service:push");
const QString uploadNamespace = QStringLiteral("urn:xmpp:http:upload:0");

namespace {

const QString oobNamespace = QStringLiteral("jabber:x:oob");
const QString geolocNamespace = QStringLiteral("http://jabber.org/protocol/geoloc");
const QString thumbsNamespace = QStringLiteral("urn:xmpp:thumbs:1");
const QString receiptsNamespace = QStringLiteral("urn:xmpp:receipts");
const QString markersNamespace = QStringLiteral("urn:xmpp:chat-markers:0");

XmlElement textChild(const QString &name, const QString &text)
{
    XmlElement element(name);
    element.addText(text);
    return element;
}

QString extText(const QJsonObject &ext)
{
    return QString::fromUtf8(QJsonDocument(ext).toJson(QJsonDocument::Compact));
}

// Null text when the child is absent, so callers treat a missing element like an empty one.
QString childText(const XmlElement &element, const QString &name)
{
    const std::optional<XmlElement> child = element.child(name);
    return child ? child->text() : QString();
}

// Needs `body.kind` set beforehand, as the thumbnail fallback depends on it. The elements are read
// whatever the kind is, and absent ones leave the body's defaults. A coordinate that is no number
// becomes 0.
void readMedia(const XmlElement &stanza, CustomerServiceMessage::Body &body)
{
    if (const std::optional<XmlElement> oob = stanza.child(QStringLiteral("x"), oobNamespace)) {
        body.remotePath = childText(*oob, QStringLiteral("url"));
        body.displayName = childText(*oob, QStringLiteral("desc"));
    }
    if (const std::optional<XmlElement> geoloc =
            stanza.child(QStringLiteral("geoloc"), geolocNamespace)) {
        body.latitude = childText(*geoloc, QStringLiteral("lat")).toDouble();
        body.longitude = childText(*geoloc, QStringLiteral("lon")).toDouble();
        body.address = childText(*geoloc, QStringLiteral("text"));
    }
    // An image without a thumbnail of its own uses the full picture's address instead. A video
    // without one keeps an empty thumbnail address, since its file is no picture.
    if (const std::optional<XmlElement> thumbnail = stanza.child(QStringLiteral("thumbnail"), thumbsNamespace))
        body.thumbnailRemotePath = thumbnail->attribute(QStringLiteral("uri"));
    else if (body.kind == CustomerServiceMessage::Image)
        body.thumbnailRemotePath = body.remotePath;
}

void writeMedia(const CustomerServiceMessage::Body &body, XmlElement &stanza)
{
    // An attachment without an address yet gets no element, so an image has to be uploaded and its
    // `remotePath` filled in before the stanza is written.
    if (!body.remotePath.isEmpty()) {
        XmlElement oob(QStringLiteral("x"), oobNamespace);
        oob.addChild(textChild(QStringLiteral("url"), body.remotePath))
            .addChild(textChild(QStringLiteral("desc"), body.displayName));
        stanza.addChild(oob);
    }
    // Chosen by kind and not by the coordinates, because latitude 0 and longitude 0 are a valid
    // place.
    if (body.kind == CustomerServiceMessage::Location) {
        XmlElement geoloc(QStringLiteral("geoloc"), geolocNamespace);
        // Twelve significant digits; the default of six would turn 121.473701 into 121.474 and
        // move the place by some metres.
        geoloc.addChild(textChild(QStringLiteral("lat"), QString::number(body.latitude, 'g', 12)))
            .addChild(textChild(QStringLiteral("lon"), QString::number(body.longitude, 'g', 12)))
            .addChild(textChild(QStringLiteral("text"), body.address));
        stanza.addChild(geoloc);
    }
}

}  // namespace

// No "from" is set. The stanza id is the message id, which the desk's receipt and displayed marker
// repeat, so it must be the id the message is stored under.
XmlElement write(const CustomerServiceMessage &message, const QString &serviceAddress)
{
    XmlElement stanza(QStringLiteral("message"));
    stanza.setAttribute(QStringLiteral("type"), QStringLiteral("chat"))
        .setAttribute(QStringLiteral("id"), message.messageId)
        .setAttribute(QStringLiteral("to"), serviceAddress);
    // A non-empty action makes this a command: only the action and ext are sent, and the body, its
    // kind and the timestamp are left out.
    if (!message.action.isEmpty()) {
        XmlElement command(QStringLiteral("command"), serviceNamespace);
        command.setAttribute(QStringLiteral("action"), message.action);
        if (!message.ext.isEmpty())
            command.addChild(textChild(QStringLiteral("ext"), extText(message.ext)));
        stanza.addChild(command);
    } else {
        const CustomerServiceMessage::Body &body = message.body;
        stanza.addChild(textChild(QStringLiteral("body"), body.text));
        XmlElement service(QStringLiteral("service"), serviceNamespace);
        service.setAttribute(QStringLiteral("kind"), QString::number(body.kind))
            .setAttribute(QStringLiteral("time"), QString::number(message.timestamp));
        // Zero means unknown or not applicable and is left out; `read` gets 0 back from a missing
        // attribute, so nothing is lost. The same goes for the size below.
        if (body.duration > 0)
            service.setAttribute(QStringLiteral("duration"), QString::number(body.duration));
        if (body.fileLength > 0)
            service.setAttribute(QStringLiteral("size"), QString::number(body.fileLength));
        if (!message.ext.isEmpty())
            service.addChild(textChild(QStringLiteral("ext"), extText(message.ext)));
        stanza.addChild(service);
        writeMedia(body, stanza);
    }
    // Added for commands and chat messages alike, since both wait for the desk's receipt.
    stanza.addChild(XmlElement(QStringLiteral("request"), receiptsNamespace))
        .addChild(XmlElement(QStringLiteral("markable"), markersNamespace));
    return stanza;
}

// The id returned is that of the visitor's message, taken from the marker element and not from the
// stanza around it. If a stanza holds both elements, the receipt wins and the displayed marker is
// not reported.
std::optional<Marker> readMarker(const XmlElement &stanza, const QString &serviceAddress)
{
    if (stanza.name() != QLatin1String("message") || stanza.attribute(QStringLiteral("type")) == QLatin1String("error") ||
        ChatAddress::bare(stanza.attribute(QStringLiteral("from"))) != serviceAddress)
        return std::nullopt;
    if (const std::optional<XmlElement> received = stanza.child(QStringLiteral("received"), receiptsNamespace))
        return Marker{Marker::Received, received->attribute(QStringLiteral("id"))};
    if (const std::optional<XmlElement> displayed = stanza.child(QStringLiteral("displayed"), markersNamespace))
        return Marker{Marker::Displayed, displayed->attribute(QStringLiteral("id"))};
    return std::nullopt;
}

// Text that does not parse gives a null document and an array gives one without an object;
// `object()` is empty for both, so bad ext never rejects a message.
QJsonObject extFromText(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

std::optional<CustomerServiceMessage> read(const XmlElement &stanza, const QString &serviceAddress,
                                           qint64 receivedAtMs)
{
    // An error stanza may carry the original message's children back; without this test a bounced
    // message of the visitor's could be read as one from the desk.
    if (stanza.name() != QLatin1String("message") || stanza.attribute(QStringLiteral("type")) == QLatin1String("error"))
        return std::nullopt;
    const QString from = stanza.attribute(QStringLiteral("from"));
    if (ChatAddress::bare(from) != serviceAddress)
        return std::nullopt;
    const std::optional<XmlElement> service = stanza.child(QStringLiteral("service"), serviceNamespace);
    const std::optional<XmlElement> command = stanza.child(QStringLiteral("command"), serviceNamespace);
    if (!service && !command)
        return std::nullopt;

    CustomerServiceMessage message;
    message.messageId = stanza.attribute(QStringLiteral("id"));
    message.from = ChatAddress::userPart(from);
    message.to = ChatAddress::userPart(stanza.attribute(QStringLiteral("to")));
    message.conversationId = message.from;
    message.direction = CustomerServiceMessage::Direction::Receive;
    // The arrival time holds unless a usable time attribute replaces it further down; a command
    // always keeps it.
    message.timestamp = receivedAtMs;
    // A command is looked at first, so a stanza with both elements is read as a command. It
    // returns with the default body.
    if (command) {
        message.action = command->attribute(QStringLiteral("action"));
        message.ext = extFromText(childText(*command, QStringLiteral("ext")));
        return message;
    }
    bool known = false;
    const int kind = service->attribute(QStringLiteral("kind")).toInt(&known);
    // Only kinds 1 to 6 pass; a missing kind, "abc" or "7" drops the whole message, so later code
    // can rely on a known kind.
    if (!known || kind < CustomerServiceMessage::Text || kind > CustomerServiceMessage::File)
        return std::nullopt;
    bool timed = false;
    const qint64 time = service->attribute(QStringLiteral("time")).toLongLong(&timed);
    // Zero, negative or unreadable times are ignored, which keeps such a message from being dated
    // to 1970 or before.
    if (timed && time > 0)
        message.timestamp = time;
    message.ext = extFromText(childText(*service, QStringLiteral("ext")));
    message.body.kind = kind;
    message.body.text = childText(stanza, QStringLiteral("body"));
    message.body.duration = service->attribute(QStringLiteral("duration")).toInt();
    message.body.fileLength = service->attribute(QStringLiteral("size")).toLongLong();
    // Comes after the kind is stored, which `readMedia` uses to choose the thumbnail.
    readMedia(stanza, message.body);
    return message;
}

}  // namespace CustomerServiceWire
