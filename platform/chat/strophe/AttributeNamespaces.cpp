/*
 * Rewrites a start tag's attribute array so that names in a namespace carry a prefix. Without such
 * names the constructor stores nothing and get() returns the original pointer; otherwise it copies
 * every name and value into m_text, then builds m_list, null-terminated like expat's array, from
 * pointers into those strings.
 */
#include "platform/chat/strophe/AttributeNamespaces.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// What libstrophe's parser puts between a name's namespace and its local name.
constexpr XML_Char namespaceSeparator = '\x1F';
// Bound to its own prefix in every document, and to no other.
constexpr std::string_view xmlNamespace = "http://www.w3.org/XML/1998/namespace";

bool anyNamespaced(const XML_Char **attributes)
{
    for (const XML_Char **name = attributes; name && *name; name += 2) {
        if (std::strchr(*name, namespaceSeparator))
            return true;
    }
    return false;
}

}  // namespace

QualifiedAttributes::QualifiedAttributes(const XML_Char **attributes) : m_original(attributes)
{
    if (!anyNamespaced(attributes))
        return;
    std::vector<std::string_view> declared;  // prefix nsN is declared[N - 1]
    for (const XML_Char **attribute = attributes; *attribute; attribute += 2) {
        const std::string_view name = attribute[0];
        const std::size_t separator = name.find(namespaceSeparator);
        if (separator == std::string_view::npos) {
            m_text.insert(m_text.end(), {std::string(name), attribute[1]});
            continue;
        }
        const std::string_view uri = name.substr(0, separator);
        const std::string local(name.substr(separator + 1));
        if (uri == xmlNamespace) {
            m_text.insert(m_text.end(), {"xml:" + local, attribute[1]});
            continue;
        }
        // The position is taken before the push: with one URI declared, a new one is found at the
        // end (1 + 1) and becomes ns2, while a repeated one reuses its prefix without a second
        // xmlns.
        auto found = std::find(declared.cbegin(), declared.cend(), uri);
        const std::string prefix = "ns" + std::to_string(found - declared.cbegin() + 1);
        if (found == declared.cend()) {
            declared.push_back(uri);
            m_text.insert(m_text.end(), {"xmlns:" + prefix, std::string(uri)});
        }
        m_text.insert(m_text.end(), {prefix + ":" + local, attribute[1]});
    }
    // Pointers are taken only now, because a growing m_text moves its strings and could leave
    // earlier c_str() results dangling.
    for (const std::string &text : m_text)
        m_list.push_back(text.c_str());
    m_list.push_back(nullptr);
}
