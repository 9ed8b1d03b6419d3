/*
 * Checks how a control turns touches into events, and who gets a touch when gesture recognizers
 * surround the control. The fixture's control logs its actions by name, so both the kind and the
 * order of events can be compared. The first test moves one touch in, out and back; the second
 * places controls inside a view with a tap recognizer, then adds a pan that takes the touch over.
 */
#include "platform/views/Button.h"
#include "platform/views/Control.h"
#include "platform/views/PanGesture.h"
#include "platform/views/TapGesture.h"
#include "platform/views/TextField.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"


#include <gtest/gtest.h>

#include <QTest>

namespace {

// A control of our own: a tap turns it on or off and tells ValueChanged.
class Toggle : public Control {
public:
    using Control::Control;
    bool on = false;

protected:
    void touchEnded(const Touch &touch) override
    {
        // Read before the base class handles the end of the touch, so the answer does not depend
        // on the state it leaves.
        const bool flips = isTracking() && pointInside(touch.locationInView(this));
        // Called before ValueChanged is sent, so "up inside" comes ahead of "value" in the log.
        Control::touchEnded(touch);
        if (flips) {
            on = !on;
            sendActions(Event::ValueChanged);
        }
    }
};

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.makeKeyAndVisible();
        toggle = new Toggle(QRectF(100, 100, 100, 50));
        window.addSubview(toggle);
        toggle->setAction([this] { events.append(QStringLiteral("down")); }, Control::Event::TouchDown);
        // No event is named here, so the default one is used, which fires on a lift inside the
        // control.
        toggle->setAction([this] { events.append(QStringLiteral("up inside")); });
        toggle->setAction([this] { events.append(QStringLiteral("value")); }, Control::Event::ValueChanged);
    }

    Window window;
    Toggle *toggle = nullptr;
    QStringList events;
};

}  // namespace

TEST_F(ControlTest, EachEventRunsItsOneAction)
{
    QWindow *handle = window.windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(150, 125));
    EXPECT_EQ(events, QStringList{QStringLiteral("down")});
    EXPECT_TRUE(toggle->isHighlighted());
    // The control ends at y 150, so 300 is outside: the highlight goes, but the touch is still
    // followed and comes back with the next move.
    QTest::mouseMove(handle, QPoint(150, 300), 10);
    EXPECT_FALSE(toggle->isHighlighted());
    QTest::mouseMove(handle, QPoint(150, 130), 10);
    EXPECT_TRUE(toggle->isHighlighted());
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(150, 130), 10);
    EXPECT_EQ(events, (QStringList{QStringLiteral("down"), QStringLiteral("up inside"), QStringLiteral("value")}));
    EXPECT_FALSE(toggle->isHighlighted());
    EXPECT_TRUE(toggle->on);

    // Lifted outside: down only.
    events.clear();
    view_testing::drag(QPointF(150, 125), QPointF(150, 300), 0.05, 3);
    EXPECT_EQ(events, QStringList{QStringLiteral("down")});
    EXPECT_TRUE(toggle->on);

    // Setting an action again replaces it; an empty one clears it.
    events.clear();
    int taps = 0;
    // Three settings and one tap must count 1; if actions were added up, it would be 3.
    for (int i = 0; i < 3; ++i)
        toggle->setAction([&taps] { ++taps; });
    view_testing::tap(toggle);
    EXPECT_EQ(taps, 1);
    toggle->setAction({});
    toggle->setAction({}, Control::Event::TouchDown);
    view_testing::tap(toggle);
    EXPECT_EQ(taps, 1);
    // The first tap logs "down" and "value", while its lift only counts. By the second tap the
    // down action is cleared too, so just "value" is added.
    EXPECT_EQ(events, (QStringList{QStringLiteral("down"), QStringLiteral("value"), QStringLiteral("value")}));

    // Disabled, it takes the touch and does nothing.
    events.clear();
    toggle->setEnabled(false);
    view_testing::tap(toggle);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(toggle->isHighlighted());
}

TEST_F(ControlTest, TapRecognisersAroundAControlLeaveItsTapsToIt)
{
    // Fills the window, so each view tapped below lies inside the area that has the recognizer.
    auto *area = new View(window.bounds());
    window.addSubview(area);
    int areaTaps = 0;
    area->addGestureRecognizer(new TapGesture([&](GestureRecognizer &) { ++areaTaps; }));
    auto *button = new Button(QRectF(100, 200, 100, 50));
    int buttonTaps = 0;
    button->setAction([&] { ++buttonTaps; });
    auto *field = new TextField(QRectF(100, 300, 100, 30));
    auto *plain = new View(QRectF(100, 400, 100, 50));
    // The control moves from the window into the area; with the same frame it keeps its place on
    // screen.
    toggle->removeFromSuperview();
    toggle->setFrame(QRectF(100, 100, 100, 50));
    // The list type is spelled out because pointers to different classes have no common type to
    // deduce.
    for (View *view : std::initializer_list<View *>{toggle, button, field, plain})
        area->addSubview(view);

    struct Case {
        const char *name;
        View *view;
        int areaTaps;
    } cases[] = {
        {"a control of our own", toggle, 0},
        {"a button", button, 0},
        {"a text field", field, 0},
        {"a plain view", plain, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so the expected number is that of one tap.
        areaTaps = 0;
        ASSERT_TRUE(view_testing::tap(c.view));
        EXPECT_EQ(areaTaps, c.areaTaps);
    }
    // One tap flips it from off to on, so the control did act on the tap the recognizer left to
    // it.
    EXPECT_TRUE(toggle->on);
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_TRUE(field->isFirstResponder());
    // Ends the field's editing before the drag that follows.
    field->resignFirstResponder();

    // A drag on a control is the pan's: the control's touch is cancelled,
    // though it lifts inside.
    area->addGestureRecognizer(new PanGesture);
    events.clear();
    // Both ends lie within the control's 100 to 200, so leaving it can't be the reason that no "up
    // inside" or "value" follows.
    view_testing::drag(QPointF(110, 125), QPointF(190, 125), 0.05, 3);
    EXPECT_EQ(events, QStringList{QStringLiteral("down")});
    EXPECT_FALSE(toggle->isHighlighted());
    EXPECT_FALSE(toggle->isTracking());
}
