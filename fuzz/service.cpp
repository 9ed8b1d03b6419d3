// Feeds arbitrary stanzas through the service chat's reading of messages,
// commands and markers, and arbitrary bodies through the desk's welcome.
// The first byte picks the path; the rest is the input. A message read is
// written back and read again: what the wire carries must come back alike.
#include "customer_service/HDMessageViewController.h"
#include "platform/outside/CustomerServiceWire.h"

#include <QCoreApplication>

#include <cstdint>

namespace {

const QString serviceAddress = QStringLiteral("kefu@tavoran.test");

void checkRoundTrip(const CustomerServiceMessage &message)
{
    XmlElement written = CustomerServiceWire::write(message, serviceAddress);
    written.setAttribute(QStringLiteral("from"), serviceAddress + QStringLiteral("/desk"));
    const std::optional<XmlElement> reparsed = XmlElement::parse(written.toXml());
    if (!reparsed)
        __builtin_trap();
    const std::optional<CustomerServiceMessage> again = CustomerServiceWire::read(*reparsed, serviceAddress, 0);
    if (!again || again->messageId != message.messageId || again->action != message.action ||
        again->ext != message.ext)
        __builtin_trap();
    if (message.action.isEmpty() &&
        (again->body.kind != message.body.kind || again->body.text != message.body.text ||
         again->body.remotePath != message.body.remotePath || again->timestamp != message.timestamp))
        __builtin_trap();
}

void readStanza(const QByteArray &input)
{
    const std::optional<XmlElement> stanza = XmlElement::parse(input);
    if (!stanza)
        return;
    CustomerServiceWire::readMarker(*stanza, serviceAddress);
    const std::optional<CustomerServiceMessage> message = CustomerServiceWire::read(*stanza, serviceAddress, 1000);
    // A command without an action is written as a text message: nothing to compare.
    const bool command = stanza->child(QStringLiteral("command"), CustomerServiceWire::serviceNamespace).has_value();
    if (message && (!command || !message->action.isEmpty()))
        checkRoundTrip(*message);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0:
        readStanza(input);
        break;
    case 1:
        HDMessageViewController::welcomeExt(QString::fromUtf8(input));
        break;
    case 2:
        CustomerServiceWire::extFromText(QString::fromUtf8(input));
        break;
    }
    return 0;
}
