#include "platform/chat/XmlElement.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace {

const xmlChar *utf8(const QByteArray &bytes) { return reinterpret_cast<const xmlChar *>(bytes.constData()); }

QString fromXml(const xmlChar *text) { return QString::fromUtf8(reinterpret_cast<const char *>(text)); }

// Takes ownership of a string that libxml2 allocated.
QString takeXml(xmlChar *text)
{
    if (!text)
        return {};
    QString value = fromXml(text);
    xmlFree(text);
    return value;
}

std::shared_ptr<xmlDoc> newDoc(xmlDocPtr doc) { return std::shared_ptr<xmlDoc>(doc, xmlFreeDoc); }

}  // namespace

XmlElement::XmlElement(std::shared_ptr<_xmlDoc> doc, _xmlNode *node) : m_doc(std::move(doc)), m_node(node) {}

XmlElement::XmlElement(const QString &name, const QString &ns)
    : m_doc(newDoc(xmlNewDoc(utf8("1.0"))))
{
    m_node = xmlNewDocNode(m_doc.get(), nullptr, utf8(name.toUtf8()), nullptr);
    xmlDocSetRootElement(m_doc.get(), m_node);
    if (!ns.isEmpty())
        xmlSetNs(m_node, xmlNewNs(m_node, utf8(ns.toUtf8()), nullptr));
}

std::optional<XmlElement> XmlElement::parse(const QByteArray &xml)
{
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return std::nullopt;
    xmlNodePtr root = xmlDocGetRootElement(doc);
    if (!root) {
        xmlFreeDoc(doc);
        return std::nullopt;
    }
    return XmlElement(newDoc(doc), root);
}

QString XmlElement::name() const { return fromXml(m_node->name); }

QString XmlElement::namespaceUri() const { return m_node->ns ? fromXml(m_node->ns->href) : QString(); }

QString XmlElement::attribute(const QString &name) const
{
    return takeXml(xmlGetNoNsProp(m_node, utf8(name.toUtf8())));
}

bool XmlElement::hasAttribute(const QString &name) const
{
    return xmlHasNsProp(m_node, utf8(name.toUtf8()), nullptr) != nullptr;
}

XmlElement &XmlElement::setAttribute(const QString &name, const QString &value)
{
    xmlSetProp(m_node, utf8(name.toUtf8()), utf8(value.toUtf8()));
    return *this;
}

std::optional<XmlElement> XmlElement::child(const QString &name, const QString &ns) const
{
    for (const XmlElement &element : children()) {
        if (element.name() == name && (ns.isEmpty() || element.namespaceUri() == ns))
            return element;
    }
    return std::nullopt;
}

QList<XmlElement> XmlElement::children() const
{
    QList<XmlElement> found;
    for (xmlNodePtr node = m_node->children; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE)
            found.append(XmlElement(m_doc, node));
    }
    return found;
}

XmlElement &XmlElement::addChild(const XmlElement &child)
{
    xmlAddChild(m_node, xmlDocCopyNode(child.m_node, m_doc.get(), 1));
    return *this;
}

QString XmlElement::text() const { return takeXml(xmlNodeGetContent(m_node)); }

XmlElement &XmlElement::addText(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    xmlAddChild(m_node, xmlNewDocTextLen(m_doc.get(), utf8(bytes), int(bytes.size())));
    return *this;
}

QByteArray XmlElement::toXml() const
{
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlNodeDump(buffer, m_doc.get(), m_node, 0, 0);
    QByteArray xml(reinterpret_cast<const char *>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return xml;
}
