#include "platform/views/Window.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QObject>

#include <memory>

TEST(Window, WorkAfterTheFirstFrameWaitsForItsPaintAndForItsContext)
{
    Window window;
    QObject screen;
    auto leaving = std::make_unique<QObject>();
    QStringList ran;
    window.afterFirstFrame(&screen, [&] { ran << QStringLiteral("screen"); });
    window.afterFirstFrame(leaving.get(), [&] { ran << QStringLiteral("leaving"); });
    window.afterFirstFrame(nullptr, [&] { ran << QStringLiteral("none"); });
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    EXPECT_TRUE(ran.isEmpty()) << "nothing painted yet";

    window.show();
    leaving.reset();
    EXPECT_TRUE(testing_support::waitUntil([&] { return !ran.isEmpty(); }));
    // The others would run in the same turn.
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    EXPECT_EQ(ran, QStringList{QStringLiteral("screen")});

    // Once painted, work runs at a later turn, never inside the call.
    window.afterFirstFrame(&screen, [&] { ran << QStringLiteral("later"); });
    EXPECT_EQ(ran.size(), 1);
    EXPECT_TRUE(testing_support::waitUntil([&] { return ran.size() == 2; }));
}
