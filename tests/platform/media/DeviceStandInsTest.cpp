/*
 * Drives the proximity sensor and the audio route through their static functions and checks what
 * they then report. That state outlives a single test, so each test puts back what later ones
 * could notice.
 */
#include "platform/media/AudioRoute.h"
#include "platform/media/ProximitySensor.h"

#include <gtest/gtest.h>

#include <QList>

TEST(ProximitySensor, ReportsChangesOnlyWhileMonitoring)
{
    QList<bool> told;
    ProximitySensor::setStateHandler([&told](bool near) { told.append(near); });
    ProximitySensor::reportState(true);
    // A report made before monitoring starts is dropped.
    EXPECT_FALSE(ProximitySensor::isNear());
    ProximitySensor::setMonitoringEnabled(true);
    ProximitySensor::reportState(true);
    // The repeated report changes nothing, so the handler isn't told again.
    ProximitySensor::reportState(true);
    EXPECT_TRUE(ProximitySensor::isNear());
    ProximitySensor::reportState(false);
    ProximitySensor::reportState(true);
    ProximitySensor::setMonitoringEnabled(false);
    // Switching monitoring off clears the near state without telling the handler.
    EXPECT_FALSE(ProximitySensor::isNear());
    // The handler holds a reference to the local list, so it must go before the list does.
    ProximitySensor::setStateHandler({});
    EXPECT_EQ(told, (QList<bool>{true, false, true}));
}

TEST(AudioRoute, KeepsTheRouteAskedFor)
{
    EXPECT_EQ(AudioRoute::route(), AudioRoute::Route::Speaker);
    AudioRoute::setRoute(AudioRoute::Route::Earpiece);
    AudioRoute::setActive(true);
    EXPECT_EQ(AudioRoute::route(), AudioRoute::Route::Earpiece);
    EXPECT_TRUE(AudioRoute::isActive());
    AudioRoute::setRoute(AudioRoute::Route::Speaker);
    AudioRoute::setActive(false);
    EXPECT_EQ(AudioRoute::route(), AudioRoute::Route::Speaker);
    EXPECT_FALSE(AudioRoute::isActive());
}
