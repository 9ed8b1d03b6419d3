#include "platform/chat/strophe/DepthBound.h"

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

// The stream's root, a stanza and what it holds: real stanzas are a handful deep.
constexpr int maxDepth = 256;

struct Bound {
    XML_StartElementHandler start = nullptr;
    XML_EndElementHandler end = nullptr;
    int depth = 0;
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
thread_local bool tooDeep = false;

void XMLCALL boundedStart(void *userData, const XML_Char *name, const XML_Char **attributes)
{
    Bound &bound = *parsingBound;
    if (++bound.depth <= maxDepth) {
        if (bound.start)
            bound.start(userData, name, attributes);
    } else if (bound.depth == maxDepth + 1) {
        tooDeep = true;
        XML_StopParser(parsing, XML_FALSE);
    }
}

void XMLCALL boundedEnd(void *userData, const XML_Char *name)
{
    Bound &bound = *parsingBound;
    if (bound.depth-- <= maxDepth && bound.end)
        bound.end(userData, name);
}

}  // namespace

extern "C" {

void __wrap_XML_SetElementHandler(XML_Parser parser, XML_StartElementHandler start, XML_EndElementHandler end)
{
    {
        std::lock_guard lock(boundsMutex);
        bounds()[parser] = Bound{start, end, 0};
    }
    __real_XML_SetElementHandler(parser, boundedStart, boundedEnd);
}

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
    const XML_Parser outerParser = std::exchange(parsing, parser);
    Bound *const outerBound = std::exchange(parsingBound, bound);
    const XML_Status status = __real_XML_Parse(parser, bytes, length, isFinal);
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

int tavoran_strophe_stanza_too_deep(void) { return std::exchange(tooDeep, false); }

}
