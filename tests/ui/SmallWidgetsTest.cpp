/*
 * Tests several small widgets, each on its own: scrolling containers full of buttons, a cell with
 * a delayed stop, a button with a reduced touch area, plain-colour pictures and a four-label
 * product view. Touches are sent at window points and seen through tap counters. Where time
 * matters a manual clock replaces waiting, and instant animations let the end state be read
 * straight away.
 */
#include "platform/core/ManualClock.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/TableViewCell.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "platform/views/Label.h"
#include "ui/CellView.h"
#include "ui/ColorGetImage.h"
#include "ui/CommodityInfoView.h"
#include "ui/EButton.h"
#include "ui/Mytable.h"
#include "ui/myScrollView.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

namespace {

// Thirty rows, each with a button over most of the row.
class ButtonRows : public TableViewDataSource, public TableViewDelegate {
public:
    // Thirty rows of 60 points make 1800 points of content, so a 667-point table has plenty to
    // scroll.
    int numberOfRows(TableView &, int) override { return 30; }
    qreal heightForRow(TableView &, const IndexPath &) override { return 60; }
    TableViewCell *cellForRow(TableView &table, const IndexPath &) override
    {
        TableViewCell *cell = table.dequeueReusableCell(QStringLiteral("row"));
        // A reused cell already carries its button and action. Adding them outside this branch
        // would stack one more button on the cell with each reuse.
        if (!cell) {
            cell = new TableViewCell(QStringLiteral("row"));
            auto *button = new Button(QRectF(10, 5, 300, 50));
            button->setTitle(QStringLiteral("row button"));
            // The rows share one counter, so a test can tell that a button was tapped without
            // knowing which row had scrolled under the finger.
            button->setAction([this] { ++taps; });
            cell->addSubview(button);
        }
        return cell;
    }
    int taps = 0;
};

}  // namespace

TEST(MytableTest, ADragFromARowButtonScrollsAndATapReachesTheButtonAtOnce)
{
    ManualClock clock;
    Animation::setInstant(true);
    auto *screen = new ViewController;
    Window::key()->setRootViewController(screen);
    Window::key()->show();
    ButtonRows rows;
    auto *table = new Mytable(QRectF(0, 0, 375, 667));
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    screen->view()->addSubview(table);
    table->reloadData();
    // Lays the rows out now; otherwise there might be no button yet under the point where the drag
    // starts.
    table->layoutIfNeeded();

    // Starts on a button: y 400 is in row 6, whose button spans 365 to 415. The finger then moves
    // up 250 points.
    view_testing::drag(QPointF(100, 400), QPointF(100, 150), 0.2, 10);
    EXPECT_GT(table->contentOffset().y(), 100);
    // The press began on a button, but once it turns into a scroll the button must not fire at the
    // lift.
    EXPECT_EQ(rows.taps, 0);

    clock.advance(600);  // the glide after the release ends
    // The button reached here belongs to whatever row now lies at y 330. The point has to miss the
    // 10-point gap between two buttons.
    view_testing::tapAt(QPointF(100, 330));
    EXPECT_EQ(rows.taps, 1);
}

// The stop comes exactly 1500 ms after the call: nothing has changed at 1499, and one more
// millisecond clears the flag and runs the block with the view it was asked on.
TEST(CellViewTest, TheDelayedStopClearsTheSpinnerFlagAndCallsTheBlockWithTheView)
{
    ManualClock clock;
    CellView withBlock;
    CellView *calledWith = nullptr;
    // Set by hand, because the test is about the flag being cleared and would prove nothing if it
    // started out false.
    withBlock.isStartActivityIndicator = true;
    withBlock.afterDelayStopActivityIndicator([&](CellView *view) { calledWith = view; });
    CellView withoutBlock;
    withoutBlock.isStartActivityIndicator = true;
    // An empty block is allowed: the flag is still cleared and there is simply nothing to call.
    withoutBlock.afterDelayStopActivityIndicator({});

    clock.advance(1499);
    EXPECT_TRUE(withBlock.isStartActivityIndicator);
    EXPECT_EQ(calledWith, nullptr);
    clock.advance(1);
    EXPECT_EQ(calledWith, &withBlock);
    EXPECT_FALSE(withBlock.isStartActivityIndicator);
    EXPECT_FALSE(withoutBlock.isStartActivityIndicator);
}

TEST(CellViewTest, AViewGoneBeforeTheDelayIsNotCalled)
{
    ManualClock clock;
    bool called = false;
    auto *view = new CellView;
    view->afterDelayStopActivityIndicator([&](CellView *) { called = true; });
    // Deleted while the stop is pending. The clock then passes the 1500 ms mark by 200, so a stop
    // that outlived its view would show up as a call.
    delete view;
    clock.advance(1700);
    EXPECT_FALSE(called);
}

// The same behaviour as the table's, but with thirty buttons placed directly in the scroll view
// and no cells or reuse between them.
TEST(myScrollViewTest, ADragFromAButtonScrollsAndATapReachesTheButtonAtOnce)
{
    ManualClock clock;
    Animation::setInstant(true);
    auto *screen = new ViewController;
    Window::key()->setRootViewController(screen);
    Window::key()->show();
    auto *scroll = new myScrollView(QRectF(0, 0, 375, 667));
    // The content exceeds the 667-point view by 1333 points. Without a content size there would be
    // nothing to scroll, however many buttons were added.
    scroll->setContentSize(QSizeF(375, 2000));
    int taps = 0;
    for (int row = 0; row < 30; ++row) {
        auto *button = new Button(QRectF(10, row * 60 + 5, 300, 50));
        button->setAction([&] { ++taps; });
        scroll->addSubview(button);
    }
    screen->view()->addSubview(scroll);

    // As in the table test, y 400 falls on the button of row 6, from 365 to 415.
    view_testing::drag(QPointF(100, 400), QPointF(100, 150), 0.2, 10);
    EXPECT_GT(scroll->contentOffset().y(), 100);
    EXPECT_EQ(taps, 0);

    clock.advance(600);  // the glide after the release ends
    view_testing::tapAt(QPointF(100, 330));
    EXPECT_EQ(taps, 1);
}

namespace {

// A screen with a tap-counting view behind an EButton of 80 x 100 at (50, 100)
// whose normal and highlighted backgrounds differ.
class EButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        auto *screen = new ViewController;
        // Added before the EButton and covering the screen, so it lies underneath and receives the
        // touches the EButton lets through.
        behind = new Button(QRectF(0, 0, 375, 667));
        behind->setAction([this] { ++behindTaps; });
        screen->view()->addSubview(behind);
        button = new EButton(QRectF(50, 100, 80, 100));
        button->setBackgroundImage(ColorGetImage::getImageWithSize(Qt::white, QSizeF(80, 100)));
        // The dark highlighted background differs clearly from the white one, so a highlight that
        // did get drawn would change the grabbed picture.
        button->setBackgroundImage(ColorGetImage::getImageWithSize(Qt::darkGray, QSizeF(80, 100)),
                                   Button::State::Highlighted);
        button->setImage(ColorGetImage::getImageWithSize(Qt::red, QSizeF(10, 10)));
        button->setAction([this] { ++buttonTaps; });
        screen->view()->addSubview(button);
        Window::key()->setRootViewController(screen);
        Window::key()->show();
    }

    Button *behind = nullptr;
    EButton *button = nullptr;
    int behindTaps = 0;
    int buttonTaps = 0;
};

}  // namespace

TEST_F(EButtonTest, OnlyTheUpperHalfTakesTouchesTheLowerHalfGoesBehind)
{
    // The button covers y 100 to 200 and its touch area ends halfway, at 150. So y 149 hits it and
    // y 151 goes to the view behind, although both lie inside its frame. The last point, at x 40,
    // is left of the button altogether.
    const struct {
        QPointF windowPoint;
        bool onButton;
    } cases[] = {
        {{55, 101}, true}, {{125, 101}, true}, {{90, 140}, true}, {{90, 149}, true},
        {{90, 151}, false}, {{90, 199}, false}, {{55, 190}, false}, {{40, 120}, false},
    };
    for (const auto &c : cases) {
        View *hit = Window::key()->hitTest(c.windowPoint);
        EXPECT_EQ(hit, c.onButton ? static_cast<View *>(button) : behind)
            << c.windowPoint.x() << "," << c.windowPoint.y();
    }
    view_testing::tapAt(QPointF(90, 120));
    EXPECT_EQ(buttonTaps, 1);
}

TEST_F(EButtonTest, ThePictureFillsTheFixedAreaAndAPressShowsNoHighlight)
{
    // The picture is always 40 x 48 with its top at 20; only x follows the width, as (80 - 40) / 2
    // = 20.
    EXPECT_EQ(EButton::imageRectForContentRect(QRectF(0, 0, 80, 100)), QRectF(20, 20, 40, 48));
    // A width of 100 gives (100 - 40) / 2 = 30. The content's origin of 5 is not added, and its
    // height of 30 does not shrink the picture.
    EXPECT_EQ(EButton::imageRectForContentRect(QRectF(5, 5, 100, 30)), QRectF(30, 20, 40, 48));

    const QImage before = button->grab().toImage();
    // The picture spans x 20 to 60 and y 20 to 68, so (40, 44) is its centre, (10, 44) is left of
    // it and (40, 80) is below it.
    EXPECT_EQ(before.pixelColor(40, 44), QColor(Qt::red)) << "inside the picture area";
    EXPECT_EQ(before.pixelColor(10, 44), QColor(Qt::white)) << "beside it";
    EXPECT_EQ(before.pixelColor(40, 80), QColor(Qt::white)) << "below it";

    // Press and release are sent separately so the button can be grabbed while held. The window
    // point (90, 120) is (40, 20) in the button, in the half that takes touches.
    QTest::mousePress(Window::key()->windowHandle(), Qt::LeftButton, {}, QPoint(90, 120));
    // The highlighted state is really set, which makes the next check meaningful: the state
    // changes and the look does not.
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->grab().toImage(), before) << "pressed, it looks the same";
    QTest::mouseRelease(Window::key()->windowHandle(), Qt::LeftButton, {}, QPoint(90, 120));
    EXPECT_EQ(buttonTaps, 1);
}

TEST(ColorGetImageTest, APictureOfTheSizeFilledWithTheColourItsAlphaKept)
{
    const QImage image = ColorGetImage::getImageWithSize(QColor(255, 0, 0, 128), QSizeF(30, 12));
    ASSERT_FALSE(image.isNull());
    const qreal scale = image.devicePixelRatio();
    EXPECT_EQ(image.deviceIndependentSize(), QSizeF(30, 12));
    // The size is given in points and the pixels follow the screen's scale: 30 x 12 at a scale of
    // 2 is 60 x 24 pixels.
    EXPECT_EQ(image.size(), QSize(qRound(30 * scale), qRound(12 * scale)));
    // Two opposite corners stand for the whole area; a fill that stopped short of the scaled size
    // would miss the second one.
    for (const QPoint &pixel : {QPoint(0, 0), QPoint(image.width() - 1, image.height() - 1)}) {
        const QColor color = image.pixelColor(pixel);
        EXPECT_EQ(color.red(), 255);
        EXPECT_EQ(color.green(), 0);
        // One step of slack allows for rounding when the alpha is stored in the image.
        EXPECT_NEAR(color.alpha(), 128, 1);
    }
    // A size without area has no pixels to fill, so the result is a null image rather than a
    // failure.
    EXPECT_TRUE(ColorGetImage::getImageWithSize(Qt::red, QSizeF(0, 10)).isNull());
}

TEST(CommodityInfoViewTest, EachItemOfTheListFillsFourLabels)
{
    CommodityInfoView first(QRectF(0, 0, 300, 80), 0);
    // Stops the test if the list is short, because the second item is read by index below.
    ASSERT_EQ(first.comDataSource().size(), 4);
    for (const QVariant &item : first.comDataSource())
        for (const char *key : {"name", "money", "novemberSales", "originalPrice"})
            EXPECT_FALSE(item.toMap().value(QLatin1String(key)).toString().isEmpty()) << key;

    // The expected texts come from one view's list and are compared with the labels of another, so
    // the test does not repeat the product data and relies on both having the same list.
    const QVariantMap second = first.comDataSource().at(1).toMap();
    CommodityInfoView view(QRectF(0, 0, 300, 80), 1);
    EXPECT_EQ(view.name()->text(), second.value(QStringLiteral("name")).toString());
    EXPECT_EQ(view.money()->text(), second.value(QStringLiteral("money")).toString());
    EXPECT_EQ(view.novemberSales()->text(), second.value(QStringLiteral("novemberSales")).toString());
    EXPECT_EQ(view.originalPrice()->text(), second.value(QStringLiteral("originalPrice")).toString());
    EXPECT_EQ(view.name()->numberOfLines(), 2);
    EXPECT_EQ(view.name()->font().pixelSize(), 13);
    EXPECT_EQ(view.money()->font().pixelSize(), 12);
    EXPECT_EQ(view.money()->textColor(), QColor(Qt::red));
    EXPECT_EQ(view.money()->textAlignment(), Qt::AlignRight);
    EXPECT_EQ(view.novemberSales()->font().pixelSize(), 8);
    EXPECT_TRUE(view.originalPrice()->font().strikeOut());
    EXPECT_EQ(view.originalPrice()->textAlignment(), Qt::AlignRight);
    // Whatever the layout gives each label, it has to stay inside the 300 x 80 view.
    for (Label *label : {view.name(), view.money(), view.novemberSales(), view.originalPrice()})
        EXPECT_TRUE(view.bounds().contains(label->frame()));

    // The column position depends on the item: the price of item 3 starts further left than that
    // of item 1 in a view of the same size.
    CommodityInfoView fourth(QRectF(0, 0, 300, 80), 3);
    EXPECT_LT(fourth.money()->frame().left(), view.money()->frame().left()) << "its own right-hand column";

    // Index 9 is beyond the four items. The labels still exist, so they can be asked for their
    // text, but they stay empty.
    CommodityInfoView missing(QRectF(0, 0, 300, 80), 9);
    EXPECT_TRUE(missing.name()->text().isEmpty());
    EXPECT_TRUE(missing.money()->text().isEmpty());
}
