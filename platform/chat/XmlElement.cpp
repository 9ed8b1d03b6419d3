/*
 * Builds, parses, reads and writes XML elements on libxml2, loaded on first use. An element is a
 * node pointer plus a shared hold on the document that owns the node, so the tree lives as long as
 * some element refers to it. children() and child() give views into the same tree, while
 * addChild() copies. An element without a node answers with empty values and ignores changes.
 */
#include "platform/chat/XmlElement.h"

#include "platform/core/LazyLibrary.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace {

// libxml2, loaded with the first element.
struct XmlFunctions {
    // Declared first because members are initialised in order, and `freeFunction` below reads from
    // it.
    LazyLibrary library{"xml2", 2};
    TAVORAN_LAZY_FUNCTION(library, xmlAddChild)
    TAVORAN_LAZY_FUNCTION(library, xmlBufferContent)
    TAVORAN_LAZY_FUNCTION(library, xmlBufferCreate)
    TAVORAN_LAZY_FUNCTION(library, xmlBufferFree)
    TAVORAN_LAZY_FUNCTION(library, xmlBufferLength)
    TAVORAN_LAZY_FUNCTION(library, xmlDocCopyNode)
    TAVORAN_LAZY_FUNCTION(library, xmlDocGetRootElement)
    TAVORAN_LAZY_FUNCTION(library, xmlDocSetRootElement)
    TAVORAN_LAZY_FUNCTION(library, xmlFreeDoc)
    TAVORAN_LAZY_FUNCTION(library, xmlGetNoNsProp)
    TAVORAN_LAZY_FUNCTION(library, xmlHasNsProp)
    TAVORAN_LAZY_FUNCTION(library, xmlNewDoc)
    TAVORAN_LAZY_FUNCTION(library, xmlNewDocNode)
    TAVORAN_LAZY_FUNCTION(library, xmlNewDocTextLen)
    TAVORAN_LAZY_FUNCTION(library, xmlNewNs)
    TAVORAN_LAZY_FUNCTION(library, xmlNodeDump)
    TAVORAN_LAZY_FUNCTION(library, xmlNodeGetContent)
    TAVORAN_LAZY_FUNCTION(library, xmlReadMemory)
    TAVORAN_LAZY_FUNCTION(library, xmlSetNs)
    TAVORAN_LAZY_FUNCTION(library, xmlSetProp)
    // The function that frees what the library allocated (a variable of the library's).
    xmlFreeFunc *freeFunction = library.variable<xmlFreeFunc>("xmlFree");
};

XmlFunctions &libxml()
{
    static XmlFunctions functions;
    return functions;
}

// The pointer is good only as long as `bytes`. With a temporary, that is the end of the full
// expression, so pass it straight to a call and do not keep it.
const xmlChar *utf8(const QByteArray &bytes) { return reinterpret_cast<const xmlChar *>(bytes.constData()); }

QString fromXml(const xmlChar *text) { return QString::fromUtf8(reinterpret_cast<const char *>(text)); }

// Takes ownership of a string that libxml2 allocated.
QString takeXml(xmlChar *text)
{
    if (!text)
        return {};
    QString value = fromXml(text);
    (*libxml().freeFunction)(text);
    return value;
}

// The last element to let go of the document frees it, and all its nodes with it.
std::shared_ptr<xmlDoc> newDoc(xmlDocPtr doc) { return std::shared_ptr<xmlDoc>(doc, libxml().xmlFreeDoc); }

}  // namespace

XmlElement::XmlElement(std::shared_ptr<_xmlDoc> doc, _xmlNode *node) : m_doc(std::move(doc)), m_node(node) {}

XmlElement::XmlElement(const QString &name, const QString &ns)
{
    if (!libxml().library.loaded())
        return;  // an element without a node: empty, and what is added to it goes nowhere
    m_doc = newDoc(libxml().xmlNewDoc(utf8("1.0")));
    m_node = libxml().xmlNewDocNode(m_doc.get(), nullptr, utf8(name.toUtf8()), nullptr);
    libxml().xmlDocSetRootElement(m_doc.get(), m_node);
    // Two steps: xmlNewNs declares the namespace on the node, without a prefix and so as
    // xmlns="...", and xmlSetNs puts the node itself in it.
    if (!ns.isEmpty())
        libxml().xmlSetNs(m_node, libxml().xmlNewNs(m_node, utf8(ns.toUtf8()), nullptr));
}

std::optional<XmlElement> XmlElement::parse(const QByteArray &xml)
{
    if (!libxml().library.loaded())
        return std::nullopt;
    // XML_PARSE_NONET bars fetching anything over the network, and the other two flags keep
    // libxml2 from printing its complaints. Malformed text gives no document, thus nullopt.
    xmlDocPtr doc = libxml().xmlReadMemory(xml.constData(), int(xml.size()), nullptr, "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return std::nullopt;
    xmlNodePtr root = libxml().xmlDocGetRootElement(doc);
    if (!root) {
        // No shared pointer owns the document yet, so it is freed by hand.
        libxml().xmlFreeDoc(doc);
        return std::nullopt;
    }
    return XmlElement(newDoc(doc), root);
}

QString XmlElement::name() const { return m_node ? fromXml(m_node->name) : QString(); }

QString XmlElement::namespaceUri() const { return m_node && m_node->ns ? fromXml(m_node->ns->href) : QString(); }

QString XmlElement::attribute(const QString &name) const
{
    if (!m_node)
        return {};
    for (xmlAttrPtr attribute = m_node->properties; attribute; attribute = attribute->next) {
        // Attributes in a namespace are passed over: "lang" does not find xml:lang. An absent
        // attribute gives a null string, one with an empty value an empty string.
        if (attribute->ns || !QAnyStringView::equal(QUtf8StringView(reinterpret_cast<const char *>(attribute->name)), name))
            continue;
        // A value of one piece of text is read where it stands; libxml2 joins any other.
        const xmlNode *value = attribute->children;
        if (value && !value->next && value->type == XML_TEXT_NODE)
            return fromXml(value->content);
        return takeXml(libxml().xmlGetNoNsProp(m_node, utf8(name.toUtf8())));
    }
    return {};
}

bool XmlElement::hasAttribute(const QString &name) const
{
    // Tells an attribute with an empty value from an absent one; like attribute(), it looks only
    // at those without a namespace.
    return m_node && libxml().xmlHasNsProp(m_node, utf8(name.toUtf8()), nullptr) != nullptr;
}

XmlElement &XmlElement::setAttribute(const QString &name, const QString &value)
{
    // xmlSetProp replaces the value of an attribute that is already there.
    if (m_node)
        libxml().xmlSetProp(m_node, utf8(name.toUtf8()), utf8(value.toUtf8()));
    return *this;
}

std::optional<XmlElement> XmlElement::child(const QString &name, const QString &ns) const
{
    // Direct children only, and the first match in document order. An empty `ns` matches any
    // namespace.
    for (const XmlElement &element : children()) {
        if (element.name() == name && (ns.isEmpty() || element.namespaceUri() == ns))
            return element;
    }
    return std::nullopt;
}

QList<XmlElement> XmlElement::children() const
{
    QList<XmlElement> found;
    for (xmlNodePtr node = m_node ? m_node->children : nullptr; node; node = node->next) {
        // Text and comments between the elements are skipped. Each result shares `m_doc`, so it
        // stays valid after this element is gone.
        if (node->type == XML_ELEMENT_NODE)
            found.append(XmlElement(m_doc, node));
    }
    return found;
}

XmlElement &XmlElement::addChild(const XmlElement &child)
{
    // A node has one parent and one document, so a deep copy (the 1) is attached. Later changes to
    // `child` do not show here: finish it before adding it.
    if (m_node && child.m_node)
        libxml().xmlAddChild(m_node, libxml().xmlDocCopyNode(child.m_node, m_doc.get(), 1));
    return *this;
}

// Takes in the text of nested elements too: <a>x<b>y</b></a> gives "xy".
QString XmlElement::text() const { return m_node ? takeXml(libxml().xmlNodeGetContent(m_node)) : QString(); }

XmlElement &XmlElement::addText(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // The text is taken literally, and "<" or "&" are escaped when written out. xmlAddChild may
    // merge the new node into a text node before it and free it, so the node must not be used
    // afterwards.
    if (m_node)
        libxml().xmlAddChild(m_node, libxml().xmlNewDocTextLen(m_doc.get(), utf8(bytes), int(bytes.size())));
    return *this;
}

QByteArray XmlElement::toXml() const
{
    if (!m_node)
        return {};
    xmlBufferPtr buffer = libxml().xmlBufferCreate();
    // The zeros mean no indentation and no formatting, so no white space is added to the content.
    libxml().xmlNodeDump(buffer, m_doc.get(), m_node, 0, 0);
    // The bytes are copied out before the buffer that holds them is freed.
    QByteArray xml(reinterpret_cast<const char *>(libxml().xmlBufferContent(buffer)), libxml().xmlBufferLength(buffer));
    libxml().xmlBufferFree(buffer);
    return xml;
}
