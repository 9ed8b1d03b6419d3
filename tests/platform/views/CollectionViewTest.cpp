/*
 * Checks where a grid of items is laid out, how cells are reused while it scrolls, and what a tap
 * reports. One helper serves as data source and delegate: it fills a cell with the item's number
 * and records the items selected. The fixture sets sizes, spacings and insets and counts the cells
 * its factory makes, which is how reuse is measured.
 */
#include "platform/views/Animation.h"
#include "platform/views/CollectionView.h"
#include "platform/views/Label.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"

#include <gtest/gtest.h>

namespace {

class Items : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    explicit Items(int count) : count(count) {}
    int numberOfItems(CollectionView &, int) override { return count; }
    CollectionViewCell *cellForItem(CollectionView &collection, const IndexPath &indexPath) override
    {
        auto *cell = collection.dequeueReusableCell(QStringLiteral("item"));
        // A reused cell still has the label its factory gave it, so only the text is set; adding a
        // label here would pile them up.
        auto *label = cell->contentView()->findChild<Label *>();
        label->setText(QString::number(indexPath.item()));
        return cell;
    }
    void didSelectItem(CollectionView &, const IndexPath &indexPath) override { selected.push_back(indexPath.item()); }

    int count;
    std::vector<int> selected;
};

class CollectionViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The switch is shared by all animations, so TearDown turns it off again.
        Animation::setInstant(true);
        window.makeKeyAndVisible();
        collection = new CollectionView(QRectF(0, 0, 375, 400));
        window.addSubview(collection);
        collection->registerCell(QStringLiteral("item"), [this] {
            // Counts cells newly made; one taken back for reuse does not pass here.
            ++made;
            auto *cell = new CollectionViewCell(QStringLiteral("item"));
            cell->addSubview(new Label(QRectF(0, 0, 100, 100)));
            return cell;
        });
        collection->setItemSize(QSizeF(100, 100));
        collection->setMinimumInteritemSpacing(10);
        collection->setMinimumLineSpacing(20);
        collection->setSectionInset(QMarginsF(15, 5, 15, 5));
    }
    void TearDown() override { Animation::setInstant(false); }

    Window window;
    CollectionView *collection = nullptr;
    int made = 0;
};

}  // namespace

TEST_F(CollectionViewTest, FlowLayoutFillsLinesWithinTheInsets)
{
    Items items(10);
    collection->setDataSource(&items);
    collection->setDelegate(&items);
    collection->reloadData();
    // 345 points of room hold three items of 100 with 10 between them.
    EXPECT_EQ(collection->frameForItem({0, 0}), QRectF(15, 5, 100, 100));
    // The third item starts at 15 + 2 * (100 + 10) = 235; the 25 points left over in the line are
    // not spread between the items.
    EXPECT_EQ(collection->frameForItem({0, 2}), QRectF(235, 5, 100, 100));
    EXPECT_EQ(collection->frameForItem({0, 3}), QRectF(15, 125, 100, 100));
    EXPECT_EQ(collection->frameForItem({0, 9}), QRectF(15, 365, 100, 100));
    // Ten items make four lines. The last starts at 5 + 3 * 120 = 365, and its height and the
    // lower inset bring the total to 470.
    EXPECT_EQ(collection->contentSize().height(), 470);

    collection->setScrollDirection(CollectionView::ScrollDirection::Horizontal);
    // Columns of three from the top: 390 points of room.
    EXPECT_EQ(collection->frameForItem({0, 3}), QRectF(135, 5, 100, 100));
    // Ten items in columns of three need four columns, with three gaps of the line spacing between
    // them.
    EXPECT_EQ(collection->contentSize().width(), 15 + 4 * 100 + 3 * 20 + 15);
}

TEST_F(CollectionViewTest, OnlyItemsOnScreenHaveCellsWhichAreReused)
{
    Items items(300);
    collection->setDataSource(&items);
    collection->reloadData();
    EXPECT_EQ(collection->indexPathsForVisibleItems().size(), 12);  // four lines of three
    const int atStart = made;
    // Steps of 45 are shorter than a line's 120, so lines enter and leave gradually and none is
    // jumped over.
    for (qreal y = 0; y < collection->maximumContentOffset().y(); y += 45)
        collection->setContentOffset(QPointF(0, y));
    EXPECT_LE(made, atStart + 3);
    for (const IndexPath &path : collection->indexPathsForVisibleItems())
        EXPECT_EQ(collection->cellForItem(path)->contentView()->findChild<Label *>()->text(), QString::number(path.item()));
}

TEST_F(CollectionViewTest, TapOnAnItemTellsTheDelegate)
{
    Items items(6);
    collection->setDataSource(&items);
    collection->setDelegate(&items);
    collection->reloadData();
    ASSERT_TRUE(view_testing::tap(collection->cellForItem({0, 4})));
    EXPECT_EQ(items.selected, std::vector<int>{4});
    // The items end at 335 and the right inset starts at 360, so the selection must stay as it
    // was.
    view_testing::tapAt(QPointF(370, 60));  // in the inset, on no item
    EXPECT_EQ(items.selected, std::vector<int>{4});
}
