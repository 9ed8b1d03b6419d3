#include "platform/core/Dispatch.h"

#include <QCoreApplication>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <utility>

namespace dispatch {
namespace {

// The threads of the serial queues alive.
struct LiveQueues {
    QMutex mutex;
    QList<QThreadPool *> threads;
};

// Never destroyed: an application object or a queue that is itself a static
// may go after the statics made before it.
LiveQueues &liveQueues()
{
    static LiveQueues *const queues = new LiveQueues;
    return *queues;
}

void waitForLiveQueues()
{
    LiveQueues &queues = liveQueues();
    QMutexLocker lock(&queues.mutex);
    for (QThreadPool *thread : std::as_const(queues.threads))
        thread->waitForDone();
}

}  // namespace

void mainAsync(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void mainAsync(QPointer<QObject> context, std::function<void()> work)
{
    mainAsync([context = std::move(context), work = std::move(work)] {
        if (context && work)
            work();
    });
}

void globalAsync(std::function<void()> work)
{
    QThreadPool::globalInstance()->start(std::move(work));
}

void mainAfter(int ms, QObject *context, std::function<void()> work)
{
    auto guarded = [owner = QPointer<QObject>(context), work = std::move(work)] {
        if (owner && work)
            work();
    };
    if (isMainThread())
        TimerQueue::schedule(ms, 0, std::move(guarded));
    else
        mainAsync([ms, guarded = std::move(guarded)] { TimerQueue::schedule(ms, 0, guarded); });
}

bool isMainThread()
{
    // The global queue's last jobs may still run once the application object has gone.
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

SerialQueue::SerialQueue()
{
    m_thread.setMaxThreadCount(1);
    m_thread.setExpiryTimeout(-1);
    static const bool waitedForAtTheEnd = (qAddPostRoutine(waitForLiveQueues), true);
    Q_UNUSED(waitedForAtTheEnd);
    LiveQueues &queues = liveQueues();
    QMutexLocker lock(&queues.mutex);
    queues.threads.append(&m_thread);
}

SerialQueue::~SerialQueue()
{
    {
        LiveQueues &queues = liveQueues();
        QMutexLocker lock(&queues.mutex);
        queues.threads.removeOne(&m_thread);
    }
    m_thread.waitForDone();
}

void SerialQueue::async(std::function<void()> work) { m_thread.start(std::move(work)); }

}  // namespace dispatch

DispatchTimer::DispatchTimer(int intervalMs, bool repeats, std::function<void()> handler,
                             QObject *parent)
    : QObject(parent), m_intervalMs(intervalMs), m_repeats(repeats), m_handler(std::move(handler))
{
}

DispatchTimer::~DispatchTimer() { stop(); }

void DispatchTimer::start()
{
    stop();
    // A repeating timer needs a period to move on by.
    const qint64 period = m_repeats ? qMax(1, m_intervalMs) : 0;
    m_id = TimerQueue::schedule(m_intervalMs, period, [this] { tick(); });
}

void DispatchTimer::stop()
{
    TimerQueue::cancel(std::exchange(m_id, 0));
}

void DispatchTimer::tick()
{
    if (!m_repeats)
        m_id = 0;
    // A copy: the handler may destroy this timer.
    if (const std::function<void()> handler = m_handler)
        handler();
}
