/*
 * Drives animations from two kinds of timer: one per animation that ends it, and one shared ticker
 * for the frames between. start() joins the running list and creates the ticker if there is none;
 * the last animation to leave cancels it.
 */
#include "platform/views/TimelineAnimation.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

std::vector<TimelineAnimation *> &runningAnimations()
{
    static std::vector<TimelineAnimation *> animations;
    return animations;
}

bool isRunningAnimation(const TimelineAnimation *animation)
{
    const auto &running = runningAnimations();
    return std::find(running.begin(), running.end(), animation) != running.end();
}

// One repeating timer shows the frames of every running animation.
TimerQueue::Id frameTicker = 0;

}  // namespace

TimelineAnimation::TimelineAnimation(Frame frame, Finished finished)
    : m_frame(std::move(frame)), m_finished(std::move(finished))
{
}

TimelineAnimation::~TimelineAnimation() { stop(); }

qint64 TimelineAnimation::frameInterval()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal rate = screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60;
    // At 60 Hz, 16.67 rounds to 17 ms; the floor of 1 keeps the ticker repeating at extreme rates.
    return qMax<qint64>(1, qRound64(1000 / rate));
}

void TimelineAnimation::start()
{
    // Leaving the list first keeps a restarted animation from being listed twice.
    stop();
    m_startedAt = TimerQueue::now();
    m_end = TimerQueue::schedule(m_durationMs, 0, [this] { finish(); });
    runningAnimations().push_back(this);
    if (!frameTicker) {
        const qint64 interval = frameInterval();
        frameTicker = TimerQueue::schedule(interval, interval, [] {
            const qint64 now = TimerQueue::now();
            // A frame may stop, start or destroy other animations.
            const std::vector<TimelineAnimation *> ticking = runningAnimations();
            // Walks a copy, since callbacks change the list; each pointer is looked up before use
            // because its animation may be gone.
            for (TimelineAnimation *animation : ticking)
                if (isRunningAnimation(animation))
                    animation->showFrame(now);
        });
    }
    showFrame(m_startedAt);
}

void TimelineAnimation::stop()
{
    if (!m_end)
        return;
    TimerQueue::cancel(std::exchange(m_end, 0));
    leaveRunning();
}

void TimelineAnimation::leaveRunning()
{
    std::erase(runningAnimations(), this);
    if (runningAnimations().empty())
        TimerQueue::cancel(std::exchange(frameTicker, 0));
}

void TimelineAnimation::showFrame(qint64 now)
{
    // 50 ms into 200 gives 0.25; a zero duration goes straight to 1 without dividing.
    const qreal progress = m_durationMs > 0 ? qBound(0.0, qreal(now - m_startedAt) / m_durationMs, 1.0) : 1.0;
    if (m_frame)
        m_frame(m_curve.valueForProgress(progress));
}

void TimelineAnimation::finish()
{
    m_end = 0;  // its timer has run
    // Done before the callbacks, so either may call start() again.
    leaveRunning();
    const Finished finished = m_finished;  // it may destroy this animation
    if (m_frame)
        m_frame(1);
    if (finished)
        finished();
}
