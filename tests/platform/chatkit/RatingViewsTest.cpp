/*
 * Checks the two inputs of a rating, the star row and the tag list, by tapping them on a test
 * screen. Each view reports through a callback, and the tests collect the reports to check how
 * many come and in what order, next to the state the view holds afterwards. Animations are instant
 * while a case runs.
 */
#include "platform/chatkit/EvaluationTagView.h"
#include "platform/chatkit/StarRateView.h"
#include "platform/views/Animation.h"
#include "platform/views/Button.h"
#include "platform/views/ViewController.h"
#include "platform/views/testing/ViewTesting.h"

#include <gtest/gtest.h>

namespace {

class RatingViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before the screen is shown; TearDown switches it back for the tests that
        // follow.
        Animation::setInstant(true);
        screen = view_testing::showTapCountingScreen(taps);
    }
    void TearDown() override { Animation::setInstant(false); }

    ViewController *screen = nullptr;
    int taps = 0;
};

}  // namespace

// Whole stars only: a tap anywhere on a star lights it and the ones before it.
TEST_F(RatingViewsTest, ATapOnAStarGivesWholeStarsOneToFive)
{
    auto *stars = new StarRateView(QRectF(10, 100, 300, 40));
    screen->view()->addSubview(stars);
    QList<double> reported;
    // The lambda refers to the local list, so the view must not report after this test returns.
    stars->scoreChanged = [&](double score) { reported.append(score); };
    EXPECT_EQ(stars->stars(), 5);
    struct Case {
        qreal x;  // across the view, as a share of a star's width
        int stars;
    };
    // The view is 300 wide with 5 stars, so a star is 60 points: 0.95 is x = 57, still star 1, and
    // 2.02 is x = 121.2, just inside star 3. The last case goes back from 5 to 3.
    const QList<Case> cases = {{0.05, 1}, {0.95, 1}, {1.5, 2}, {2.02, 3}, {3.99, 4}, {4.5, 5}, {2.5, 3}};
    for (const Case &c : cases) {
        view_testing::tapAt(stars->convertPoint(QPointF(c.x * 60, 20), nullptr));
        EXPECT_EQ(stars->stars(), c.stars) << c.x;
        EXPECT_DOUBLE_EQ(stars->score(), c.stars / 5.0) << c.x;
    }
    // Seven taps, seven reports: the second tap leaves the rating at 1 and is reported all the
    // same.
    EXPECT_EQ(reported.size(), cases.size());
    EXPECT_DOUBLE_EQ(reported.value(0), 0.2);
    // Values out of range are pulled to the nearest end, so 0 becomes 1 and 9 becomes 5; no rating
    // of zero stars can be set.
    stars->setStars(0);
    EXPECT_EQ(stars->stars(), 1);
    stars->setStars(9);
    EXPECT_EQ(stars->stars(), 5);
}

TEST_F(RatingViewsTest, TagsToggleAndANewDegreeClearsTheChoice)
{
    auto *tags = new EvaluationTagView(QRectF(10, 200, 355, 60));
    screen->view()->addSubview(tags);
    QList<QStringList> reports;
    tags->selectionChanged = [&](const QList<EvaluationTag> &chosen) {
        QStringList ids;
        for (const EvaluationTag &tag : chosen)
            ids.append(tag.id);
        reports.append(ids);
    };
    tags->setTags({{"1", "响应快"}, {"2", "态度好"}, {"3", "专业"}});
    // Setting tags while nothing is chosen makes no report.
    EXPECT_TRUE(reports.isEmpty());
    view_testing::tap(view_testing::findButton(QStringLiteral("专业")));
    view_testing::tap(view_testing::findButton(QStringLiteral("响应快")));
    view_testing::tap(view_testing::findButton(QStringLiteral("态度好")));
    // The second tap on the same tag takes it out again, which gives the fourth report, {1, 3}.
    view_testing::tap(view_testing::findButton(QStringLiteral("态度好")));
    // The choice is reported in the degree's order.
    EXPECT_EQ(reports, (QList<QStringList>{{"3"}, {"1", "3"}, {"1", "2", "3"}, {"1", "3"}}));
    // Tags 1 and 3 were still chosen, so replacing the list drops them and reports an empty choice
    // once, as the fifth report.
    tags->setTags({{"4", "太慢"}});
    EXPECT_EQ(reports.last(), QStringList());
    EXPECT_EQ(reports.size(), 5);
    // Nothing is chosen this time, so the count stays at 5.
    tags->setTags({});
    EXPECT_EQ(reports.size(), 5);
    EXPECT_TRUE(tags->selectedTags().isEmpty());
}
