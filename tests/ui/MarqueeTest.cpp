/*
 * Runs the scrolling text strips and the rolling label on a hand-moved clock and checks their
 * timing, order and callbacks. LSPaoMaView and NoticeLabe share the behaviour of MarqueeStrip:
 * four labels with the same text lie side by side, and each cycle turns the row by one, moving the
 * first label to the end. A strip runs from the moment it is made; stop() lets the current cycle
 * finish. YFRollingLabel moves by ticks instead, and reports the index of the text that is tapped.
 */
#include "platform/core/ManualClock.h"
#include "platform/views/Animation.h"
#include "platform/views/Label.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "ui/LSPaoMaView.h"
#include "ui/NoticeLabe.h"
#include "ui/YFRollingLabel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetricsF>

namespace {

// Labels at their four resting places, in list order.
bool restsInOrder(const MarqueeStrip &marquee)
{
    // Relies on the strip having exactly four labels; label i must lie exactly on mark i.
    const QList<Label *> labels = marquee.labelArr();
    const QRectF marks[] = {marquee.rectMark1(), marquee.rectMark2(), marquee.rectMark3(), marquee.rectMark4()};
    for (int i = 0; i < 4; ++i)
        if (labels[i]->frame() != marks[i])
            return false;
    return true;
}

}  // namespace

TEST(MarqueeTest, ACycleLastsOneAndAHalfSecondsPlusOneForEachFiveUnitsOfTheSpacedText)
{
    Animation::setInstant(false);
    struct Case {
        QString title;
        double seconds;
    } cases[] = {
        {QStringLiteral("六个字的公告"), 3.5},  // "  " + 6 + "  " = 10 units
        {QStringLiteral("新"), 2.5},
        {QString(), 1.5},
        {QStringLiteral("twelve chars"), 4.5},
    };
    // The title gets two spaces on each side, and the division by five drops the remainder: an
    // empty title has 4 units, giving 0 + 1.5, and "twelve chars" has 16, giving 3 + 1.5. The
    // halves are exact in binary, so the doubles can be compared directly.
    for (const Case &c : cases) {
        LSPaoMaView room(QRectF(0, 0, 375, 30), c.title);
        NoticeLabe notice(QRectF(0, 0, 375, 30), c.title);
        EXPECT_EQ(room.timeInterval(), c.seconds) << c.title.toStdString();
        EXPECT_EQ(notice.timeInterval(), c.seconds) << c.title.toStdString();
    }
    EXPECT_EQ(MarqueeStrip::displayDurationForString(QStringLiteral("1234")), 0);
    // Eleven units without added spaces: 11 / 5 gives 2.
    EXPECT_EQ(MarqueeStrip::displayDurationForString(QStringLiteral("12345678901")), 2);
}

TEST(MarqueeTest, FourCopiesOfTheSpacedTextRestSideBySide)
{
    LSPaoMaView marquee(QRectF(0, 0, 375, 30), QStringLiteral("欢迎"));
    const QList<Label *> labels = marquee.labelArr();
    ASSERT_EQ(labels.size(), 4);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("  欢迎  "));
    // The width of one copy, spaces included, is also the step between the marks, so the fourth
    // starts at 3 * w.
    const qreal w = marquee.rectMark1().width();
    EXPECT_GT(w, QFontMetricsF(labels[0]->font()).horizontalAdvance(QStringLiteral("欢迎")));
    EXPECT_EQ(marquee.rectMark4(), QRectF(3 * w, 0, w, 30));
    EXPECT_EQ(labels[0]->textColor(), QColor(Qt::white));
    NoticeLabe notice(QRectF(0, 0, 375, 30), QStringLiteral("欢迎"));
    EXPECT_EQ(notice.labelArr()[0]->textColor(), QColor(68, 68, 68));
}

namespace {

// Moves the held clock on by `ms` and lets a cycle that ended on the way start the next.
void runFor(ManualClock &clock, qint64 ms)
{
    clock.advance(ms);
    // The clock alone does not start the next cycle; that takes a pass of the event loop.
    QCoreApplication::processEvents();
}

}  // namespace

TEST(MarqueeTest, StartingARunningMarqueeKeepsOneChainOfCycles)
{
    ManualClock clock;
    Animation::setInstant(false);
    LSPaoMaView marquee(QRectF(0, 0, 375, 30), QString());  // 1.5 s cycles
    const QList<Label *> before = marquee.labelArr();
    marquee.start();
    EXPECT_EQ(marquee.labelArr(), before);  // not rearranged under the running cycle
    marquee.stop();
    marquee.start();  // before the stopped cycle has ended
    EXPECT_FALSE(marquee.isStop());
    EXPECT_EQ(marquee.labelArr(), before);

    // One cycle later the row has turned exactly once.
    runFor(clock, 1600);
    const QList<Label *> after = marquee.labelArr();
    EXPECT_EQ(after[0], before[1]);
    EXPECT_EQ(after[3], before[0]);
}

TEST(MarqueeTest, StopLetsTheCycleEndAtRestAndStartResumesFromThere)
{
    ManualClock clock;
    Animation::setInstant(false);
    NoticeLabe notice(QRectF(0, 0, 375, 30), QString());
    notice.stop();
    // stop() came during the first cycle, which still runs to its end; the next 1600 ms must then
    // change nothing.
    runFor(clock, 1600);
    ASSERT_TRUE(restsInOrder(notice));
    const QList<Label *> stopped = notice.labelArr();
    runFor(clock, 1600);
    EXPECT_EQ(notice.labelArr(), stopped);

    notice.start();
    // Starting from rest turns the row at once, at the beginning of the cycle.
    EXPECT_EQ(notice.labelArr()[0], stopped[1]);
    // The resumed cycle ends at 1500 ms and the next one turns the row again; a third turn would
    // come only at 3000.
    runFor(clock, 2500);
    EXPECT_EQ(notice.labelArr()[0], stopped[2]);
}

TEST(MarqueeTest, SixtySecondsAfterItWasMadeTheOwnerIsToldOnce)
{
    // Declared first, so the clock is destroyed after the strips that run on it.
    ManualClock clock;
    LSPaoMaView marquee(QRectF(0, 0, 375, 30), QStringLiteral("公告"));
    QStringList told;
    marquee.setPaoMaBl([&](const QString &text) { told << text; });
    // Has no block set when its sixty seconds are over, which must do no harm.
    NoticeLabe withoutBlock(QRectF(0, 0, 375, 30), QStringLiteral("公告"));
    clock.advance(59999);
    EXPECT_TRUE(told.isEmpty());
    clock.advance(1);
    EXPECT_EQ(told, QStringList{QStringLiteral("xiaoshi")});
    clock.advance(120000);
    EXPECT_EQ(told.size(), 1);
}

TEST(RollingLabelTest, RollsTextsThatDoNotFitAndReportsTheTappedText)
{
    ManualClock clock;
    Window::key()->show();
    // One short text stays still, two texts roll although each is short, and an empty list has
    // nothing to show.
    auto *still = new YFRollingLabel(QRectF(0, 40, 375, 30), {QStringLiteral("短")});
    auto *rolling = new YFRollingLabel(QRectF(0, 80, 375, 30), {QStringLiteral("第一条"), QStringLiteral("第二条")});
    auto *empty = new YFRollingLabel(QRectF(0, 120, 375, 30), {});
    for (View *view : std::initializer_list<View *>{still, rolling, empty})
        Window::key()->addSubview(view);

    EXPECT_FALSE(still->isCanRolling());
    ASSERT_NE(still->viewWithTag(102), nullptr);
    EXPECT_EQ(static_cast<Label *>(still->viewWithTag(102))->text(), QStringLiteral("短"));
    ASSERT_TRUE(rolling->isCanRolling());
    EXPECT_EQ(rolling->orientation(), 1);
    EXPECT_EQ(rolling->internalWidth(), 125);

    clock.advance(200);  // ten ticks of 0.1 point
    // A tick comes every 20 ms, so 200 ms make ten; the offset is negative because the text moves
    // left.
    EXPECT_NEAR(rolling->offsetX(), -1.0, 1e-4);
    rolling->setSpeed(0);  // ignored
    EXPECT_FLOAT_EQ(rolling->speed(), 0.1f);
    rolling->setSpeed(20);
    // At 20 points a tick the first text is soon past. The bound of 100 ticks ends the loop if the
    // index never changes.
    for (int i = 0; i < 100 && rolling->currentIndex() == 0; ++i)
        clock.advance(20);
    EXPECT_EQ(rolling->currentIndex(), 1);
    clock.advance(20);  // places the labels for the second text

    QList<int> tapped;
    rolling->labelClickBlock = [&](int index) { tapped << index; };
    // Held still so that the label stays under the tap.
    rolling->pauseTimer();
    ASSERT_TRUE(view_testing::tap(rolling->viewWithTag(100)));
    // The index is the text's place in the list, not the label's tag: the label tagged 100 now
    // shows the second text.
    EXPECT_EQ(tapped, QList<int>{1});
    const qreal held = rolling->offsetX();
    // Time for 50 ticks, none of which may move the paused label; after beginTimer() a single tick
    // is enough.
    clock.advance(1000);
    EXPECT_EQ(rolling->offsetX(), held);
    rolling->beginTimer();
    clock.advance(20);
    EXPECT_NE(rolling->offsetX(), held);

    clock.advance(1000);  // nothing to roll, nothing breaks
    EXPECT_EQ(empty->offsetX(), 0);
    for (View *view : std::initializer_list<View *>{still, rolling, empty})
        delete view;
}
