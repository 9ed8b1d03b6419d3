#include "platform/outside/CustomerServiceWire.h"

#include "platform/chat/ChatAddress.h"

#include <QJsonDocument>

namespace CustomerServiceWire {

const QString serviceNamespace = QStringLiteral("urn:tavoran:service");
const QString tokenNamespace = QStringLiteral("urn:tavoran:service:token");
const QString pushNamespace = QStringLiteral("urn:tavoran:service:push");

namespace {

QString childText(const XmlElement &element, const QString &name)
{
    const std::optional<XmlElement> child = element.child(name);
    return child ? child->text() : QString();
}

void readMedia(const XmlElement &stanza, CustomerServiceMessage::Body &body)
{
    if (const std::optional<XmlElement> oob = stanza.child(QStringLiteral("x"), QStringLiteral("jabber:x:oob"))) {
        body.remotePath = childText(*oob, QStringLiteral("url"));
        body.displayName = childText(*oob, QStringLiteral("desc"));
    }
    if (const std::optional<XmlElement> geoloc =
            stanza.child(QStringLiteral("geoloc"), QStringLiteral("http://jabber.org/protocol/geoloc"))) {
        body.latitude = childText(*geoloc, QStringLiteral("lat")).toDouble();
        body.longitude = childText(*geoloc, QStringLiteral("lon")).toDouble();
        body.address = childText(*geoloc, QStringLiteral("text"));
    }
}

}  // namespace

QJsonObject extFromText(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

std::optional<CustomerServiceMessage> read(const XmlElement &stanza, const QString &serviceAddress,
                                           qint64 receivedAtMs)
{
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
    message.timestamp = receivedAtMs;
    if (command) {
        message.action = command->attribute(QStringLiteral("action"));
        message.ext = extFromText(childText(*command, QStringLiteral("ext")));
        return message;
    }
    bool known = false;
    const int kind = service->attribute(QStringLiteral("kind")).toInt(&known);
    if (!known || kind < CustomerServiceMessage::Text || kind > CustomerServiceMessage::File)
        return std::nullopt;
    bool timed = false;
    const qint64 time = service->attribute(QStringLiteral("time")).toLongLong(&timed);
    if (timed && time > 0)
        message.timestamp = time;
    message.ext = extFromText(childText(*service, QStringLiteral("ext")));
    message.body.kind = kind;
    message.body.text = childText(stanza, QStringLiteral("body"));
    message.body.duration = service->attribute(QStringLiteral("duration")).toInt();
    message.body.fileLength = service->attribute(QStringLiteral("size")).toLongLong();
    readMedia(stanza, message.body);
    return message;
}

}  // namespace CustomerServiceWire
