/*
 * Checks when a Window runs the work handed to afterFirstFrame, and which covering views keep the
 * view under them from being painted. The first two tests queue callbacks, show the window and
 * turn the event loop until the callbacks have run. The last stacks a cover over a view that
 * counts its draws and then grabs the window, so the count tells whether the lower view was
 * painted.
 */
#include "platform/views/View.h"
#include "platform/views/Window.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QPainter>

#include <functional>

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
    // The context goes before the event loop is turned again, so its callback is still waiting and
    // must be dropped with it.
    leaving.reset();
    EXPECT_TRUE(testing_support::waitUntil([&] { return !ran.isEmpty(); }));
    // The others would run in the same turn.
    ASSERT_TRUE(testing_support::waitForQueuedWork());
    // The callback with a null context is not run either: work without a living context is
    // dropped.
    EXPECT_EQ(ran, QStringList{QStringLiteral("screen")});

    // Once painted, work runs at a later turn, never inside the call.
    window.afterFirstFrame(&screen, [&] { ran << QStringLiteral("later"); });
    EXPECT_EQ(ran.size(), 1);
    EXPECT_TRUE(testing_support::waitUntil([&] { return ran.size() == 2; }));
}

TEST(Window, AWindowWhoseScreenCoversItOpaquelyStillTellsItsFirstFrame)
{
    Window window;
    auto *screen = new View(window.bounds());
    screen->setBackgroundColor(Qt::white);
    window.addSubview(screen);
    QObject context;
    bool ran = false;
    window.afterFirstFrame(&context, [&] { ran = true; });
    window.makeKeyAndVisible();
    EXPECT_TRUE(testing_support::waitUntil([&] { return ran; }));
}

namespace {

// Counts its draws.
class CountedView : public View {
public:
    using View::View;
    void draw(QPainter &) override { ++draws; }
    int draws = 0;
};

}  // namespace

TEST(Window, OnlyAViewThatFillsAllOfItselfOpaquelyHidesWhatIsUnderItFromPainting)
{
    const struct {
        const char *cover;
        std::function<void(View &)> make;
        bool hides;
    } cases[] = {
        {"an opaque colour", [](View &) {}, true},
        {"a translucent colour", [](View &view) { view.setBackgroundColor(QColor(255, 255, 255, 128)); }, false},
        {"rounded corners", [](View &view) { view.setCornerRadius(8); }, false},
        {"an alpha", [](View &view) { view.setAlpha(0.5); }, false},
        {"a turn", [](View &view) { view.setRotation(0.1); }, false},
        {"an alpha set back to 1", [](View &view) { view.setAlpha(0.5); view.setAlpha(1); }, true},
    };
    for (const auto &one : cases) {
        Window window;
        auto *under = new CountedView(window.bounds());
        window.addSubview(under);
        auto *cover = new View(window.bounds());
        cover->setBackgroundColor(Qt::white);
        // Runs after the white background is set, so a case may replace it: the translucent one
        // puts an alpha of 128 out of 255 in its place.
        one.make(*cover);
        window.addSubview(cover);
        window.makeKeyAndVisible();
        window.grab();
        // Checks both ways: a hiding cover demands no draw at all, and a cover that lets the view
        // through demands at least one.
        EXPECT_EQ(under->draws == 0, one.hides) << "covered by " << one.cover;
    }
}
