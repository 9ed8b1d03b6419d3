#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

struct _xmlDoc;
struct _xmlNode;

// An XML element over libxml2: built attribute by attribute (written in the
// order they were set) or read from the text of a stanza. Copies share the
// underlying tree.
class XmlElement {
public:
    // An element `name`, in namespace `ns` when one is given (declared as default).
    explicit XmlElement(const QString &name, const QString &ns = {});
    // The root element of `xml`; nullopt when it is not well-formed.
    // No DTD is loaded and no entity is expanded.
    static std::optional<XmlElement> parse(const QByteArray &xml);

    QString name() const;
    QString namespaceUri() const;

    // The attribute's value; null when absent.
    QString attribute(const QString &name) const;
    bool hasAttribute(const QString &name) const;
    XmlElement &setAttribute(const QString &name, const QString &value);

    // The first child element with this name (and namespace, when given).
    std::optional<XmlElement> child(const QString &name, const QString &ns = {}) const;
    QList<XmlElement> children() const;
    // Appends a copy of `child`.
    XmlElement &addChild(const XmlElement &child);

    // The element's text, children's text included.
    QString text() const;
    // Appends `text` as character data (escaped when written).
    XmlElement &addText(const QString &text);

    QByteArray toXml() const;

private:
    XmlElement(std::shared_ptr<_xmlDoc> doc, _xmlNode *node);
    std::shared_ptr<_xmlDoc> m_doc;
    _xmlNode *m_node = nullptr;
};
