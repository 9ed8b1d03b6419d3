#include "tests/support/CrashReport.h"

#include <csignal>
#include <initializer_list>
#include <execinfo.h>
#include <unistd.h>

namespace {

void writeStack(int signal)
{
    static const char heading[] = "\n*** crashed; the call stack:\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, heading, sizeof heading - 1);
    void *frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void reportCrashes()
{
    // backtrace() loads its unwinder on first use, which must not happen inside the handler.
    void *frame;
    backtrace(&frame, 1);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(signal, writeStack);
}
