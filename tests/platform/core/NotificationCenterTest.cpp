/*
 * Registers observers with the one default center, posts by name and records who is called. The
 * center outlives each test while the callbacks capture locals, so observers must be removed or
 * destroyed before a test ends.
 */
#include "platform/core/NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>

TEST(NotificationCenter, DeliversByNameInOrderAndForgetsDestroyedObservers)
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    QStringList calls;
    auto first = std::make_unique<QObject>();
    QObject second;
    center.addObserver(first.get(), QStringLiteral("checkNetworkStatus"), [&](const QVariant &) { calls << "first"; });
    center.addObserver(&second, QStringLiteral("checkNetworkStatus"), [&](const QVariant &) { calls << "second"; });
    center.addObserver(&second, QStringLiteral("checkNoNetwork"), [&](const QVariant &) { calls << "other"; });

    center.post(QStringLiteral("checkNetworkStatus"));
    EXPECT_EQ(calls, (QStringList{"first", "second"}));

    // Destroying the observer is enough, with no call to removeObserver().
    first.reset();
    calls.clear();
    center.post(QStringLiteral("checkNetworkStatus"));
    EXPECT_EQ(calls, QStringList{"second"});

    // Removal by name leaves the observer's other names alone, so "other" is still called; the
    // call without a name below takes those away too.
    center.removeObserver(&second, QStringLiteral("checkNetworkStatus"));
    calls.clear();
    center.post(QStringLiteral("checkNetworkStatus"));
    center.post(QStringLiteral("checkNoNetwork"));
    EXPECT_EQ(calls, QStringList{"other"});
    center.removeObserver(&second);
    EXPECT_EQ(center.observerCount(QStringLiteral("checkNoNetwork")), 0);
}

TEST(NotificationCenter, AnObserverRemovedDuringAPostIsNotCalled)
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    QObject remover;
    auto removed = std::make_unique<QObject>();
    bool removedCalled = false;
    // This observer is called first and destroys the second while the same post is under way,
    // before the second one's turn.
    center.addObserver(&remover, QStringLiteral("getLottery"), [&](const QVariant &) { removed.reset(); });
    center.addObserver(removed.get(), QStringLiteral("getLottery"), [&](const QVariant &) { removedCalled = true; });
    center.post(QStringLiteral("getLottery"));
    EXPECT_FALSE(removedCalled);
    center.removeObserver(&remover);
}
