#include "platform/media/AudioRoute.h"
#include "platform/media/ProximitySensor.h"

#include <gtest/gtest.h>

TEST(ProximitySensor, IsSwitchedOnAndOffAndNeverNear)
{
    EXPECT_FALSE(ProximitySensor::isMonitoringEnabled());
    ProximitySensor::setMonitoringEnabled(true);
    EXPECT_TRUE(ProximitySensor::isMonitoringEnabled());
    EXPECT_FALSE(ProximitySensor::isNear());
    ProximitySensor::setMonitoringEnabled(false);
    EXPECT_FALSE(ProximitySensor::isMonitoringEnabled());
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
