/*
 * Checks how a map region is validated, fitted to a view's shape and turned into points, first on
 * plain values, then on a real map in a window. The value tests call the region functions with
 * tables of cases and need no window. The MapViewTest fixture builds a fresh window and map for
 * each test and reads the result from grabbed pixels, where the pin's head is found by its colour.
 * Region and pin are set separately, so a bad place is refused twice.
 */
#include "platform/views/Label.h"
#include "platform/views/MapView.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
const CoordinateSpan kSpan{0.01, 0.01};

// Thresholds instead of one exact red, so edge pixels blended with the map can still count. Other
// strongly red pixels would count too.
bool isPinHead(const QColor &color) { return color.red() > 180 && color.green() < 90 && color.blue() < 90; }

// A map filling the window.
class MapViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.makeKeyAndVisible();
        map = new MapView(window.bounds());
        window.addSubview(map);
    }
    // Shows the place in the fitted 0.01° region around it, with the pin on it.
    void showPlace(const LocationCoordinate &place)
    {
        map->setRegion(map->regionThatFits({place, kSpan}));
        map->setPin(place);
    }
    // The box of the pin head's pixels on screen; empty when there is none.
    QRect pinHead()
    {
        // Applies layout still waiting after a new region, pin or frame; without it the shot could
        // show the old state.
        map->layoutIfNeeded();
        const QImage shot = window.grab().toImage();
        // A null box joined with a pixel becomes that pixel, so red at (10, 5) and (12, 7) gives a
        // box 3 by 3 from (10, 5).
        QRect box;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (isPinHead(shot.pixelColor(x, y)))
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    Window window;
    MapView *map = nullptr;
};

}  // namespace

TEST(MapRegionTest, AValidCoordinateIsANumberWithinTheEarth)
{
    // The limits themselves are in range. NaN is neither below nor above a limit, so a check for
    // being outside would let it through.
    const struct {
        double latitude, longitude;
        bool valid;
    } cases[] = {
        {39.9042, 116.4074, true}, {90, 180, true},      {-90, -180, true},      {90.0001, 0, false},
        {0, -180.5, false},        {kNaN, 0, false},     {0, kInfinity, false},  {-kInfinity, 0, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ((LocationCoordinate{c.latitude, c.longitude}.isValid()), c.valid) << c.latitude << ", " << c.longitude;
    EXPECT_TRUE((MapRegion{{10, 20}, {180, 360}}.isValid()));
    EXPECT_FALSE((MapRegion{{10, 20}, {0, 0.01}}.isValid()));
    EXPECT_FALSE((MapRegion{{10, 20}, {0.01, 361}}.isValid()));
    EXPECT_FALSE((MapRegion{{10, 20}, {kNaN, 0.01}}.isValid()));
    EXPECT_FALSE((MapRegion{{91, 20}, kSpan}.isValid()));
}

TEST(MapRegionTest, AFittedRegionTakesTheViewsShapeAboutTheSameCentre)
{
    // At most one span grows, and a degree of longitude counts as cos(latitude) of a degree of
    // latitude. At 60° a width of 0.01° fills only 0.0089° of height, so the latitude stays and
    // the longitude grows to about 0.01124°.
    const struct {
        const char *name;
        LocationCoordinate center;
        CoordinateSpan span;
        QSizeF size;
        CoordinateSpan fitted;
    } cases[] = {
        // A tall view at the equator: more latitude shows.
        {"tall, equator", {0, 30}, kSpan, {375, 667}, {0.01 * 667 / 375, 0.01}},
        // At 60° a degree of longitude is half as wide: it fits by latitude.
        {"tall, 60°N", {60, 30}, kSpan, {375, 667}, {0.01, 0.01 * 375 / 667 / 0.5}},
        {"wide, equator", {0, 30}, kSpan, {400, 100}, {0.01, 0.04}},
        // At the pole the longitudes meet: all of them show.
        {"tall, the pole", {90, 0}, kSpan, {375, 667}, {0.01, 360}},
        {"the whole earth", {0, 0}, {180, 360}, {375, 667}, {180, 360}},
    };
    for (const auto &c : cases) {
        const MapRegion fitted = regionThatFits({c.center, c.span}, c.size);
        EXPECT_EQ(fitted.center.latitude, c.center.latitude) << c.name;
        EXPECT_EQ(fitted.center.longitude, c.center.longitude) << c.name;
        EXPECT_NEAR(fitted.span.latitudeDelta, c.fitted.latitudeDelta, 1e-9) << c.name;
        EXPECT_NEAR(fitted.span.longitudeDelta, c.fitted.longitudeDelta, 1e-9) << c.name;
    }
    // Nothing to fit: given back as it is.
    const MapRegion invalid{{kNaN, 0}, kSpan};
    EXPECT_TRUE(std::isnan(regionThatFits(invalid, {375, 667}).center.latitude));
    // Without a width there is no shape to fit, and scaling by it would divide by zero.
    EXPECT_EQ(regionThatFits({{0, 30}, kSpan}, {0, 667}).span.latitudeDelta, 0.01);
}

TEST(MapRegionTest, ACoordinateIsDrawnByItsDistanceFromTheCentre)
{
    const QSizeF size(400, 200);
    // One degree takes 400 / 0.04 = 10000 points across and 200 / 0.01 = 20000 down. So 0.02° west
    // and 0.005° north of the centre is (200 - 200, 100 - 100). At -179.99 the plain difference of
    // -359.98° must become +0.02°, giving x = 400.
    const MapRegion region{{10, 179.99}, {0.01, 0.04}};
    const struct {
        LocationCoordinate coordinate;
        QPointF point;
    } cases[] = {
        {{10, 179.99}, {200, 100}},
        {{10.005, 179.97}, {0, 0}},
        {{9.995, 179.99}, {200, 200}},
        // Across the date line, the short way round.
        {{10, -179.99}, {400, 100}},
    };
    for (const auto &c : cases) {
        const QPointF point = pointForCoordinate(region, size, c.coordinate);
        EXPECT_NEAR(point.x(), c.point.x(), 1e-6) << c.coordinate.latitude << ", " << c.coordinate.longitude;
        EXPECT_NEAR(point.y(), c.point.y(), 1e-6) << c.coordinate.latitude << ", " << c.coordinate.longitude;
    }
}

TEST_F(MapViewTest, ThePinStandsOnTheCentreWithItsCoordinatesBelow)
{
    const struct {
        LocationCoordinate place;
        QString text;
    } cases[] = {
        {{39.9042, 116.4074}, QStringLiteral("39.904200°N 116.407400°E")},
        {{-33.8688, -70.6693}, QStringLiteral("33.868800°S 70.669300°W")},
    };
    const QPointF centre = window.bounds().center();
    for (const auto &c : cases) {
        showPlace(c.place);
        EXPECT_NEAR(map->region().span.longitudeDelta, 0.01, 1e-12);
        EXPECT_EQ(map->pointForCoordinate(c.place), centre);
        const QRect head = pinHead();
        ASSERT_FALSE(head.isEmpty()) << c.text.toStdString();
        EXPECT_NEAR(head.center().x(), centre.x(), 1);
        // The head floats above the place it marks: its lowest red pixel is over the centre, by
        // less than 26.
        EXPECT_LT(head.bottom(), centre.y());
        EXPECT_GT(head.bottom(), centre.y() - 26);
        Label *text = view_testing::findLabel(c.text);
        ASSERT_NE(text, nullptr) << c.text.toStdString();
        EXPECT_GE(text->frame().top(), centre.y());
    }
    view_testing::saveShot(QStringLiteral("map_one_pin"));

    // A pin away from the centre stands where its coordinate is: a quarter of the span north, a quarter of the height up.
    const int atCentre = pinHead().center().y();
    const LocationCoordinate place = cases[1].place;
    map->setPin({place.latitude + map->region().span.latitudeDelta / 4, place.longitude});
    EXPECT_NEAR(pinHead().center().y(), atCentre - window.bounds().height() / 4, 1);
}

TEST_F(MapViewTest, ACoordinateOutOfRangeOrNotANumberShowsNoPinAndIsLogged)
{
    const LocationCoordinate place{39.9042, 116.4074};
    const LocationCoordinate bad[] = {{90.5, 116.4}, {39.9, -181}, {kNaN, 116.4}, {39.9, kInfinity}};
    for (const LocationCoordinate &coordinate : bad) {
        // A good place first, so each bad one has a pin and a region to act on. The log is opened
        // after it and holds only the refusals.
        showPlace(place);
        ASSERT_FALSE(pinHead().isEmpty());
        const LogCapture log;
        showPlace(coordinate);
        EXPECT_FALSE(map->pinCoordinate()) << coordinate.latitude << ", " << coordinate.longitude;
        EXPECT_TRUE(pinHead().isEmpty());
        EXPECT_FALSE(view_testing::isShown(view_testing::findLabel(QStringLiteral("39.904200°N 116.407400°E"))));
        // The region and the pin each say why they were refused.
        EXPECT_EQ(log.lines().size(), 2) << log.lines().join(u'\n').toStdString();
        EXPECT_EQ(map->region().center.latitude, place.latitude);
    }
}

TEST_F(MapViewTest, TheShownRegionFollowsTheViewsShape)
{
    map->setRegion({{0, 30}, kSpan});
    map->setPin({0, 30});
    EXPECT_NEAR(map->region().span.latitudeDelta, 0.01 * 667 / 375, 1e-12);
    map->setFrame(QRectF(0, 0, 400, 100));
    // The new shape is fitted from the region as it was set, 0.01° by 0.01°. Fitting the already
    // fitted one again would keep 0.0178° of latitude and give 0.071° of longitude, growing with
    // each resize.
    EXPECT_NEAR(map->region().span.latitudeDelta, 0.01, 1e-12);
    EXPECT_NEAR(map->region().span.longitudeDelta, 0.04, 1e-12);
    EXPECT_NEAR(pinHead().center().x(), 200, 1);
    map->removePin();
    EXPECT_TRUE(pinHead().isEmpty());
    EXPECT_FALSE(map->pinCoordinate());
}
