/*
 * Works the shared wheel picker by taps, drags and direct calls, and checks which text its block
 * is handed. show() sets the rows first and then opens the picker with a block that appends to
 * chosen. Confirming hands over the row the wheel settled on, or the first if it was not moved; a
 * tap on the dimmed area closes without calling the block. The picker outlives each test and
 * ignores a second showing, so it is closed both before and after.
 */
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/Screen.h"
#include "platform/views/TextField.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/support/TestSupport.h"
#include "ui/ZPickView.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const QStringList levels = {QStringLiteral("全部"), QStringLiteral("一级"), QStringLiteral("二级"), QStringLiteral("三级")};

// A screen on the key window, the shared picker closed before and after.
class PickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        screen = new ViewController;
        Window::key()->setRootViewController(screen);
        Window::key()->show();
        // A picker left open from before would make the test's own showing be ignored.
        picker()->quxiao();
    }
    void TearDown() override
    {
        Animation::setInstant(true);
        picker()->quxiao();
    }

    static ZPickView *picker() { return ZPickView::sharedZPick(); }
    void show(const QStringList &rows, View *view = nullptr)
    {
        picker()->setPickdataArr(rows);
        // The block holds a pointer to the fixture, so the picker must be closed before the
        // fixture goes; TearDown sees to that.
        picker()->showZPickWith(view, [this](const QString &text) { chosen.push_back(text); });
    }
    // The row just below the band of the wheel, in window points.
    static QPointF rowBelowTheBand()
    {
        // The panel takes the lowest 204 points: a bar of 44, then a wheel of 160 whose middle is
        // 80 further down. Rows are 46 apart. On a screen 667 high the band's middle is at 587 and
        // the tap lands at 633.
        const qreal bandMiddle = Screen::height() - 204 + 44 + 80;
        return QPointF(Screen::width() / 2, bandMiddle + 46);
    }

    ViewController *screen = nullptr;
    std::vector<QString> chosen;
};

}  // namespace

TEST_F(PickerTest, ConfirmHandsTheRowSettledOnElseTheFirst)
{
    show(levels);
    ASSERT_TRUE(picker()->isShown());
    EXPECT_EQ(picker()->view1()->frame(), QRectF(0, Screen::height() - 204, Screen::width(), 204));
    // A tap on a row brings it into the band, so two taps at the same point move the wheel from
    // row 0 to 1 and then to 2.
    view_testing::tapAt(rowBelowTheBand());
    view_testing::tapAt(rowBelowTheBand());  // the third row is now in the band
    EXPECT_EQ(picker()->pickview()->selectedRow(0), 2);
    EXPECT_TRUE(picker()->pick());
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("picker")).isEmpty());
    ASSERT_TRUE(view_testing::tap(view_testing::findButton(QStringLiteral("确定"))));
    EXPECT_EQ(chosen, std::vector<QString>{QStringLiteral("二级")});
    EXPECT_FALSE(picker()->isShown());
    EXPECT_EQ(picker()->superview(), nullptr);

    // A new showing starts on the first row, whatever was chosen before.
    show(levels);
    picker()->wanchengAction();
    EXPECT_EQ(chosen.back(), QStringLiteral("全部"));
}

TEST_F(PickerTest, ADragSettlesTheWheelOnARow)
{
    show(levels);
    const QPointF from = rowBelowTheBand() + QPointF(0, 10);
    // The finger moves up by 138 points, three rows. Where the wheel stops is not fixed to one
    // row, so the test asks for at least index 2 and then compares the text with whatever row was
    // settled on.
    view_testing::drag(from, from - QPointF(0, 46 * 3), 1.5, 30);
    // rowint() is read only after pick() turns true, when the wheel has come to rest on a row.
    ASSERT_TRUE(testing_support::waitUntil([] { return picker()->pick(); }));
    EXPECT_GE(picker()->rowint(), 2);
    picker()->wanchengAction();
    EXPECT_EQ(chosen, std::vector<QString>{levels[picker()->rowint()]});
}

TEST_F(PickerTest, AnEmptyListConfirmsWithNoText)
{
    show({});
    ASSERT_TRUE(picker()->isShown());
    // With no rows there is no selection, given as -1. The tap below falls where a row would be
    // and must change nothing, and confirming still calls the block once.
    EXPECT_EQ(picker()->pickview()->selectedRow(0), -1);
    view_testing::tapAt(rowBelowTheBand());
    picker()->wanchengAction();
    ASSERT_EQ(chosen.size(), 1u);
    // isNull() is stricter than a test for empty text: the block gets a null string.
    EXPECT_TRUE(chosen[0].isNull());
}

TEST_F(PickerTest, ASecondShowWhileOneIsUpIsIgnored)
{
    show(levels);
    // Optional, because a block called with null text, as for an empty list, must be told apart
    // from one never called.
    std::optional<QString> other;
    // The new rows are set under an open picker. Wheel and confirm must both keep to the old ones,
    // or 2019 would be handed over instead of 全部.
    picker()->setPickdataArr({QStringLiteral("2019"), QStringLiteral("2020")});
    picker()->showZPickWith(nullptr, [&](const QString &text) { other = text; });
    EXPECT_EQ(view_testing::findViews([](View *v) { return qobject_cast<ZPickView *>(v) != nullptr; }).size(), 1);
    EXPECT_NE(view_testing::findLabel(QStringLiteral("全部")), nullptr);
    picker()->wanchengAction();
    EXPECT_EQ(chosen, std::vector<QString>{QStringLiteral("全部")});
    EXPECT_FALSE(other.has_value());
}

TEST_F(PickerTest, TheDimmedAreaClosesWithoutAChoiceAndThePanelKeepsItsTaps)
{
    show(levels);
    view_testing::tapAt(QPointF(30, Screen::height() - 204 + 20));  // the panel, left of the button
    EXPECT_TRUE(picker()->isShown());
    view_testing::tapAt(QPointF(Screen::width() / 2, 200));
    EXPECT_FALSE(picker()->isShown());
    EXPECT_TRUE(chosen.empty());
}

TEST_F(PickerTest, OnlyTheGivenViewsOwnTextFieldsGiveUpTheKeyboard)
{
    auto *direct = new TextField(QRectF(20, 80, 200, 30));
    auto *box = new View(QRectF(20, 120, 300, 60));
    auto *nested = new TextField(QRectF(0, 10, 200, 30));
    box->addSubview(nested);
    screen->view()->addSubview(direct);
    screen->view()->addSubview(box);

    ASSERT_TRUE(view_testing::tap(direct));
    // Of the view passed in, only text fields that are its direct subviews give up editing. The
    // one inside box, a level deeper, keeps it below.
    show(levels, screen->view());
    EXPECT_FALSE(direct->isFirstResponder());
    picker()->quxiao();

    ASSERT_TRUE(view_testing::tap(nested));
    show(levels, screen->view());
    EXPECT_TRUE(nested->isFirstResponder());
    // The picker left this field editing, so the test ends it itself and no focus carries over.
    nested->resignFirstResponder();
}
