#pragma once
#include <expat.h>

#include <string>
#include <vector>

// libstrophe keeps only the local name of an attribute in a namespace, so
// that `a:from` (with any `xmlns:a`) would stand for the plain `from`. Each
// such attribute goes to it instead under a prefix of its own, declared on
// the same element: the stanza keeps the namespace, and reads as written
// wherever libstrophe renders it.
class QualifiedAttributes {
public:
    // `attributes` as expat hands them to a start handler: name, value, ..., null.
    explicit QualifiedAttributes(const XML_Char **attributes);
    // The attributes to hand on, which live as long as this.
    const XML_Char **get() { return m_list.empty() ? m_original : m_list.data(); }

private:
    const XML_Char **m_original;
    std::vector<std::string> m_text;  // name, value, name, value, ...
    std::vector<const XML_Char *> m_list;
};
