#include "platform/chat/strophe/StanzaBounds.h"

#include "platform/chat/strophe/AttributeNamespaces.h"

#include <expat.h>

#include <mutex>
#include <unordered_map>
#include <utility>

// libstrophe's calls of these are linked to the __wrap_ functions below; the
// __real_ ones are expat's.
extern "C" {
void __real_XML_SetElementHandler(XML_Parser parser, XML_StartElementHandler start, XML_EndElementHandler end);
enum XML_Status __real_XML_Parse(XML_Parser parser, const char *bytes, int length, int isFinal);
void __real_XML_ParserFree(XML_Parser parser);
}

namespace {

using namespace stanza_bounds;

struct Bound {
    XML_StartElementHandler start = nullptr;
    XML_EndElementHandler end = nullptr;
    int depth = 0;
    int elements = 0;        // of the stanza under way
    XML_Index stanzaFrom = 0;  // where the stanza under way began to count
    XML_Index fed = 0;         // bytes given to the parser since it was (re)set
    int refusal = tavoran_stanza_fits;
};

std::mutex boundsMutex;

// Node-based: a bound stays where it is while others come and go.
std::unordered_map<XML_Parser, Bound> &bounds()
{
    static std::unordered_map<XML_Parser, Bound> parsers;
    return parsers;
}

// The parser that XML_Parse runs on this thread, whose handlers are called.
thread_local XML_Parser parsing = nullptr;
thread_local Bound *parsingBound = nullptr;
thread_local int refused = tavoran_stanza_fits;

XML_Index eventEnd() { return XML_GetCurrentByteIndex(parsing) + XML_GetCurrentByteCount(parsing); }

// Stops the parser for good: nothing of this stanza or after it is delivered.
void refuse(Bound &bound, int refusal)
{
    bound.refusal = refused = refusal;
    XML_StopParser(parsing, XML_FALSE);
}

void XMLCALL boundedStart(void *userData, const XML_Char *name, const XML_Char **attributes)
{
    Bound &bound = *parsingBound;
    if (bound.refusal)
        return;
    if (++bound.depth == 1)
        bound.stanzaFrom = eventEnd();
    if (bound.depth == 2)
        bound.elements = 0;
    bound.elements += bound.depth >= 2;
    if (bound.depth > maxDepth)
        refuse(bound, tavoran_stanza_too_deep);
    else if (bound.elements > maxElements)
        refuse(bound, tavoran_stanza_too_many_elements);
    else if (eventEnd() - bound.stanzaFrom > maxBytes)
        refuse(bound, tavoran_stanza_too_long);
    else if (bound.depth == 1 && bound.start)
        bound.start(userData, name, attributes);  // the stream's header, which libstrophe reads as it comes
    else if (bound.start)
        bound.start(userData, name, QualifiedAttributes(attributes).get());
}

void XMLCALL boundedEnd(void *userData, const XML_Char *name)
{
    Bound &bound = *parsingBound;
    if (bound.refusal)
        return;
    if (bound.depth-- == 2) {
        if (eventEnd() - bound.stanzaFrom > maxBytes)
            return refuse(bound, tavoran_stanza_too_long);
        bound.stanzaFrom = eventEnd();
    }
    if (bound.end)
        bound.end(userData, name);
}

}  // namespace

extern "C" {

void __wrap_XML_SetElementHandler(XML_Parser parser, XML_StartElementHandler start, XML_EndElementHandler end)
{
    {
        std::lock_guard lock(boundsMutex);
        bounds()[parser] = Bound{start, end};
    }
    __real_XML_SetElementHandler(parser, boundedStart, boundedEnd);
}

// A stanza (or stream header) still open past the bound on its bytes ends the
// stream once those bytes are in, without waiting for an element or its end.
enum XML_Status __wrap_XML_Parse(XML_Parser parser, const char *bytes, int length, int isFinal)
{
    Bound *bound = nullptr;
    {
        std::lock_guard lock(boundsMutex);
        const auto found = bounds().find(parser);
        if (found != bounds().end())
            bound = &found->second;
    }
    if (!bound)
        return __real_XML_Parse(parser, bytes, length, isFinal);
    if (bound->refusal)
        return XML_STATUS_ERROR;
    const XML_Parser outerParser = std::exchange(parsing, parser);
    Bound *const outerBound = std::exchange(parsingBound, bound);
    XML_Status status = __real_XML_Parse(parser, bytes, length, isFinal);
    bound->fed += length;
    if (status == XML_STATUS_OK && bound->fed - bound->stanzaFrom > maxBytes) {
        bound->refusal = refused = tavoran_stanza_too_long;
        status = XML_STATUS_ERROR;
    }
    parsing = outerParser;
    parsingBound = outerBound;
    return status;
}

void __wrap_XML_ParserFree(XML_Parser parser)
{
    {
        std::lock_guard lock(boundsMutex);
        bounds().erase(parser);
    }
    __real_XML_ParserFree(parser);
}

int tavoran_strophe_stanza_refused(void) { return std::exchange(refused, tavoran_stanza_fits); }

}
