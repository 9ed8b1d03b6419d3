#include "platform/core/Dispatch.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QTimerEvent>

namespace dispatch {

void mainAsync(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void globalAsync(std::function<void()> work)
{
    QThreadPool::globalInstance()->start(std::move(work));
}

void mainAfter(int ms, std::function<void()> work)
{
    QTimer::singleShot(ms, QCoreApplication::instance(), std::move(work));
}

bool isMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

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
    m_timerId = startTimer(m_intervalMs, Qt::PreciseTimer);
}

void DispatchTimer::stop()
{
    if (m_timerId) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
}

bool DispatchTimer::isActive() const { return m_timerId != 0; }

void DispatchTimer::fire()
{
    if (m_handler)
        m_handler();
}

void DispatchTimer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId)
        return;
    if (!m_repeats)
        stop();
    fire();
}
