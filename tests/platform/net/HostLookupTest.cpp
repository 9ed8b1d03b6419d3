#include "platform/core/Dispatch.h"
#include "platform/net/NetworkEngineModule.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <condition_variable>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <netdb.h>
#include <optional>
#include <thread>

namespace {

// Names of this prefix are held in the resolver until the test lets them go, then answer as
// localhost does; every other name goes to the system's resolver.
constexpr char kHeldPrefix[] = "held-lookup-";
constexpr auto kLongestHold = std::chrono::seconds(10);

struct HeldLookups {
    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
    std::optional<std::thread::id> askedOn;

    void reset()
    {
        std::lock_guard lock(mutex);
        open = false;
        askedOn.reset();
    }
    void release()
    {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        released.notify_all();
    }
    // Waits until released, or gives up at the longest hold.
    void hold()
    {
        std::unique_lock lock(mutex);
        askedOn = std::this_thread::get_id();
        released.wait_for(lock, kLongestHold, [this] { return open; });
    }
};

HeldLookups &held()
{
    static HeldLookups lookups;
    return lookups;
}

using GetAddrInfo = int (*)(const char *, const char *, const addrinfo *, addrinfo **);

}  // namespace

// Stands before the C library's: the network module's lookups resolve to this one, exported
// from the test's executable.
extern "C" int getaddrinfo(const char *node, const char *service, const addrinfo *hints, addrinfo **result)
{
    static const auto system = reinterpret_cast<GetAddrInfo>(dlsym(RTLD_NEXT, "getaddrinfo"));
    if (!node || std::strncmp(node, kHeldPrefix, sizeof kHeldPrefix - 1) != 0)
        return system(node, service, hints, result);
    held().hold();
    return system("localhost", service, hints, result);
}

// A name is looked up off the calling thread: the lookup, held until the main thread has turned
// after the call, answers on the main thread once let go.
TEST(HostLookupTest, ANameIsLookedUpOffTheCallingThreadAndAnswersAfterTheCallHasReturned)
{
    static int lookups = 0;  // a fresh name each time, which no cache holds
    const QString name = QString::fromLatin1(kHeldPrefix) + QString::number(++lookups) + QStringLiteral(".test");
    held().reset();
    QObject context;
    bool returned = false;
    std::optional<bool> found;
    bool answeredAfterReturn = false;
    bool answeredOnMainThread = false;
    NetworkEngineModule::engine().lookUpHost(name, context, [&](bool answer) {
        answeredAfterReturn = returned;
        answeredOnMainThread = dispatch::isMainThread();
        found = answer;
    });
    returned = true;
    QTimer::singleShot(0, &context, [] { held().release(); });
    ASSERT_TRUE(testing_support::waitUntil([&] { return found.has_value(); }, 30000));
    EXPECT_TRUE(*found);
    EXPECT_TRUE(answeredAfterReturn) << "the answer came within the call";
    EXPECT_TRUE(answeredOnMainThread);
    std::lock_guard lock(held().mutex);
    ASSERT_TRUE(held().askedOn.has_value());
    EXPECT_NE(*held().askedOn, std::this_thread::get_id()) << "the name was looked up on the calling thread";
}
