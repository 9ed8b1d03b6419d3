#pragma once
#include <QtGlobal>
#include <functional>

// The main thread's timers. They fall due on one timeline: monotonic real
// time, or, while a test holds it still (ManualClock), only as the test moves it.
namespace TimerQueue {

using Id = quint64;

// Runs `handler` on the main thread `delayMs` from now and then every
// `repeatMs` while that is above 0, until cancelled. Main thread only.
Id schedule(qint64 delayMs, qint64 repeatMs, std::function<void()> handler);
void cancel(Id id);
bool isScheduled(Id id);

// Milliseconds on the timeline; any thread.
qint64 now();
// Holds the timeline still (true) or lets it follow real time again (false).
void setManual(bool manual);
// Moves a held timeline on by `ms`, running every timer that falls due on
// the way, in order of their due times, each with the timeline at its time
// (plus the lateness below).
void advance(qint64 ms);
// On a held timeline every timer runs `ms` after it falls due, as on a busy
// main thread; 0 again when the timeline follows real time.
void setLateness(qint64 ms);

}  // namespace TimerQueue
