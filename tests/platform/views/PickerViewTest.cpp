/*
 * Tests a picker with two wheels, the shrinking of row text, and the dots of a page control.
 * Clockface is both data source and delegate: the picker asks it for counts, sizes and row views,
 * and tells it where a wheel settled after a touch. Changing its `hours` changes nothing on screen
 * until the picker is told to reload.
 */
#include "platform/views/Animation.h"
#include "platform/views/Font.h"
#include "platform/views/Label.h"
#include "platform/views/PageControl.h"
#include "platform/views/PickerView.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QSet>

namespace {

// Two wheels: hours (as many as `hours`) and a fixed pair; label rows.
class Clockface : public PickerViewDataSource, public PickerViewDelegate {
public:
    int numberOfComponents(PickerView &) override { return 2; }
    int numberOfRows(PickerView &, int component) override { return component == 0 ? hours : 2; }
    qreal widthForComponent(PickerView &, int component) override { return component == 0 ? 100 : 60; }
    qreal rowHeightForComponent(PickerView &, int) override { return 40; }
    View *viewForRow(PickerView &, int row, int component, View *reusing) override
    {
        reused += reusing != nullptr;
        // A cast of null gives null, so a missing view and one of another kind both lead to a new
        // label.
        auto *label = qobject_cast<Label *>(reusing);
        if (!label)
            label = new Label;
        label->setText(QStringLiteral("%1-%2").arg(component).arg(row));
        return label;
    }
    // Stored as component first, then row, the other way round from the arguments.
    void didSelectRow(PickerView &, int row, int component) override { settled << qMakePair(component, row); }

    int hours = 5;
    int reused = 0;
    QList<QPair<int, int>> settled;
};

}  // namespace

TEST(PickerViewTest, WheelsStandSideBySideAndSettleOnTheRowTheMemberMovesTo)
{
    Animation::setInstant(true);
    Window window;
    window.makeKeyAndVisible();
    auto *picker = new PickerView(QRectF(0, 100, 300, 200));
    window.addSubview(picker);
    Clockface face;
    picker->setDataSource(&face);
    picker->setDelegate(&face);
    picker->reloadAllComponents();

    ASSERT_EQ(picker->numberOfComponents(), 2);
    EXPECT_EQ(picker->numberOfRows(0), 5);
    EXPECT_EQ(picker->selectedRow(0), 0);
    View *firstRow = picker->viewForRow(0, 0);
    ASSERT_NE(firstRow, nullptr);
    // The hours wheel, 100 wide, starts 70 points in; its first row sits in the middle band.
    EXPECT_EQ(firstRow->convertRect(firstRow->bounds(), picker), QRectF(70, 80, 100, 40));
    EXPECT_EQ(picker->viewForRow(1, 1)->convertRect(QRectF(0, 0, 60, 40), picker), QRectF(170, 120, 60, 40));

    picker->selectRow(3, 0, false);
    EXPECT_EQ(picker->selectedRow(0), 3);
    EXPECT_TRUE(face.settled.isEmpty());  // moved in code, not by the member

    view_testing::tapAt(picker->convertPoint(QPointF(200, 140), nullptr));  // the second row of the right wheel
    EXPECT_EQ(picker->selectedRow(1), 1);
    EXPECT_EQ(face.settled, (QList<QPair<int, int>>{{1, 1}}));

    // Starts in the middle of the hours wheel. Dragging down brings back earlier rows: 80 points
    // at 40 a row is two, so row 3 becomes row 1.
    const QPointF from = picker->convertPoint(QPointF(120, 100), nullptr);
    view_testing::drag(from, from + QPointF(0, 80), 2.0, 40);  // two rows down, slowly
    EXPECT_EQ(picker->selectedRow(0), 1);
    EXPECT_EQ(face.settled.last(), qMakePair(0, 1));

    // A reload hands the old row views back and keeps the row while it exists.
    face.hours = 2;
    face.reused = 0;
    picker->reloadAllComponents();
    // Two hours and the fixed pair make four rows, each given an old view. Row 1 is the last hour
    // left, so it stays selected.
    EXPECT_EQ(face.reused, 4);
    EXPECT_EQ(picker->selectedRow(0), 1);
    face.hours = 0;
    picker->reloadComponent(0);
    EXPECT_EQ(picker->selectedRow(0), -1);
    EXPECT_EQ(picker->viewForRow(0, 0), nullptr);
    Animation::setInstant(false);
}

TEST(PickerViewTest, RowTextShrinksUntilItFitsDownToHalfSize)
{
    Label label(QRectF(0, 0, 120, 40));
    struct Case {
        QString text;
        bool shrinks;
    } cases[] = {{QStringLiteral("一级"), false}, {QStringLiteral("二零一九年十二月的记录"), true}};
    for (const Case &c : cases) {
        label.setText(c.text);
        PickerView::shrinkTextToFit(&label, 15);
        const qreal size = label.font().pixelSize();
        // With characters about as wide as the font size, the two take 30 points and stay at 15,
        // while the eleven would take 165 and need about 10.9.
        EXPECT_EQ(size < 15, c.shrinks) << c.text.toStdString();
        EXPECT_GT(size, 7.5);
        EXPECT_LE(QFontMetricsF(label.font()).horizontalAdvance(c.text), 120) << c.text.toStdString();
    }
}

TEST(PageControlTest, OneDotPerPageInTheCurrentOrTheOtherColour)
{
    PageControl dots(QRectF(0, 0, 200, 20));
    dots.setCurrentPageIndicatorTintColor(Qt::blue);
    dots.setPageIndicatorTintColor(Qt::gray);
    dots.setNumberOfPages(4);
    dots.setCurrentPage(2);
    auto colours = [&] {
        QList<QColor> list;
        for (View *dot : dots.dots())
            list << dot->backgroundColor();
        return list;
    };
    EXPECT_EQ(colours(), (QList<QColor>{Qt::gray, Qt::gray, Qt::blue, Qt::gray}));
    // Past the end, the last page is taken: 9 becomes 3 of four pages. Fewer pages pull the
    // current one back too, from 3 to 1.
    dots.setCurrentPage(9);
    EXPECT_EQ(dots.currentPage(), 3);
    dots.setNumberOfPages(2);
    EXPECT_EQ(dots.currentPage(), 1);
    EXPECT_EQ(colours(), (QList<QColor>{Qt::gray, Qt::blue}));
    EXPECT_FALSE(dots.isUserInteractionEnabled());
}
