/*
 * Serves time and random numbers from a replaceable source, or from the system when none is set.
 * One mutex covers both sources.
 */
#include "platform/core/Clock.h"

#include <QMutex>
#include <QRandomGenerator>

namespace {
QMutex sourceMutex;
std::function<qint64()> clockSource;
std::function<quint32()> randomSource;
}  // namespace

namespace Clock {

qint64 nowMs()
{
    // The source runs with the lock held, so it must not call back into Clock or Random: the mutex
    // is not recursive.
    QMutexLocker lock(&sourceMutex);
    return clockSource ? clockSource() : QDateTime::currentMSecsSinceEpoch();
}

QDateTime now() { return QDateTime::fromMSecsSinceEpoch(nowMs(), Qt::UTC); }

void setSource(std::function<qint64()> source)
{
    QMutexLocker lock(&sourceMutex);
    clockSource = std::move(source);
}

}  // namespace Clock

namespace Random {

quint32 next()
{
    QMutexLocker lock(&sourceMutex);
    return randomSource ? randomSource() : QRandomGenerator::system()->generate();
}

void setSource(std::function<quint32()> source)
{
    QMutexLocker lock(&sourceMutex);
    randomSource = std::move(source);
}

}  // namespace Random
