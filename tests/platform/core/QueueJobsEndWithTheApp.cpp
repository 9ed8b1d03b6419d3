// A program of its own, since a case cannot let its application object go:
// a serial queue kept to the end, as a shared object keeps its own, has run
// its jobs once the application object is gone, before the process's exit
// destroys the statics they use.
#include "platform/core/Dispatch.h"

#include <QCoreApplication>
#include <QSemaphore>

#include <atomic>
#include <cstdio>

namespace {

std::atomic<bool> ended{false};
// Released as the application object starts to go.
QSemaphore going;

}  // namespace

int main(int argc, char **argv)
{
    {
        QCoreApplication app(argc, argv);
        // Never destroyed, as a shared object's queue.
        static dispatch::SerialQueue *const kept = new dispatch::SerialQueue;
        // Post routines run last registered first: this one before the queue's.
        qAddPostRoutine([] { going.release(); });
        kept->async([] {
            // A call to the keychain still under way as the app goes.
            going.tryAcquire(1, 30'000);
            ended = true;
        });
    }
    if (!ended) {
        std::fprintf(stderr, "a job of a kept queue ran on past the application object\n");
        return 1;
    }
    return 0;
}
