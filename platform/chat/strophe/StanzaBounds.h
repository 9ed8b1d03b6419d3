#pragma once

// Bounds on each stanza that libstrophe's parser takes in. libstrophe builds
// a whole stanza in memory, renders and frees it recursively and adds each
// child after walking the children before it, so a stanza's depth, bytes and
// elements are all bounded, with room to spare for the largest real ones (a
// roster, a service message with its extension). The stream's root is at
// depth 1, its stanzas at depth 2.
namespace stanza_bounds {
inline constexpr int maxDepth = 256;
// Bytes from the end of the stanza before (or of the stream's header) to the stanza's end.
inline constexpr long maxBytes = 1L << 20;
// Elements of one stanza, itself included.
inline constexpr int maxElements = 10000;
}  // namespace stanza_bounds

// What the module exports besides libstrophe's own functions.
extern "C" {

enum tavoran_stanza_refusal {
    tavoran_stanza_fits = 0,
    tavoran_stanza_too_deep,
    tavoran_stanza_too_long,
    tavoran_stanza_too_many_elements,
};

// Once, after libstrophe's parser on the calling thread met a stanza past a
// bound and stopped: which bound, else tavoran_stanza_fits. The stream cannot go on.
int tavoran_strophe_stanza_refused(void);

}
