/*
 * Checks the strips that turn their pages by timer (the banner, the title cycle and the carousel)
 * and the reading and archiving of ADModel. A strip of n entries holds n + 2 pages: a copy of the
 * last, the entries, a copy of the first, so that it can wrap at both ends. The fixture serves the
 * pictures from a local server and holds the clock; a case builds a strip, advances the clock or
 * drags, then reads the offset, the dots and the timer. Downloads are waited for in real time,
 * which the held clock does not stop.
 */
#include "platform/core/Dispatch.h"
#include "platform/core/ManualClock.h"
#include "platform/views/Animation.h"
#include "platform/views/ImageView.h"
#include "platform/views/Images.h"
#include "platform/views/Label.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/fixtures/FakeOperator.h"
#include "tests/support/TestSupport.h"
#include "ui/ADModel.h"
#include "ui/CPage.h"
#include "ui/CarouselCell.h"
#include "ui/CarouselView.h"
#include "ui/WPAdView.h"
#include "ui/WPPageControl.h"
#include "ui/WPTitleLabCycle.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QJsonObject>
#include <algorithm>
#include <optional>

namespace {

// Pictures of one colour each, as PNG files.
QByteArray pngOf(const QColor &color)
{
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The colours differ so that one pixel tells which picture a page shows, and PNG keeps them
// exactly, so cases can compare with ==.
const QList<std::pair<QString, QColor>> &servedPictures()
{
    static const QList<std::pair<QString, QColor>> pictures = {
        {QStringLiteral("/ad/red.png"), QColor(220, 40, 40)},
        {QStringLiteral("/ad/green.png"), QColor(40, 180, 60)},
        {QStringLiteral("/ad/blue.png"), QColor(40, 80, 220)},
    };
    return pictures;
}

// The first `count` served paths, in order; `count` may be at most 3, the number of pictures
// served.
QStringList paths(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << servedPictures()[i].first;
    return list;
}

struct Tapped : WPAdViewDelagate {
    void adView(View &, int num) override { taps << num; }
    QList<int> taps;
};

// The pages of a strip, left to right (or top to bottom).
QList<View *> pagesOf(const ScrollView *strip)
{
    QList<View *> pages = strip->subviews();
    // The pages lie along one axis, so x + y orders both a sideways and an upright strip, whatever
    // order the subviews are in.
    std::sort(pages.begin(), pages.end(), [](View *a, View *b) {
        return a->frame().x() + a->frame().y() < b->frame().x() + b->frame().y();
    });
    return pages;
}

// A window with one screen, the fake operator serving the pictures, the
// clock held and animations instant.
class BannerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here leaves the rest of SetUp undone and skips the case's body, but
        // TearDown still runs; that is why the clock may be empty there.
        ASSERT_TRUE(server.listen());
        server.useAsServer();
        for (const auto &[path, color] : servedPictures())
            server.serveFile(path, pngOf(color), "image/png");
        Animation::setInstant(true);
        screen = new ViewController;
        Window::key()->setRootViewController(screen);
        Window::key()->show();
        clock.emplace();
    }
    void TearDown() override
    {
        // A picture still on its way would outlive its server, its time-out held by the clock.
        EXPECT_TRUE(testing_support::waitUntilAnswered());
        clock.reset();
        Animation::setInstant(true);
    }

    // Builds a started banner on the screen. Its width of 325 is the step between pages that the
    // cases count on, and its left edge at 25 leaves room in the window for drags of a whole page.
    WPAdView *showBanner(const QStringList &pictures, bool isAppStore = false)
    {
        auto *banner = new WPAdView(QRectF(25, 100, 325, 150), isAppStore);
        banner->delegate = &tapped;
        screen->view()->addSubview(banner);
        banner->setAdDataArray(pictures);
        banner->loadAdDataThenStart();
        return banner;
    }
    static qreal page(const WPAdView *banner)
    {
        // Offset in pages: 650 / 325 = 2 is the second picture, 0 the copy of the last. A strip
        // between two pages gives a fraction.
        return banner->adScrollView()->contentOffset().x() / banner->adScrollView()->bounds().width();
    }
    static QPointF windowPoint(View *view, const QPointF &point) { return view->convertPoint(point, nullptr); }
    // One period of the banner's timer is 4000 ms.
    void tick(int periods = 1) { clock->advance(qint64(4000) * periods); }
    // Long enough for an animated scroll or the glide after a drag to end.
    void settle() { clock->advance(400); }

    QStringList pictureAddresses(int count) const
    {
        QStringList addresses;
        for (const QString &path : paths(count))
            addresses << QStringLiteral("http://127.0.0.1:%1%2").arg(server.imagePort()).arg(path);
        return addresses;
    }
    // A carousel of `addresses` at `frame`, its timer started.
    CarouselView *showCarousel(const QStringList &addresses, const QRectF &frame = QRectF(0, 100, 375, 200))
    {
        auto *carousel = new CarouselView(frame);
        screen->view()->addSubview(carousel);
        carousel->setDataArr(addresses);
        // The timer appears only once the event loop has run, so the case must not go on before.
        // An empty carousel gets no timer and would sit here until the deadline.
        testing_support::waitUntil([&] { return carousel->time1() != nullptr; });
        return carousel;
    }

    FakeOperator server;
    std::optional<ManualClock> clock;
    ViewController *screen = nullptr;
    Tapped tapped;
};

}  // namespace

TEST_F(BannerTest, PagesHoldThePicturesInOrderBetweenTheWrapCopies)
{
    WPAdView *banner = showBanner(paths(3));
    const QList<View *> pages = pagesOf(banner->adScrollView());
    ASSERT_EQ(pages.size(), 5);
    // For three pictures the strip reads third, first, second, third, first.
    const QStringList shownPaths = {paths(3)[2], paths(3)[0], paths(3)[1], paths(3)[2], paths(3)[0]};
    for (int i = 0; i < pages.size(); ++i) {
        auto *page = qobject_cast<WPView *>(pages[i]);
        ASSERT_NE(page, nullptr);
        // The copies carry tag 0 and no delegate; the real pages carry their place counted from 1,
        // which is also their index in the strip.
        const bool copy = i == 0 || i == 4;
        EXPECT_EQ(page->tag(), copy ? 0 : i) << i;
        EXPECT_EQ(page->delegate != nullptr, !copy) << i;
        EXPECT_EQ(page->frame(), QRectF(i * 325, 0, 325, 150));
        EXPECT_EQ(page->imgView()->imageUrl().path(), shownPaths[i]) << i;
    }
    // The strip starts on page 1, the first picture, not on the copy at 0; the dots count from 0.
    EXPECT_EQ(page(banner), 1);
    EXPECT_EQ(banner->adPageControl()->numberOfPages(), 3);
    EXPECT_EQ(banner->adPageControl()->currentPage(), 0);

    // The pictures come from the image server in the same order.
    auto colourOf = [](View *page) { return static_cast<WPView *>(page)->imgView()->image().pixelColor(5, 5); };
    // Both copies are waited for as well as a real page: page 4 turns red like the first picture,
    // page 0 blue like the third.
    ASSERT_TRUE(testing_support::waitUntil([&] { return colourOf(pages[4]) == servedPictures()[0].second; }));
    ASSERT_TRUE(testing_support::waitUntil([&] { return colourOf(pages[0]) == servedPictures()[2].second; }));
    EXPECT_TRUE(testing_support::waitUntil([&] { return colourOf(pages[2]) == servedPictures()[1].second; }));
    EXPECT_EQ(server.requests(paths(3)[0]).size(), 1);  // the copy shares the download
    EXPECT_FALSE(view_testing::saveShot(QStringLiteral("banner")).isEmpty());
}

TEST_F(BannerTest, EachPeriodMovesOnePageAndTheLastWrapsToTheFirstWithoutAStep)
{
    // What a banner shows after each tick. With three pictures it goes from page 1 to 2 and 3,
    // then to 1 instead of staying on the copy at 4; the dot is the page less one. With a single
    // picture, each tick ends where it began.
    struct Case {
        int pictures;
        QList<int> pagesAfterTicks;
        QList<int> dotsAfterTicks;
    } cases[] = {
        {3, {2, 3, 1, 2}, {1, 2, 0, 1}},
        {1, {1, 1, 1}, {0, 0, 0}},
    };
    for (const Case &c : cases) {
        WPAdView *banner = showBanner(paths(c.pictures));
        EXPECT_EQ(banner->adScrollView()->subviews().size(), c.pictures + 2);
        EXPECT_EQ(banner->adPageControl()->numberOfPages(), c.pictures);
        for (int i = 0; i < c.pagesAfterTicks.size(); ++i) {
            tick();
            EXPECT_EQ(page(banner), c.pagesAfterTicks[i]) << c.pictures << " pictures, tick " << i;
            EXPECT_EQ(banner->adPageControl()->currentPage(), c.dotsAfterTicks[i]) << c.pictures << " pictures, tick " << i;
        }
        // Both rounds use the same screen and frame, so this banner goes before the next is laid
        // in its place.
        delete banner;
    }
}

TEST_F(BannerTest, ATapReportsThePicturesPlaceAndTheWrapCopiesReportNothing)
{
    WPAdView *banner = showBanner(paths(3));
    // Two periods take the strip from page 1 to page 3.
    tick(2);  // on the third picture
    ASSERT_EQ(page(banner), 3);
    ASSERT_TRUE(view_testing::tap(banner));
    EXPECT_EQ(tapped.taps, QList<int>{3});

    // The strip is put on the copies by hand, since the timer does not leave it resting there. The
    // taps land, but the recorded list must still hold the one from before.
    for (int copy : {0, 4}) {
        banner->adScrollView()->setContentOffset(QPointF(copy * 325, 0));
        ASSERT_TRUE(view_testing::tap(banner));
    }
    EXPECT_EQ(tapped.taps, QList<int>{3});
}

TEST_F(BannerTest, AnEmptyListShowsThePlaceholderWithOneDotAndNoTimer)
{
    WPAdView *banner = showBanner({});
    EXPECT_TRUE(view_testing::isShown(banner->subImgView()));
    EXPECT_EQ(Images::nameOf(banner->subImgView()->image()), QStringLiteral("placeholder"));
    EXPECT_EQ(banner->adPageControl()->numberOfPages(), 1);
    // An empty list makes no pages at all, not even the two copies, though the dots still show
    // one.
    EXPECT_TRUE(banner->adScrollView()->subviews().isEmpty());
    EXPECT_EQ(banner->adLoopTimer(), nullptr);
}

TEST_F(BannerTest, AFailedPictureKeepsTheLoadingPicture)
{
    // An empty path asks for the bare image server base, which is no picture.
    WPAdView *banner = showBanner({QString()});
    // Index 1 is the real page; 0 and 2 are its copies.
    auto *page = static_cast<WPView *>(pagesOf(banner->adScrollView())[1]);
    // The request must have reached the server first: waitUntilAnswered could otherwise find
    // nothing under way and return before the picture had failed.
    ASSERT_TRUE(server.waitForRequests(QStringLiteral("/"), 1));
    ASSERT_TRUE(testing_support::waitUntilAnswered());
    EXPECT_EQ(Images::nameOf(page->imgView()->image()), QStringLiteral("img_banner_loading"));
}

TEST_F(BannerTest, TheTimerStopsWhileTheBannerIsOffScreenAndRunsAgainWhenItIsBack)
{
    // Two ways to go out of sight: the banner itself leaves the view tree, or it stays while a
    // view above it is hidden. Both must drop the timer and make one again on return.
    struct Way {
        const char *what;
        std::function<void(WPAdView *)> leave;
        std::function<void(WPAdView *)> comeBack;
    } ways[] = {
        {"taken off its screen", [](WPAdView *b) { b->removeFromSuperview(); },
         [this](WPAdView *b) { screen->view()->addSubview(b); }},
        {"its screen covered", [this](WPAdView *) { screen->view()->setHidden(true); },
         [this](WPAdView *) { screen->view()->setHidden(false); }},
    };
    for (const Way &way : ways) {
        WPAdView *banner = showBanner(paths(3));
        ASSERT_NE(banner->adLoopTimer(), nullptr) << way.what;
        way.leave(banner);
        EXPECT_EQ(banner->adLoopTimer(), nullptr) << way.what;
        tick(3);
        EXPECT_EQ(page(banner), 1) << way.what;
        // The strip comes back on the page it left, so a single tick from page 1 must give page 2.
        way.comeBack(banner);
        ASSERT_NE(banner->adLoopTimer(), nullptr) << way.what;
        tick();
        EXPECT_EQ(page(banner), 2) << way.what;
        delete banner;
    }
}

TEST_F(BannerTest, ADragReleasedOnAPageBoundaryStartsTheTimerAgain)
{
    WPAdView *banner = showBanner(paths(3));
    // From 320 to 20 across the banner moves the offset from 325 to 625, which is 25 short of page
    // 2 at 650.
    const QPointF from = windowPoint(banner, QPointF(320, 75));
    view_testing::drag(from, from - QPointF(300, 0), 0.3, 10);
    // The drag took the strip 300 of its 325 points: it settles on page 2 by gliding.
    EXPECT_NE(page(banner), 2);
    // The glide gets 400 ms, far less than the 4000 ms period, so the move to page 2 is not a
    // tick's doing.
    settle();
    EXPECT_EQ(page(banner), 2);
    ASSERT_NE(banner->adLoopTimer(), nullptr);

    // Exactly one page: nothing left to glide, so no deceleration follows.
    const QPointF exact = windowPoint(banner, QPointF(325, 75)) - QPointF(1, 0);
    view_testing::drag(exact, exact - QPointF(325, 0), 0.3, 10);
    // Read without settling: 650 + 325 = 975 is page 3 already.
    EXPECT_EQ(page(banner), 3);
    EXPECT_EQ(banner->adPageControl()->currentPage(), 2);
    ASSERT_NE(banner->adLoopTimer(), nullptr);
    // A timer that exists might still not fire, so one period is run: from the last picture it
    // wraps to the first.
    tick();
    EXPECT_EQ(page(banner), 1);
    EXPECT_EQ(banner->adPageControl()->currentPage(), 0);
}

TEST_F(BannerTest, ADragOntoACopyRestsOnThePictureItCopies)
{
    WPAdView *banner = showBanner(paths(3));
    const QPointF left = windowPoint(banner, QPointF(2, 75));
    // The offset goes from 325 to 0, the copy of the third picture, and the strip must then stand
    // on the real one at page 3.
    view_testing::drag(left, left + QPointF(325, 0), 0.3, 10);  // back onto the copy of the last
    EXPECT_EQ(page(banner), 3);
    EXPECT_EQ(banner->adPageControl()->currentPage(), 2);
}

TEST_F(BannerTest, TheTitleCycleMovesUpOneTitleEachTwoSeconds)
{
    // An upright strip with pages 44 high, so its place is read from the offset's y.
    auto *cycle = new WPTitleLabCycle(QRectF(100, 20, 175, 44));
    screen->view()->addSubview(cycle);
    cycle->setAdDataArray({QStringLiteral("房间一"), QStringLiteral("房间二")});
    cycle->loadAdDataThenStart();
    QStringList titles;
    QList<int> tags;
    for (View *page : pagesOf(cycle->adScrollView())) {
        titles << static_cast<Label *>(page)->text();
        tags << page->tag();
    }
    // Two titles make four pages, with the same copies and tags as the banner's.
    EXPECT_EQ(titles, (QStringList{"房间二", "房间一", "房间二", "房间一"}));
    EXPECT_EQ(tags, (QList<int>{0, 1, 2, 0}));
    EXPECT_FALSE(view_testing::isShown(cycle->adPageControl()));
    // 44 is the first title and 88 the second; the next period would reach the copy at 132 and
    // must show 44 again.
    EXPECT_EQ(cycle->adScrollView()->contentOffset(), QPointF(0, 44));
    clock->advance(2000);
    EXPECT_EQ(cycle->adScrollView()->contentOffset(), QPointF(0, 88));
    clock->advance(2000);
    EXPECT_EQ(cycle->adScrollView()->contentOffset(), QPointF(0, 44));
}

TEST_F(BannerTest, TheCarouselWrapsAtOnceAfterTheLastPictureAndSlidesOn)
{
    const QStringList addresses = pictureAddresses(3);
    CarouselView *carousel = showCarousel(addresses);
    ASSERT_NE(carousel->time1(), nullptr);
    // Three pictures and two copies; item 1 is the first picture, so the dot is the item less one.
    EXPECT_EQ(carousel->collection()->numberOfItems(0), 5);
    EXPECT_EQ(carousel->pageview()->numberOfPages(), 3);
    auto item = [&] { return carousel->collection()->contentOffset().x() / 375; };
    EXPECT_EQ(item(), 1);
    auto *first = static_cast<CarouselCell *>(carousel->collection()->cellForItem({0, 1}));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->icon(), addresses[0]);

    // The carousel's period is 3000 ms. The 400 ms of each settle add up to 1200 over the case,
    // less than a period, so no round sees an extra turn.
    for (int expected : {2, 3}) {
        clock->advance(3000);
        settle();
        EXPECT_EQ(item(), expected);
        EXPECT_EQ(carousel->pageview()->currentPage(), expected - 1);
    }
    clock->advance(3000);  // after the last: the first, at once
    EXPECT_EQ(item(), 1);
    EXPECT_EQ(carousel->pageview()->currentPage(), 0);
    clock->advance(3000);
    settle();
    EXPECT_EQ(item(), 2);

    // Built by hand, since showCarousel waits for a timer that an empty list never gets. It must
    // have no items, not two copies of nothing.
    auto *empty = new CarouselView(QRectF(0, 400, 375, 100));
    screen->view()->addSubview(empty);
    empty->setDataArr({});
    ASSERT_TRUE(testing_support::waitForQueuedWork());  // its layout
    EXPECT_EQ(empty->collection()->numberOfItems(0), 0);
    EXPECT_EQ(empty->time1(), nullptr);
}

TEST(ADModelTest, ReadsTheServersTextsAndArchivesTheEightFields)
{
    // Numbers and texts are mixed on purpose: 7 and 99 must come out as the strings 7 and 99, as
    // the server may send either.
    const ADModel full = ADModel::initWithDictionary(QJsonObject{
        {"id", 7}, {"img_url", "/upload/ad1.png"}, {"toptype", 1}, {"add_time", "2019-03-01 10:00"},
        {"link_url", "http://example.test/ad"}, {"sort_id", 99}, {"sort_index", "2"}, {"description", "新春"}});
    EXPECT_EQ(full.adID, QStringLiteral("7"));
    EXPECT_EQ(full.toptype, QStringLiteral("1"));
    EXPECT_EQ(full.sort_id, QStringLiteral("99"));
    EXPECT_EQ(full.descrip, QStringLiteral("新春"));
    EXPECT_EQ(full.description(), QStringLiteral("name-->>/upload/ad1.png"));

    // An absent picture address stays null, which the archive has to keep.
    const ADModel bare = ADModel::initWithDictionary(QJsonObject{{"id", "3"}});
    EXPECT_TRUE(bare.link_url.isEmpty());
    EXPECT_TRUE(bare.img_url.isNull());

    for (const ADModel &model : {full, bare}) {
        const QVariantMap archive = model.encodeWithCoder();
        // The JSON's description is held and archived as descrip; description() is a different
        // text, made here from the picture's address.
        EXPECT_TRUE(archive.contains(QStringLiteral("descrip")));
        EXPECT_FALSE(archive.contains(QStringLiteral("description")));
        const ADModel back = ADModel::initWithCoder(archive);
        EXPECT_EQ(back.adID, model.adID);
        EXPECT_EQ(back.img_url, model.img_url);
        // Compared apart from the value, because a null QString equals an empty one under ==.
        EXPECT_EQ(back.img_url.isNull(), model.img_url.isNull());
        EXPECT_EQ(back.toptype, model.toptype);
        EXPECT_EQ(back.add_time, model.add_time);
        EXPECT_EQ(back.link_url, model.link_url);
        EXPECT_EQ(back.sort_id, model.sort_id);
        EXPECT_EQ(back.sort_index, model.sort_index);
        EXPECT_EQ(back.descrip, model.descrip);
    }
}

TEST_F(BannerTest, ACarouselDragReleasedOnAnItemBoundaryStartsTheTimerAgain)
{
    // Narrower than the window, so that a drag of one whole item stays inside it.
    CarouselView *carousel = showCarousel(pictureAddresses(3), QRectF(25, 100, 325, 200));
    // Captures the variable by reference, so it reads the second carousel too once that has
    // replaced the first.
    auto item = [&] { return carousel->collection()->contentOffset().x() / 325; };
    ASSERT_EQ(item(), 1);

    // Exactly one item to the left: nothing left to glide, so the drag's end is the rest.
    const QPointF from = carousel->convertPoint(QPointF(324, 100), nullptr);
    // From item 1 at offset 325 to item 2 at 650, ending at window x 24.
    view_testing::drag(from, from - QPointF(325, 0), 0.3, 10);
    EXPECT_EQ(item(), 2);
    EXPECT_EQ(carousel->pageview()->currentPage(), 1);
    ASSERT_NE(carousel->time1(), nullptr) << "the timer runs again after the drag";
    clock->advance(3000);
    settle();
    EXPECT_EQ(item(), 3);
    EXPECT_EQ(carousel->pageview()->currentPage(), 2);

    // Exactly one item to the right from the first picture: onto the copy of the last, which it becomes.
    delete carousel;
    carousel = showCarousel(pictureAddresses(3), QRectF(25, 100, 325, 200));
    ASSERT_EQ(item(), 1);
    // Two points inside the left edge; the drag ends at window x 352, past the carousel but inside
    // the window.
    const QPointF left = carousel->convertPoint(QPointF(2, 100), nullptr);
    view_testing::drag(left, left + QPointF(325, 0), 0.3, 10);
    // The offset reaches 0, the copy of the last picture, and is moved to the real one at 3 x 325
    // = 975.
    EXPECT_EQ(item(), 3);
    EXPECT_EQ(carousel->pageview()->currentPage(), 2);
    ASSERT_NE(carousel->time1(), nullptr);
    clock->advance(3000);
    EXPECT_EQ(item(), 1) << "after the last: the first, at once";
}
