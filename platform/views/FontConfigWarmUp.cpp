#include "platform/views/FontConfigWarmUp.h"

#include <QFontDatabase>
#include <QThreadPool>

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <future>
#include <mutex>

namespace {

std::once_flag started;
std::shared_future<void> loading;
std::atomic<bool> waited = false;

}  // namespace

void FontConfigWarmUp::start()
{
    std::call_once(started, [] { loading = std::async(std::launch::async, [] { FcInit(); }).share(); });
}

void FontConfigWarmUp::wait()
{
    if (waited.load(std::memory_order_acquire))
        return;
    // The first caller makes start() a no-op from here on, so the future is set or never will be.
    std::call_once(started, [] {});
    if (loading.valid())
        loading.wait();
    waited.store(true, std::memory_order_release);
}

void FontConfigWarmUp::prepareFontDatabase()
{
    QThreadPool::globalInstance()->start([] {
        wait();
        QFontDatabase::families();
    });
}
