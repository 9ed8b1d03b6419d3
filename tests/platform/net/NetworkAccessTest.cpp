/*
 * Checks that a thread gets the same network manager on every call, that the manager lives on that
 * thread, and that a worker's manager is gone once the worker has ended.
 */
#include "platform/net/engine/NetworkAccess.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QPointer>
#include <QThread>

#include <memory>

namespace {

TEST(NetworkAccessTest, EachThreadHasOneManagerOfItsOwn)
{
    QNetworkAccessManager *main = &NetworkAccess::forThisThread();
    EXPECT_EQ(&NetworkAccess::forThisThread(), main);
    EXPECT_EQ(main->thread(), QThread::currentThread());

    // A QPointer turns null when its object is destroyed, so the check after wait() never touches
    // a dead manager.
    QPointer<QNetworkAccessManager> worker;
    bool sameWithinTheThread = false;
    bool livesOnTheThread = false;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        worker = &NetworkAccess::forThisThread();
        sameWithinTheThread = &NetworkAccess::forThisThread() == worker;
        livesOnTheThread = worker->thread() == QThread::currentThread();
    }));
    thread->start();
    ASSERT_TRUE(thread->wait(15000));
    EXPECT_TRUE(sameWithinTheThread);
    EXPECT_TRUE(livesOnTheThread);
    EXPECT_TRUE(worker.isNull()) << "the worker's manager outlives its thread";
    EXPECT_EQ(&NetworkAccess::forThisThread(), main);
}

}  // namespace
