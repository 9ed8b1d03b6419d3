/*
 * Tests XmlElement in both directions without a stream or a server: elements built by chained
 * calls are written with toXml, and byte strings are turned into elements by parse. parse returns
 * an optional, empty when the text is refused, so a result is tested before anything is read from
 * it. Between them the tests fix the escaping, the lookup by name and namespace, and the
 * difference between an absent attribute and an empty one.
 */
#include "platform/chat/XmlElement.h"

#include <gtest/gtest.h>

TEST(XmlElement, WritesAttributesInTheOrderSetAndEscapesText)
{
    XmlElement message(QStringLiteral("message"));
    // The whole chain must act on message itself, since message is what gets written below; a
    // setter that returned a copy would lose everything after the first call.
    message.setAttribute(QStringLiteral("type"), QStringLiteral("groupchat"))
        .setAttribute(QStringLiteral("to"), QStringLiteral("room5@127.0.0.1"))
        .setAttribute(QStringLiteral("roomid"), QStringLiteral("a\"<&>"))
        .addChild(XmlElement(QStringLiteral("body")).addText(QStringLiteral("1 < 2 & \"引号\" &amp;")));
    // Quotes are escaped in an attribute's value but left alone in text. An ampersand is escaped
    // even where the input already looks like a reference, so that a reader gets the same five
    // characters back.
    EXPECT_EQ(QString::fromUtf8(message.toXml()),
              QStringLiteral("<message type=\"groupchat\" to=\"room5@127.0.0.1\" roomid=\"a&quot;&lt;&amp;&gt;\">"
                             "<body>1 &lt; 2 &amp; \"引号\" &amp;amp;</body></message>"));
}

TEST(XmlElement, ReadsBackWhatItWrites)
{
    XmlElement iq(QStringLiteral("iq"));
    iq.setAttribute(QStringLiteral("type"), QStringLiteral("set"))
        .addChild(XmlElement(QStringLiteral("query"), QStringLiteral("jabber:iq:roster"))
                      .addChild(XmlElement(QStringLiteral("item")).setAttribute(QStringLiteral("jid"), QStringLiteral("a@b"))));
    const std::optional<XmlElement> read = XmlElement::parse(iq.toXml());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name(), QStringLiteral("iq"));
    EXPECT_EQ(read->attribute(QStringLiteral("type")), QStringLiteral("set"));
    EXPECT_TRUE(read->attribute(QStringLiteral("id")).isNull());
    EXPECT_FALSE(read->hasAttribute(QStringLiteral("id")));
    const std::optional<XmlElement> query = read->child(QStringLiteral("query"), QStringLiteral("jabber:iq:roster"));
    ASSERT_TRUE(query);
    // The right name under another namespace is no match: child goes by the pair.
    EXPECT_FALSE(read->child(QStringLiteral("query"), QStringLiteral("other:ns")));
    // Has to stop the test on failure, because first() below needs a list that is not empty.
    ASSERT_EQ(query->children().size(), 1);
    EXPECT_EQ(query->children().first().attribute(QStringLiteral("jid")), QStringLiteral("a@b"));
}

TEST(XmlElement, ReadsAStanzaOfTheServer)
{
    const auto message = XmlElement::parse(
        "<message xmlns=\"jabber:client\" from=\"room5@h/x\" nickname=\"&#x5F20;\"><body>a &amp; b</body>"
        "<request xmlns=\"urn:xmpp:receipts\"/></message>");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->namespaceUri(), QStringLiteral("jabber:client"));
    EXPECT_EQ(message->attribute(QStringLiteral("nickname")), QStringLiteral("张"));
    // body inherits jabber:client from its parent and is still found when no namespace is given.
    EXPECT_EQ(message->child(QStringLiteral("body"))->text(), QStringLiteral("a & b"));
    EXPECT_TRUE(message->child(QStringLiteral("request"), QStringLiteral("urn:xmpp:receipts")));
}

// An attribute's value with its references resolved, whatever pieces libxml2
// keeps it in; one in a namespace is not the attribute of that name.
TEST(XmlElement, ReadsEachAttributeWithItsReferencesResolved)
{
    const auto element = XmlElement::parse(
        "<m xmlns:o=\"urn:o\" plain=\"room5\" refs=\"a &amp; b &lt;&#x5F20;&gt;\" empty=\"\" o:only=\"no\" "
        "mixed=\"&quot;x&quot;\"/>");
    ASSERT_TRUE(element);
    // The name "only" exists solely as o:only, so asking for it must give the same as asking for
    // "absent".
    const struct {
        const char *name;
        QString value;
    } cases[] = {
        {"plain", QStringLiteral("room5")},
        {"refs", QStringLiteral("a & b <张>")},
        {"empty", QString()},
        {"mixed", QStringLiteral("\"x\"")},
        {"only", QString()},
        {"absent", QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(element->attribute(QString::fromLatin1(c.name)), c.value) << c.name;
    // The table cannot tell null from empty, as the two compare equal, so that difference is
    // checked apart: a missing attribute is null, one written with an empty value is not.
    EXPECT_TRUE(element->attribute(QStringLiteral("absent")).isNull());
    EXPECT_FALSE(element->attribute(QStringLiteral("empty")).isNull());
}

TEST(XmlElement, RefusesMalformedTextAndExpandsNoEntities)
{
    // body is still open when the message's end tag comes; the whole text is refused instead of
    // returning the part already read.
    EXPECT_FALSE(XmlElement::parse("<message><body>open</message>"));
    EXPECT_FALSE(XmlElement::parse(""));
    const auto withDoctype = XmlElement::parse(
        "<!DOCTYPE m [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><m><body>&x;</body></m>");
    // Two outcomes are accepted: the document is refused, or it is read with the entity left out.
    // What must not appear is the named file's content, whose first line usually begins with
    // root:.
    if (withDoctype)
        EXPECT_FALSE(withDoctype->child(QStringLiteral("body"))->text().contains(QStringLiteral("root:")));
}
