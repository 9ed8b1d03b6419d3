#include "platform/core/TimerQueue.h"

#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <climits>
#include <limits>
#include <map>
#include <optional>

namespace {

struct Entry {
    qint64 due;
    qint64 repeat;
    std::function<void()> handler;
};

// Main-thread state; the timeline itself is readable from any thread.
std::map<TimerQueue::Id, Entry> entries;
TimerQueue::Id lastId = 0;
QTimer *driver = nullptr;

std::atomic<bool> held{false};
std::atomic<qint64> heldAt{0};
std::atomic<qint64> offset{0};  // timeline = monotonic + offset while it follows real time
qint64 lateness = 0;            // of a held timeline

qint64 monotonic()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

// The entry due first (ties in order of scheduling) among those due by
// `limit` and scheduled up to `newest`.
std::optional<TimerQueue::Id> firstDue(qint64 limit, TimerQueue::Id newest)
{
    std::optional<TimerQueue::Id> first;
    qint64 firstDueAt = 0;
    for (const auto &[id, entry] : entries) {
        if (id > newest || entry.due > limit)
            continue;
        if (!first || entry.due < firstDueAt) {
            first = id;
            firstDueAt = entry.due;
        }
    }
    return first;
}

// Runs one entry; a repeating one is due again one period on, or, in real
// time, at the first period still ahead (missed ticks are not made up).
void run(TimerQueue::Id id, qint64 now, bool catchUp)
{
    const auto found = entries.find(id);
    Entry &entry = found->second;
    const std::function<void()> handler = entry.handler;  // it may cancel itself
    if (entry.repeat > 0) {
        do
            entry.due += entry.repeat;
        while (!catchUp && entry.due <= now);
    } else {
        entries.erase(found);
    }
    if (handler)
        handler();
}

void fireDue();

void arm()
{
    if (!driver) {
        driver = new QTimer;
        driver->setSingleShot(true);
        driver->setTimerType(Qt::PreciseTimer);
        QObject::connect(driver, &QTimer::timeout, fireDue);
    }
    if (held || entries.empty()) {
        driver->stop();
        return;
    }
    qint64 next = LLONG_MAX;
    for (const auto &[id, entry] : entries)
        next = qMin(next, entry.due);
    driver->start(int(qBound(qint64(0), next - TimerQueue::now(), qint64(INT_MAX))));
}

// What is due now and was scheduled before this round; later ones wait for
// the next round, so a timer that schedules another cannot starve the loop.
void fireDue()
{
    const qint64 now = TimerQueue::now();
    const TimerQueue::Id newest = lastId;
    while (!held) {
        const std::optional<TimerQueue::Id> id = firstDue(now, newest);
        if (!id)
            break;
        run(*id, now, false);
    }
    arm();
}

}  // namespace

namespace TimerQueue {

Id schedule(qint64 delayMs, qint64 repeatMs, std::function<void()> handler)
{
    const Id id = ++lastId;
    entries.emplace(id, Entry{now() + qMax<qint64>(0, delayMs), repeatMs, std::move(handler)});
    arm();
    return id;
}

void cancel(Id id)
{
    if (entries.erase(id))
        arm();
}

bool isScheduled(Id id) { return entries.count(id) != 0; }

qint64 now() { return held ? heldAt.load() : monotonic() + offset; }

void setManual(bool manual)
{
    if (manual == held)
        return;
    if (manual) {
        heldAt = now();
        held = true;
    } else {
        offset = heldAt - monotonic();
        held = false;
        lateness = 0;
    }
    arm();
}

void advance(qint64 ms)
{
    Q_ASSERT(held);
    if (!held)
        return;
    const qint64 target = heldAt + qMax<qint64>(0, ms);
    while (const std::optional<Id> id = firstDue(target - lateness, std::numeric_limits<Id>::max())) {
        heldAt = qMax(heldAt.load(), entries.at(*id).due + lateness);
        run(*id, heldAt, true);
    }
    heldAt = target;
}

void setLateness(qint64 ms) { lateness = qMax<qint64>(0, ms); }

}  // namespace TimerQueue
