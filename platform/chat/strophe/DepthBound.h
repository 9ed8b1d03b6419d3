#pragma once

// What the libstrophe module exports besides libstrophe's own functions.
extern "C" {

// Nonzero once after libstrophe's parser on the calling thread met an
// element nested deeper than the bound and stopped: the stream cannot go on.
int tavoran_strophe_stanza_too_deep(void);

}
