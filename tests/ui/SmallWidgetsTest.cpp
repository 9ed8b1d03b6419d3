#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/TableViewCell.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/support/TestSupport.h"
#include "ui/CellView.h"
#include "ui/Mytable.h"
#include "ui/ViewFLExtension.h"

#include <gtest/gtest.h>

#include <QPointer>

namespace {

// Thirty rows, each with a button over most of the row.
class ButtonRows : public TableViewDataSource, public TableViewDelegate {
public:
    int numberOfRows(TableView &, int) override { return 30; }
    qreal heightForRow(TableView &, const IndexPath &) override { return 60; }
    TableViewCell *cellForRow(TableView &table, const IndexPath &) override
    {
        TableViewCell *cell = table.dequeueReusableCell(QStringLiteral("row"));
        if (!cell) {
            cell = new TableViewCell(QStringLiteral("row"));
            auto *button = new Button(QRectF(10, 5, 300, 50));
            button->setTitle(QStringLiteral("row button"));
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
    table->layoutIfNeeded();

    view_testing::drag(QPointF(100, 400), QPointF(100, 150), 0.2, 10);
    EXPECT_GT(table->contentOffset().y(), 100);
    EXPECT_EQ(rows.taps, 0);

    testing_support::spin(600);  // let the glide after the release end
    view_testing::tapAt(QPointF(100, 330));
    EXPECT_EQ(rows.taps, 1);
}

TEST(CellViewTest, TheDelayedStopClearsTheSpinnerFlagAndCallsTheBlockWithTheView)
{
    CellView withBlock;
    CellView *calledWith = nullptr;
    withBlock.isStartActivityIndicator = true;
    withBlock.afterDelayStopActivityIndicator([&](CellView *view) { calledWith = view; });
    CellView withoutBlock;
    withoutBlock.isStartActivityIndicator = true;
    withoutBlock.afterDelayStopActivityIndicator({});

    testing_support::spin(1300);
    EXPECT_TRUE(withBlock.isStartActivityIndicator);
    EXPECT_EQ(calledWith, nullptr);
    ASSERT_TRUE(testing_support::waitUntil([&] { return calledWith != nullptr; }, 1000));
    EXPECT_EQ(calledWith, &withBlock);
    EXPECT_FALSE(withBlock.isStartActivityIndicator);
    EXPECT_FALSE(withoutBlock.isStartActivityIndicator);
}

TEST(CellViewTest, AViewGoneBeforeTheDelayIsNotCalled)
{
    bool called = false;
    auto *view = new CellView;
    view->afterDelayStopActivityIndicator([&](CellView *) { called = true; });
    delete view;
    testing_support::spin(1700);
    EXPECT_FALSE(called);
}

TEST(FrameShorthandsTest, EachSetterChangesOneComponentAndKeepsTheRest)
{
    using namespace ViewFLExtension;
    const struct {
        const char *name;
        std::function<void(View &)> set;
        QRectF expected;
    } cases[] = {
        {"setRight", [](View &v) { setRight(v, 100); }, QRectF(70, 20, 30, 40)},
        {"setBottom", [](View &v) { setBottom(v, 100); }, QRectF(10, 60, 30, 40)},
        {"setCenterX", [](View &v) { setCenterX(v, 0); }, QRectF(-15, 20, 30, 40)},
        {"setCenterY", [](View &v) { setCenterY(v, 0); }, QRectF(10, -20, 30, 40)},
        {"setWidth", [](View &v) { setWidth(v, 50); }, QRectF(10, 20, 50, 40)},
        {"setHeight", [](View &v) { setHeight(v, 50); }, QRectF(10, 20, 30, 50)},
        {"setOrigin", [](View &v) { setOrigin(v, QPointF(1, 2)); }, QRectF(1, 2, 30, 40)},
        {"setSize", [](View &v) { setSize(v, QSizeF(5, 6)); }, QRectF(10, 20, 5, 6)},
        {"setY", [](View &v) { ViewExtension::setY(v, 7); }, QRectF(10, 7, 30, 40)},
        {"setCx", [](View &v) { ViewExtension::setCx(v, 25); }, QRectF(10, 20, 30, 40)},
    };
    for (const auto &c : cases) {
        View view(QRectF(10, 20, 30, 40));
        c.set(view);
        EXPECT_EQ(view.frame(), c.expected) << c.name;
    }
    View view(QRectF(10, 20, 30, 40));
    EXPECT_EQ(right(view), 40);
    EXPECT_EQ(bottom(view), 60);
    ViewExtension::setCornerRad(view, 6);
    EXPECT_EQ(ViewExtension::cornerRad(view), 6);
    EXPECT_TRUE(view.clipsToBounds());
}
