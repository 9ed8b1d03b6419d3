#include <cstdio>

// libstrophe's archive is built for programs, which hold the C library's
// stderr themselves; a module cannot refer to it as they do. Its one use of
// stderr (the default logger, which the chat never takes) is linked to this
// copy instead.
extern "C" {
__attribute__((visibility("hidden"))) FILE *__wrap_stderr = stderr;
}
