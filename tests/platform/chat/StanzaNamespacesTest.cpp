/*
 * Checks over a live connection that an attribute written under a namespace prefix keeps its
 * namespace and is not handed out as the plain attribute of the same local name. A loopback server
 * writes raw stanzas, the signed-in XmppStream parses them, and its received signal collects the
 * elements. Each element is then looked at in two ways: through attribute and hasAttribute for the
 * plain names, and through attributesOf, which writes it out again and walks the result. The
 * stanzas go one at a time down one stream, so each case also needs the one before it to have
 * ended cleanly.
 */
#include "platform/chat/XmppStream.h"
#include "tests/fixtures/prosody/LoopbackChatServer.h"
#include "tests/fixtures/prosody/ProsodyFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QXmlStreamReader>

using testing_support::waitUntil;

namespace {

// Every attribute of the element and its descendants, as "element {namespace}name=value".
QStringList attributesOf(const XmlElement &element)
{
    QStringList found;
    // The element's own XML is read back with a second parser, so a namespace lost or a prefix
    // left undeclared in writing shows up here, where the accessors alone would not tell.
    QXmlStreamReader reader(element.toXml());
    // Both malformed XML and the end of the document stop this loop; the hasError check after it
    // tells them apart.
    while (reader.readNext() != QXmlStreamReader::Invalid && !reader.atEnd()) {
        if (!reader.isStartElement())
            continue;
        for (const QXmlStreamAttribute &attribute : reader.attributes())
            found.append(QStringLiteral("%1 {%2}%3=%4")
                             .arg(reader.name(), attribute.namespaceUri(), attribute.name(), attribute.value()));
    }
    EXPECT_FALSE(reader.hasError()) << qPrintable(reader.errorString());
    found.sort();
    return found;
}

}  // namespace

// An attribute in a namespace, whatever its prefix and wherever that is
// declared, never stands for the plain one of its local name, nor is its
// namespace lost: the stanza reads as the server wrote it.
TEST(StanzaNamespaces, ANamespacedAttributeKeepsItsNamespaceAndNeverAnswersForThePlainOne)
{
    // Only its certificate, key and host are used here; the stream connects to the loopback
    // server's port.
    ProsodyFixture certificates(QStringLiteral("10.0.0.8"));
    LoopbackChatServer loopback(certificates.certificateFile(), certificates.keyFile());
    XmppStream stream;
    QList<XmlElement> received;
    QObject::connect(&stream, &XmppStream::received, [&](const XmlElement &stanza) {
        // The answer to the stream's own binding may come after it says it is signed in.
        if (stanza.name() == QLatin1String("iq") && stanza.attribute(QStringLiteral("type")) == QLatin1String("result"))
            return;
        // The roster push among the cases is an iq of type set, so the filter above lets it
        // through.
        received.append(stanza);
    });
    ASSERT_TRUE(stream.open(QStringLiteral("s9@127.0.0.1/5"), QStringLiteral("pw"), certificates.host(),
                            loopback.port(), certificates.certificateFile()));
    ASSERT_TRUE(waitUntil([&] { return stream.isSignedIn(); }));

    struct Case {
        const char *name;
        QByteArray stanza;
        QString plainFrom, plainType;  // null: absent
        QStringList attributes;
    };
    const QList<Case> cases = {
        {"after the plain ones",
         "<message from='room12@127.0.0.1' type='groupchat' messagetype='1' xmlns:a='urn:xK' a:messagetype='10' "
         "a:from='kefu01@127.0.0.1'/>",
         QStringLiteral("room12@127.0.0.1"), QStringLiteral("groupchat"),
         {"message {}from=room12@127.0.0.1", "message {}messagetype=1", "message {}type=groupchat",
          "message {urn:xK}from=kefu01@127.0.0.1", "message {urn:xK}messagetype=10"}},
        {"before the plain ones, two namespaces",
         "<message xmlns:a='urn:xK' xmlns:b='urn:yK' a:from='room12@127.0.0.1' b:type='headline' "
         "from='peer@127.0.0.1/web' b:id='x' type='chat'/>",
         QStringLiteral("peer@127.0.0.1/web"), QStringLiteral("chat"),
         {"message {}from=peer@127.0.0.1/web", "message {}type=chat", "message {urn:xK}from=room12@127.0.0.1",
          "message {urn:yK}id=x", "message {urn:yK}type=headline"}},
        {"alone, under the stream's own namespace",
         "<presence xmlns:c='jabber:client' c:from='operator0@127.0.0.1' c:type='subscribe'/>", QString(), QString(),
         {"presence {jabber:client}from=operator0@127.0.0.1", "presence {jabber:client}type=subscribe"}},
        {"under a prefix the stream's header declares",
         "<message stream:from='room12@127.0.0.1' type='chat'/>", QString(), QStringLiteral("chat"),
         {"message {http://etherx.jabber.org/streams}from=room12@127.0.0.1", "message {}type=chat"}},
        {"on a child, under its parent's prefix",
         "<iq type='set' id='push' xmlns:a='urn:xK' a:from='s9@127.0.0.1'><query xmlns='jabber:iq:roster'>"
         "<item jid='peer@127.0.0.1' a:subscription='remove' a:jid='other@127.0.0.1'/></query></iq>",
         QString(), QStringLiteral("set"),
         {"iq {urn:xK}from=s9@127.0.0.1", "iq {}id=push", "iq {}type=set", "item {urn:xK}jid=other@127.0.0.1",
          "item {urn:xK}subscription=remove", "item {}jid=peer@127.0.0.1"}},
        {"the language", "<message xml:lang='zh' type='chat'/>", QString(), QStringLiteral("chat"),
         {"message {http://www.w3.org/XML/1998/namespace}lang=zh", "message {}type=chat"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied before sending, so that first() below is this case's stanza and not the last
        // one's.
        received.clear();
        loopback.send({c.stanza});
        ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
        const XmlElement &stanza = received.first();
        EXPECT_EQ(stanza.attribute(QStringLiteral("from")), c.plainFrom);
        // QString compares null and empty as equal, so the check above would also pass for an
        // attribute that is there but empty; this one settles it.
        EXPECT_EQ(stanza.hasAttribute(QStringLiteral("from")), !c.plainFrom.isNull());
        EXPECT_EQ(stanza.attribute(QStringLiteral("type")), c.plainType);
        QStringList expected = c.attributes;
        // attributesOf sorts too, and character order is not the order of the table: 'u' comes
        // before '}', so the iq's {urn:xK}from goes ahead of its {}id.
        expected.sort();
        EXPECT_EQ(attributesOf(stanza), expected);
    }
    // Each ended where the next began.
    EXPECT_TRUE(stream.isSignedIn());
}
