/*
 * Pushes the map screen onto a navigation root and reads the outcome back from its map view: the
 * region, the pin and the point at which the place is drawn. show() builds and pushes a screen,
 * expectCentredOn() compares the map with a place, and the tests run the two after opening a
 * screen and after moving it elsewhere. The last test taps the back control and waits for the
 * screen to be destroyed. The tests share the fixture's navigation stack, so a screen has to be
 * popped before the stack is back at its root.
 */
#include "customer_service/HDLocationViewController.h"

#include "customer_service/CustomButton.h"
#include "platform/views/Animation.h"
#include "platform/views/MapView.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "platform/views/testing/ViewTesting.h"
#include "tests/support/NavigationRootTest.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QPointer>

namespace {

class LocationScreenTest : public NavigationRootTest {
protected:
    // The returned pointer is borrowed. Popping the screen leads to its destruction, as the back
    // control test shows, so it must not be used after a pop.
    HDLocationViewController *show(const LocationCoordinate &place)
    {
        HDLocationViewController *map = HDLocationViewController::initWithLocation(place);
        navigation->pushViewController(map, true);
        return map;
    }
    static void expectCentredOn(const MapView *mapView, const LocationCoordinate &place)
    {
        const MapRegion region = mapView->region();
        EXPECT_NEAR(region.center.latitude, place.latitude, 1e-9);
        EXPECT_NEAR(region.center.longitude, place.longitude, 1e-9);
        // Fitted to the view's shape: one axis spans 0.01°, the other at least that.
        EXPECT_NEAR(std::min(region.span.latitudeDelta, region.span.longitudeDelta), 0.01, 1e-9);
        EXPECT_GE(std::max(region.span.latitudeDelta, region.span.longitudeDelta), 0.01);
        // Guards the dereferences below. A failed ASSERT returns from this helper only; the
        // calling test goes on.
        ASSERT_TRUE(mapView->pinCoordinate());
        EXPECT_NEAR(mapView->pinCoordinate()->latitude, place.latitude, 1e-9);
        EXPECT_NEAR(mapView->pinCoordinate()->longitude, place.longitude, 1e-9);
        // The pin stands at the middle of the map.
        const QPointF pin = mapView->pointForCoordinate(place);
        EXPECT_NEAR(pin.x(), mapView->bounds().center().x(), 0.5);
        EXPECT_NEAR(pin.y(), mapView->bounds().center().y(), 0.5);
    }

};

}  // namespace

TEST_F(LocationScreenTest, TheMapIsCentredOnThePlaceWithOnePin)
{
    // The places lie in both hemispheres on both axes. The last one is near two edges: with a span
    // of 0.01° its region reaches down to latitude -0.001 and across to longitude 180.003, and the
    // centre must still not shift.
    const LocationCoordinate places[] = {{39.908722, 116.397499}, {-33.856784, 151.215297}, {64.1466, -21.9426},
                                         {0.004, 179.998}};
    for (const LocationCoordinate &place : places) {
        SCOPED_TRACE(QStringLiteral("%1, %2").arg(place.latitude).arg(place.longitude).toStdString());
        HDLocationViewController *map = show(place);
        EXPECT_NEAR(map->currentLocationCoordinate().latitude, place.latitude, 1e-12);
        expectCentredOn(map->mapView(), place);
        navigation->popViewController(false);
    }
}

// Moving to another place takes the pin along: still one, at the new place.
TEST_F(LocationScreenTest, MovingToAnotherPlaceMovesTheOnePin)
{
    HDLocationViewController *map = show({31.2304, 121.4737});
    map->removeToLocation({22.5431, 114.0579});
    expectCentredOn(map->mapView(), {22.5431, 114.0579});
    EXPECT_NEAR(map->currentLocationCoordinate().longitude, 114.0579, 1e-12);
    view_testing::saveShot(QStringLiteral("service-map"));
}

TEST_F(LocationScreenTest, TheBackControlPopsTheMap)
{
    // A QPointer turns null when the screen is destroyed, which is what the wait below looks for.
    // A plain pointer would dangle there.
    QPointer<HDLocationViewController> map = show({39.9, 116.4});
    CustomButton *back = map->backButton();
    EXPECT_EQ(back->title(), QStringLiteral("位置"));
    EXPECT_EQ(back->frame().size(), QSizeF(190, 29));
    ASSERT_TRUE(view_testing::tap(back));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !map; }));
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}
