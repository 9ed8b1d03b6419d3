/*
 * A 300-point-high table is fed from in-memory data sources that count what it asks of them, and
 * the tests check cell reuse, height caching, row changes, animations, selection and scrolling.
 * For a row change, a test edits the titles first and then tells the table, which reads the new
 * data through the data source. Animations finish at once unless a test makes a ManualClock and
 * switches them back on before loading. Cell pointers are compared to tell whether a row kept its
 * cell or was given another.
 */
#include "platform/core/ManualClock.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/Label.h"
#include "platform/views/TableView.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Rows of varying heights (40, 50, 60, ...) whose cells carry their row's title.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    // Each title is the row's starting number, so a cell's text tells which row it was filled for
    // even after rows have moved.
    explicit Rows(int count) { titles.resize(count); for (int i = 0; i < count; ++i) titles[i] = QString::number(i); }

    int numberOfRows(TableView &, int) override { return int(titles.size()); }
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override
    {
        // Counts every request, while made counts only new cells; the difference is what reuse
        // saved.
        ++cellsAsked;
        TableViewCell *cell = table.dequeueReusableCell(QStringLiteral("row"));
        if (!cell) {
            cell = new TableViewCell(QStringLiteral("row"));
            ++made;
        }
        // Set on reused cells as well, which still carry the text of the row they showed before.
        cell->textLabel()->setText(titles[indexPath.row]);
        return cell;
    }
    qreal heightForRow(TableView &, const IndexPath &indexPath) override
    {
        ++heightAsked[indexPath.row];
        // The heights repeat as 40, 50, 60, so three rows take 150 points; the expected positions
        // below are built on that.
        return 40 + (indexPath.row % 3) * 10;
    }
    void didSelectRow(TableView &, const IndexPath &indexPath) override { selected.push_back(indexPath.row); }

    std::vector<QString> titles;
    // Reading a row that was never asked for gives 0, as operator[] adds a missing entry.
    std::map<int, int> heightAsked;
    std::vector<int> selected;
    int made = 0;
    int cellsAsked = 0;
};

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Animation::setInstant(true);
        window.makeKeyAndVisible();
        table = new TableView(QRectF(0, 0, 375, 300));
        window.addSubview(table);
    }
    void TearDown() override { Animation::setInstant(false); }

    // The fixture keeps ownership of the rows and the table gets plain pointers. The reload comes
    // last, so that counts, heights and cells all come from the new objects.
    void load(int count)
    {
        rows = std::make_unique<Rows>(count);
        table->setDataSource(rows.get());
        table->setDelegate(rows.get());
        table->reloadData();
    }

    QString titleAt(int row) const
    {
        TableViewCell *cell = table->cellForRow({0, row});
        // A row without a cell, such as one off screen, gives a null string, so the comparison
        // fails with a readable message instead of a crash.
        return cell ? cell->textLabel()->text() : QString();
    }

    Window window;
    TableView *table = nullptr;
    std::unique_ptr<Rows> rows;
};

}  // namespace

TEST_F(TableViewTest, OnlyRowsOnScreenHaveCellsAndScrolledOffCellsAreReused)
{
    load(1000);
    // 300 points of rows of 40/50/60: rows 0..5 reach 300.
    EXPECT_EQ(table->indexPathsForVisibleRows().size(), 6);
    // 999 rows make 333 groups of 150 points, and row 999 adds 40, as 999 % 3 is 0.
    EXPECT_EQ(table->contentSize().height(), 333 * 150 + 40);
    const int madeAtStart = rows->made;
    // Steps of 37 are smaller than the lowest row, so every row passed comes on screen, and the
    // stops fall at changing places within the rows.
    for (int y = 0; y <= 20000; y += 37)
        table->setContentOffset(QPointF(0, y));
    // A stop in mid-row shows 7 rows where the start showed 6, so a little growth is allowed,
    // though some 400 rows go by.
    EXPECT_LE(rows->made, madeAtStart + 2);
    // The first row on screen is the one under the top edge.
    const QRectF first = table->rectForRow(table->indexPathsForVisibleRows().first());
    // The loop's last stop is 540 * 37 = 19980, inside row 399, which spans 19950 to 19990.
    EXPECT_LE(first.top(), table->contentOffset().y());
    EXPECT_GT(first.bottom(), table->contentOffset().y());
    for (const IndexPath &path : table->indexPathsForVisibleRows())
        EXPECT_EQ(titleAt(path.row), QString::number(path.row));
}

TEST_F(TableViewTest, HeightsAreAskedOncePerRowUntilReload)
{
    load(200);
    for (int y = 0; y <= 8000; y += 50)
        table->setContentOffset(QPointF(0, y));
    table->setContentOffset(QPointF(0, 0));
    // Scrolling shows nothing below 8300 points, so rows after 166 never appear, yet their heights
    // have been asked once too: they are all read when the table loads.
    for (int row = 0; row < 200; ++row)
        ASSERT_EQ(rows->heightAsked[row], 1) << "row " << row;

    table->reloadRows({{0, 7}});
    EXPECT_EQ(rows->heightAsked[7], 2);
    EXPECT_EQ(rows->heightAsked[6], 1);

    table->reloadData();
    EXPECT_EQ(rows->heightAsked[0], 2);
    EXPECT_EQ(rows->heightAsked[199], 2);
}

TEST_F(TableViewTest, ReloadingOneRowRefreshesOnlyThatCellAndItsHeight)
{
    load(20);
    TableViewCell *second = table->cellForRow({0, 1});
    rows->titles[2] = QStringLiteral("changed");
    // The title changes without the table being told, so row 1 must go on showing the old text.
    rows->titles[1] = QStringLiteral("not reloaded");
    table->reloadRows({{0, 2}});
    EXPECT_EQ(titleAt(2), QStringLiteral("changed"));
    EXPECT_EQ(table->cellForRow({0, 1}), second);
    EXPECT_EQ(titleAt(1), QStringLiteral("1"));
}

TEST_F(TableViewTest, ScrollToRowPlacesTheRowAndClampsAtTheEnd)
{
    load(100);
    // Row 50 follows 16 groups and two more rows: 16 * 150 + 40 + 50 = 2490, and it is 60 high.
    // The expected offsets are therefore 2490 for Top, 2520 - 150 = 2370 for Middle and 2550 - 300
    // = 2250 for Bottom.
    const QRectF row50 = table->rectForRow({0, 50});
    struct Case {
        TableView::ScrollPosition position;
        qreal expectedY;
    } cases[] = {
        {TableView::ScrollPosition::Top, row50.top()},
        {TableView::ScrollPosition::Middle, row50.center().y() - 150},
        {TableView::ScrollPosition::Bottom, row50.bottom() - 300},
    };
    for (const Case &c : cases) {
        table->scrollToRow({0, 50}, c.position, false);
        EXPECT_EQ(table->contentOffset().y(), c.expectedY);
        EXPECT_EQ(titleAt(50), QStringLiteral("50"));
    }
    // Row 99 starts at 4950, but 4990 points of content in a 300-point view end at offset 4690.
    table->scrollToRow({0, 99}, TableView::ScrollPosition::Top, false);
    EXPECT_EQ(table->contentOffset().y(), table->contentSize().height() - 300);
    // There is no row 500; the table has to stay at its end.
    table->scrollToRow({0, 500}, TableView::ScrollPosition::Top, false);
    EXPECT_EQ(table->contentOffset().y(), table->contentSize().height() - 300);
}

TEST_F(TableViewTest, InsertingAndDeletingRowsKeepsCellsWithTheirRows)
{
    load(3);
    rows->titles.push_back(QStringLiteral("appended"));
    table->insertRows({{0, 3}});
    EXPECT_EQ(titleAt(3), QStringLiteral("appended"));
    EXPECT_EQ(rows->heightAsked[3], 1);

    rows->titles.insert(rows->titles.begin(), QStringLiteral("first"));
    table->insertRows({{0, 0}});
    EXPECT_EQ(titleAt(0), QStringLiteral("first"));
    EXPECT_EQ(titleAt(1), QStringLiteral("0"));
    // The old row 0 now starts below the new one, which is 40 high.
    EXPECT_EQ(table->rectForRow({0, 1}).top(), 40);

    rows->titles.erase(rows->titles.begin() + 1);
    table->deleteRows({{0, 1}});
    EXPECT_EQ(table->numberOfRows(0), 4);
    EXPECT_EQ(titleAt(1), QStringLiteral("1"));

    // A data source that does not match the change is read again.
    rows->titles.push_back(QStringLiteral("x"));
    rows->titles.push_back(QStringLiteral("y"));
    // One insert is announced for two new titles: the table would expect 4 + 1 = 5 rows while the
    // data source reports 6.
    table->insertRows({{0, 4}});
    EXPECT_EQ(table->numberOfRows(0), 6);
    EXPECT_EQ(titleAt(5), QStringLiteral("y"));
}

// A list that drops its oldest rows as it appends, read in its middle: between beginUpdates and
// endUpdates the rows shown stay in their cells, none is made for a row shown only between the
// changes, and the rows stand where the whole change puts them.
TEST_F(TableViewTest, ChangesBetweenBeginAndEndUpdatesAreLaidOutOnceAtTheEnd)
{
    load(100);
    // 1500 is ten groups of three, so row 30 sits exactly at the top edge.
    table->setContentOffset(QPointF(0, 1500));
    const QList<IndexPath> shown = table->indexPathsForVisibleRows();
    QStringList titles;
    for (const IndexPath &row : shown)
        titles << titleAt(row.row);
    // Rows 0 and 1 together, 40 + 50 = 90 points.
    const qreal droppedHeight = table->rectForRow({0, 1}).bottom();
    const int asked = rows->cellsAsked;

    table->beginUpdates();
    rows->titles.erase(rows->titles.begin(), rows->titles.begin() + 2);
    table->deleteRows({{0, 0}, {0, 1}});
    // Moves the offset up by the height removed above it, from 1500 to 1410, so the same rows stay
    // under the view. A layout before this line would have asked for cells of rows further down.
    table->setContentOffset(table->contentOffset() - QPointF(0, droppedHeight));
    rows->titles.push_back(QStringLiteral("new 1"));
    rows->titles.push_back(QStringLiteral("new 2"));
    // These indexes count the rows after the deletion: 98 remain, so the new ones are 98 and 99.
    table->insertRows({{0, 98}, {0, 99}});
    table->endUpdates();

    EXPECT_EQ(rows->cellsAsked, asked) << "no row was shown but those shown before";
    QStringList titlesAfter;
    for (const IndexPath &row : table->indexPathsForVisibleRows())
        titlesAfter << titleAt(row.row);
    EXPECT_EQ(titlesAfter, titles);
    table->scrollToRow({0, 99}, TableView::ScrollPosition::Bottom, false);
    EXPECT_EQ(titleAt(99), QStringLiteral("new 2"));
    EXPECT_EQ(table->rectForRow({0, 99}).bottom(), table->contentSize().height());
}

TEST_F(TableViewTest, ADeletedRowSlidesOutLeftAndItsCellIsReusedOnlyAfterwards)
{
    ManualClock clock;
    Animation::setInstant(false);
    load(4);
    TableViewCell *leaving = table->cellForRow({0, 1});
    TableViewCell *below = table->cellForRow({0, 2});
    ASSERT_TRUE(leaving && below);
    rows->titles.erase(rows->titles.begin() + 1);
    table->deleteRows({{0, 1}}, TableView::RowAnimation::Left);

    // Rows are renumbered at once: the row below answers to index 1 while the old cell is still
    // sliding.
    EXPECT_EQ(table->cellForRow({0, 1}), below);
    EXPECT_EQ(below->frame().top(), 40);
    // Frames hold the animation's end position from the start: the leaving cell is already one
    // table width to the left, though still visible.
    EXPECT_EQ(leaving->frame().left(), -375);
    EXPECT_FALSE(leaving->isHidden());
    // While it slides no new row gets the cell.
    rows->titles.push_back(QStringLiteral("new"));
    table->insertRows({{0, 3}});
    EXPECT_NE(table->cellForRow({0, 3}), leaving);

    // The slide takes 300 on the clock. The cell stays visible at 299, and at 300 it is hidden and
    // free for reuse.
    clock.advance(299);
    EXPECT_FALSE(leaving->isHidden());
    clock.advance(1);
    EXPECT_TRUE(leaving->isHidden());
    EXPECT_EQ(titleAt(1), QStringLiteral("2"));
    rows->titles.push_back(QStringLiteral("after"));
    const int made = rows->made;
    table->insertRows({{0, 4}});
    EXPECT_EQ(table->cellForRow({0, 4}), leaving);
    // The new row took the cell that slid out, so none had to be made.
    EXPECT_EQ(rows->made, made);
}

TEST_F(TableViewTest, AnInsertedRowFadesInWhileTheRowsBelowMoveDown)
{
    ManualClock clock;
    Animation::setInstant(false);
    load(4);
    TableViewCell *below = table->cellForRow({0, 1});
    ASSERT_NE(below, nullptr);
    // Taken before the insert, as the place the row must start moving from.
    const qreal belowTop = below->convertPoint(QPointF(0, 0), table).y();
    rows->titles.insert(rows->titles.begin() + 1, QStringLiteral("new"));
    table->insertRows({{0, 1}}, TableView::RowAnimation::Fade);
    TableViewCell *inserted = table->cellForRow({0, 1});
    ASSERT_NE(inserted, nullptr);
    inserted->setBackgroundColor(Qt::red);
    EXPECT_EQ(table->cellForRow({0, 2}), below);
    // Where the row ends up: rectForRow() gives the final layout, unlike convertPoint(), which
    // follows the row as it moves.
    const qreal movedTop = table->rectForRow({0, 2}).top();
    ASSERT_GT(movedTop, belowTop);

    // The inserted row's colour over the table's white: its green falls as its alpha rises.
    const QPoint inRow(360, int(table->rectForRow({0, 1}).center().y()));
    // Samples what is actually painted, since alpha() would already give the end value.
    auto green = [&] { return table->grab().toImage().pixelColor(inRow).green(); };
    auto shownTop = [&] { return below->convertPoint(QPointF(0, 0), table).y(); };
    EXPECT_EQ(green(), 255);
    EXPECT_EQ(shownTop(), belowTop);
    clock.advance(150);
    // Halfway through the 300; the wide limits ask only that the fade is well under way, not for
    // one exact curve.
    EXPECT_GT(green(), 30);
    EXPECT_LT(green(), 225);
    EXPECT_GT(shownTop(), belowTop);
    EXPECT_LT(shownTop(), movedTop);
    clock.advance(150);
    EXPECT_EQ(green(), 0);
    EXPECT_EQ(shownTop(), movedTop);
    EXPECT_DOUBLE_EQ(inserted->alpha(), 1);
}

TEST_F(TableViewTest, ADeletedRowFadesOutAndItsCellComesBackOpaque)
{
    ManualClock clock;
    Animation::setInstant(false);
    load(4);
    TableViewCell *leaving = table->cellForRow({0, 1});
    ASSERT_NE(leaving, nullptr);
    rows->titles.erase(rows->titles.begin() + 1);
    table->deleteRows({{0, 1}}, TableView::RowAnimation::Fade);
    EXPECT_DOUBLE_EQ(leaving->alpha(), 0);
    EXPECT_FALSE(leaving->isHidden());
    clock.advance(300);
    EXPECT_TRUE(leaving->isHidden());
    rows->titles.push_back(QStringLiteral("after"));
    table->insertRows({{0, 3}});
    EXPECT_EQ(table->cellForRow({0, 3}), leaving);
    // The fade left the cell at alpha 0, so it has to be made opaque again or the new row would be
    // invisible.
    EXPECT_DOUBLE_EQ(leaving->alpha(), 1);
}

TEST_F(TableViewTest, TapSelectsTheRowButButtonsInCellsKeepTheirTaps)
{
    load(10);
    int buttonTaps = 0;
    auto *button = new Button(QRectF(300, 5, 60, 30));
    button->setTitle(QStringLiteral("删除"));
    button->setAction([&] { ++buttonTaps; });
    table->cellForRow({0, 2})->addSubview(button);

    ASSERT_TRUE(view_testing::tap(table->cellForRow({0, 1})));
    EXPECT_EQ(rows->selected, std::vector<int>{1});
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));
    EXPECT_TRUE(table->cellForRow({0, 1})->isSelected());

    // Row 1 was selected first, so a tap that also reached row 2's cell would show up as a second
    // entry in selected.
    ASSERT_TRUE(view_testing::tap(button));
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(rows->selected, std::vector<int>{1});
}

TEST_F(TableViewTest, DraggingScrollsAndCellsSayTheirText)
{
    load(100);
    view_testing::drag(QPointF(100, 250), QPointF(100, 50), 0.2, 10);
    // At least the 200 points the finger travelled; a glide after the release may add more.
    EXPECT_GE(table->contentOffset().y(), 200);
    EXPECT_TRUE(rows->selected.empty());

    TableViewCell *cell = table->visibleCells().first();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(cell);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Cell);
    // The accessible name comes from the cell's label, as nothing here sets one.
    EXPECT_EQ(accessible->text(QAccessible::Name), cell->textLabel()->text());
}

namespace {

// Rows whose cells carry a button set up for their row each time; row 0 is
// a cell the data source holds itself, of the same identifier.
class ButtonRows : public TableViewDataSource {
public:
    int numberOfRows(TableView &, int) override { return 100; }
    TableViewCell *cellForRow(TableView &table, const IndexPath &indexPath) override
    {
        // This cell does not come from the reuse queue. As it shares the identifier "row", the
        // table must also never hand it out to another row.
        if (indexPath.row == 0)
            return held;
        TableViewCell *cell = table.dequeueReusableCell(QStringLiteral("row"));
        // The button is added only when a cell is made; a reused cell already has one, found by
        // its object name.
        if (!cell) {
            cell = new TableViewCell(QStringLiteral("row"));
            auto *button = new Button(QRectF(300, 5, 60, 30));
            button->setObjectName(QStringLiteral("action"));
            cell->addSubview(button);
        }
        // Copied so that the action can keep it; the indexPath reference is only good during this
        // call.
        const int row = indexPath.row;
        cell->textLabel()->setText(QString::number(row));
        if (auto *button = cell->findChild<Button *>(QStringLiteral("action")))
            button->setAction([this, row] { tapped.push_back(row); });
        return cell;
    }

    TableViewCell *held = new TableViewCell(QStringLiteral("row"));
    std::vector<int> tapped;
};

class ButtonRowsTest : public TableViewTest {
protected:
    void SetUp() override
    {
        TableViewTest::SetUp();
        rows.held->textLabel()->setText(QStringLiteral("held"));
        // No delegate is set, so the rows take the table's default height.
        table->setDataSource(&rows);
        table->reloadData();
    }

    // Down and back up, several times: every cell is set up again and again.
    void scrollAround(const std::function<void()> &atEachStop)
    {
        // Row 0 leaves the screen and comes back in each round, so the held cell is taken off and
        // put back several times.
        for (int round = 0; round < 3; ++round) {
            for (int y = 0; y <= 3000; y += 100) {
                table->setContentOffset(QPointF(0, y));
                atEachStop();
            }
            table->setContentOffset(QPointF(0, 0));
        }
    }

    // Hides the base fixture's rows, which stays null here because load() is not used.
    ButtonRows rows;
};

}  // namespace

TEST_F(ButtonRowsTest, CellsTheDataSourceHoldsStayWithTheirRow)
{
    scrollAround([this] {
        for (const IndexPath &path : table->indexPathsForVisibleRows()) {
            TableViewCell *cell = table->cellForRow(path);
            // Checks both directions: row 0 must show the held cell, and no other row may. A
            // failed ASSERT leaves only this lambda, so the scrolling goes on.
            ASSERT_EQ(cell == rows.held, path.row == 0) << "row " << path.row;
            ASSERT_EQ(cell->textLabel()->text(), path.row == 0 ? QStringLiteral("held") : QString::number(path.row));
        }
    });
    EXPECT_EQ(table->cellForRow({0, 0}), rows.held);
}

TEST_F(ButtonRowsTest, AReusedCellRunsOneActionPerTap)
{
    scrollAround([] {});
    // With rows 44 high, row 10 is at the top edge and row 12 is 88 points below it, well in view.
    table->setContentOffset(QPointF(0, 44 * 10));
    ASSERT_TRUE(view_testing::tap(table->cellForRow({0, 12})->findChild<Button *>(QStringLiteral("action"))));
    // Exactly one entry: setting an action has replaced the one the button had for its earlier
    // row.
    EXPECT_EQ(rows.tapped, std::vector<int>{12});
}

TEST_F(TableViewTest, RowsAndOffsetsKeepFractionalPoints)
{
    table->setFrame(QRectF(0, 0, 187.5, 300.5));
    table->setRowHeight(44.25);
    // Takes over the counting constructor and titles but gives every row the same fractional
    // height; the local object hides the fixture's rows.
    struct Heights : Rows {
        using Rows::Rows;
        qreal heightForRow(TableView &, const IndexPath &) override { return 44.25; }
    } rows(20);
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    table->reloadData();
    EXPECT_EQ(table->rectForRow({0, 3}), QRectF(0, 3 * 44.25, 187.5, 44.25));
    EXPECT_DOUBLE_EQ(table->contentSize().width(), 187.5);
    // 885 - 300.5 = 584.5, which rounding either size to whole points would miss.
    EXPECT_DOUBLE_EQ(table->maximumContentOffset().y(), 20 * 44.25 - 300.5);
    table->scrollToRow({0, 10}, TableView::ScrollPosition::Bottom, false);
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 11 * 44.25 - 300.5);
    table->scrollToRow({0, 10}, TableView::ScrollPosition::Middle, false);
    // The row's middle lies at 10.5 * 44.25 = 464.625; less half the view, 150.25, that gives
    // 314.375.
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), 10.5 * 44.25 - 300.5 / 2);
    EXPECT_EQ(table->cellForRow({0, 10})->frame(), QRectF(0, 10 * 44.25, 187.5, 44.25));
}
