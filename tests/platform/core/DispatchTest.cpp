/*
 * Exercises timers, delayed work, a serial queue and a list freed on a worker. Most timer tests
 * hold a ManualClock, which stands in for the time of the whole process while it lives: time moves
 * when advance() is called and due work runs inside that call, so exact times can be compared. The
 * other tests run in real time and poll with waitUntil() until work from another thread has come
 * back. Callbacks capture locals by reference, so the order in which locals, contexts and queues
 * are destroyed matters.
 */
#include "platform/core/Clock.h"
#include "platform/core/Dispatch.h"
#include "platform/core/ManualClock.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <memory>

using testing_support::waitUntil;

namespace {

constexpr qint64 start = 1700000000000;  // 2023-11-15 06:13:20 in GMT+8

TEST(DispatchTimer, ATwoMinuteCountdownRunsByAdvancingTheClock)
{
    ManualClock clock(start);
    int left = 120;
    QList<qint64> ticks;
    // The callback reaches the timer through the captured reference, so the last tick stops the
    // timer from inside its own call.
    DispatchTimer timer(1000, true, [&] {
        ticks << Clock::nowMs() - start;
        if (--left == 0)
            timer.stop();
    });
    timer.start();

    ASSERT_TRUE(testing_support::waitForQueuedWork());
    EXPECT_TRUE(ticks.isEmpty()) << "the event loop alone does not move a held clock";
    clock.advance(999);
    EXPECT_TRUE(ticks.isEmpty());
    clock.advance(1);
    EXPECT_EQ(ticks, QList<qint64>{1000});

    // The clock goes from 1000 to 119'000, which adds 118 ticks to the first one: 119 in all, with
    // 120 - 119 = 1 left.
    clock.advance(118'000);
    ASSERT_EQ(ticks.size(), 119);
    for (int i = 0; i < ticks.size(); ++i)
        EXPECT_EQ(ticks.at(i), (i + 1) * 1000) << "each tick sees the clock at its own time";
    EXPECT_EQ(left, 1);
    EXPECT_TRUE(timer.isActive());

    // One tick is left, at 120'000, and it stops the timer. The other 59 seconds bring no tick,
    // yet the clock still goes the whole way, to 179'000.
    clock.advance(60'000);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(ticks.size(), 120);
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(clock.nowMs(), start + 179'000);
    EXPECT_EQ(Clock::nowMs(), start + 179'000);
}

TEST(DispatchTimer, RestartingStoppingAndDestroyingTheTimer)
{
    ManualClock clock(start);
    int oneShots = 0;
    DispatchTimer once(500, false, [&] { ++oneShots; });
    once.start();
    clock.advance(400);
    // The restart at 400 moves the due time from 500 to 900, so nothing has run at 800 and the
    // next 100 ms reach it.
    once.start();  // again from now
    clock.advance(400);
    EXPECT_EQ(oneShots, 0);
    clock.advance(100);
    EXPECT_EQ(oneShots, 1);
    EXPECT_FALSE(once.isActive());
    clock.advance(5000);
    EXPECT_EQ(oneShots, 1);

    int ticks = 0;
    auto repeating = std::make_unique<DispatchTimer>(100, true, [&] { ++ticks; });
    repeating->start();
    // Ticks fall at 100 and 200; the 50 ms already counted towards a third go with the timer.
    clock.advance(250);
    repeating.reset();
    clock.advance(1000);
    EXPECT_EQ(ticks, 2);
}

TEST(MainAfter, DelayedWorkRunsInTimeOrderAndNotAfterItsContextGoes)
{
    ManualClock clock(start);
    QObject screen;
    auto leaving = std::make_unique<QObject>();
    QStringList ran;
    dispatch::mainAfter(300, &screen, [&] { ran << "late"; });
    dispatch::mainAfter(100, &screen, [&] {
        ran << "first";
        dispatch::mainAfter(50, &screen, [&] { ran << "scheduled by first"; });
    });
    dispatch::mainAfter(100, &screen, [&] { ran << "second"; });
    dispatch::mainAfter(100, leaving.get(), [&] { ran << "gone"; });
    // Work with a null context is dropped, even with no delay: neither list below holds it.
    dispatch::mainAfter(0, nullptr, [&] { ran << "no context"; });

    leaving.reset();
    // Work scheduled during an advance still runs in it if it falls due in time: "first" runs at
    // 100 and asks for 50 ms more, which is 150. Work due at the same time runs in the order it
    // was asked for.
    clock.advance(200);
    EXPECT_EQ(ran, (QStringList{"first", "second", "scheduled by first"}));
    clock.advance(100);
    EXPECT_EQ(ran, (QStringList{"first", "second", "scheduled by first", "late"}));
}

TEST(MainAfter, ALateClockRunsEachTimerThatMuchAfterItIsDue)
{
    QList<qint64> ran;
    {
        ManualClock clock(start);
        clock.setLateness(15);
        QObject screen;
        // The inner delay counts from when the outer work ran, not from when it was due: 100 + 15
        // = 115, then 115 + 100 + 15 = 230.
        dispatch::mainAfter(100, &screen, [&] {
            ran << Clock::nowMs() - start;
            dispatch::mainAfter(100, &screen, [&] { ran << Clock::nowMs() - start; });
        });
        clock.advance(114);
        EXPECT_TRUE(ran.isEmpty());
        clock.advance(1);
        EXPECT_EQ(ran, QList<qint64>{115});
        clock.advance(114);  // due at 215
        EXPECT_EQ(ran, QList<qint64>{115});
        clock.advance(1);
        EXPECT_EQ(ran, (QList<qint64>{115, 230}));
    }
    ManualClock again(start);  // a new clock is on time
    QObject screen;
    dispatch::mainAfter(100, &screen, [&] { ran << Clock::nowMs() - start; });
    again.advance(100);
    EXPECT_EQ(ran.last(), 100);
}

TEST(MainAfter, RunsInRealTimeOnTheMainThreadFromAnyThread)
{
    QObject screen;
    std::atomic<bool> onMain{false};
    // A plain bool is enough, as it is written on the main thread, which is also the one that
    // polls it.
    bool ran = false;
    QThreadPool::globalInstance()->start([&] {
        dispatch::mainAfter(20, &screen, [&] {
            onMain = dispatch::isMainThread();
            ran = true;
        });
    });
    ASSERT_TRUE(waitUntil([&] { return ran; }));
    EXPECT_TRUE(onMain);
}

TEST(MainAfter, WorkStillWaitingWhenTheClockIsLetGoKeepsItsTimeLeft)
{
    QObject screen;
    bool ran = false;
    {
        ManualClock clock(start);
        dispatch::mainAfter(60'050, &screen, [&] { ran = true; });
        // The scope ends with 60'050 - 60'000 = 50 ms to go, and the work then waits those out in
        // real time.
        clock.advance(60'000);
    }
    EXPECT_FALSE(ran);
    EXPECT_TRUE(waitUntil([&] { return ran; })) << "50 ms were left, not the whole minute";
}

TEST(SerialQueue, RunsAThousandJobsInOrderOnOneThreadThatIsNotTheMainThread)
{
    QList<int> order;  // written by the queue's thread only
    QSet<QThread *> threads;
    std::atomic<bool> onMain{false};
    {
        // Leaving the scope destroys the queue, which has to finish its jobs first: the list and
        // the set are read below without a lock.
        dispatch::SerialQueue queue;
        for (int i = 0; i < 1000; ++i)
            queue.async([&, i] {
                order << i;
                threads.insert(QThread::currentThread());
                if (QThread::currentThread() == QCoreApplication::instance()->thread())
                    onMain = true;
            });
    }
    ASSERT_EQ(order.size(), 1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(order.at(i), i);
    EXPECT_EQ(threads.size(), 1);
    EXPECT_FALSE(onMain);
}

TEST(SerialQueue, HandsResultsBackOnTheMainThreadOnlyToAContextThatIsStillThere)
{
    dispatch::SerialQueue queue;
    QObject staying;
    auto leaving = std::make_unique<QObject>();
    QStringList got;
    bool onMain = false;
    std::atomic<bool> release{false};
    // Keeps the queue's thread busy until the leaving context is gone, so the jobs below cannot
    // finish before that.
    queue.async([&] {
        while (!release)
            QThread::msleep(1);
    });
    queue.async(&staying, [] { return QStringLiteral("kept"); }, [&](const QString &result) {
        got << result;
        onMain = dispatch::isMainThread();
    });
    std::atomic<int> ranForGone{0};
    queue.async(leaving.get(), [&] { ++ranForGone; return 7; }, [&](int) { got << QStringLiteral("gone"); });
    queue.async(&staying, [] { return QStringLiteral("after"); }, [&](const QString &result) { got << result; });
    leaving.reset();
    release = true;
    // Jobs run in order, so once "after" has arrived, the job for the gone context has run and its
    // result would have been seen.
    ASSERT_TRUE(waitUntil([&] { return got.contains(QStringLiteral("after")); }));
    EXPECT_EQ(got, (QStringList{"kept", "after"}));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(ranForGone, 1) << "the work itself still runs; only its result is dropped";
}

// An element that tells which thread freed it.
struct FreedOn {
    // Shared by the elements and the test, so the counts can still be read after the last element
    // is freed.
    struct Tally {
        std::atomic<int> onMain{0};
        std::atomic<int> offMain{0};
    };
    explicit FreedOn(std::shared_ptr<Tally> tally) : tally(std::move(tally)) {}
    // With the copies and the destructor declared there is no move constructor. A move therefore
    // copies, and the source keeps a tally for its destructor to count in.
    FreedOn(const FreedOn &) = default;
    FreedOn &operator=(const FreedOn &) = default;
    ~FreedOn() { ++(dispatch::isMainThread() ? tally->onMain : tally->offMain); }
    std::shared_ptr<Tally> tally;
};

TEST(ListFreedOffMain, ItsElementsAreFreedOnAWorkerWhenItGoes)
{
    const auto tally = std::make_shared<FreedOn::Tally>();
    {
        QList<FreedOn> rows;
        rows.reserve(1000);  // no element is moved, so each is freed once
        for (int i = 0; i < 1000; ++i)
            rows.emplaceBack(tally);
        // Moved in, not copied: a share left in rows would put off the freeing until rows goes, on
        // the main thread.
        const dispatch::ListFreedOffMain<FreedOn> list(std::move(rows));
        EXPECT_EQ(list.size(), 1000);
    }
    // Waits for the sum of both counts, so elements freed on the wrong thread show up in the next
    // check, not as a timeout.
    ASSERT_TRUE(waitUntil([&] { return tally->onMain + tally->offMain == 1000; }));
    EXPECT_EQ(tally->onMain, 0);
}

}  // namespace
