#pragma once
#include <QDateTime>
#include <functional>

// The app's one clock. Tests replace its source to fix the time, or hold it
// with a ManualClock, which moves the dispatch timers along with it.
namespace Clock {

qint64 nowMs();        // milliseconds since 1970
QDateTime now();       // the same instant, in UTC
// What now() reads; timers keep real time. An empty function restores the system clock.
void setSource(std::function<qint64()> source);

}  // namespace Clock

// The app's one random source (32-bit unsigned values), replaceable in tests.
namespace Random {

quint32 next();
void setSource(std::function<quint32()> source);  // empty function restores the system source

}  // namespace Random
