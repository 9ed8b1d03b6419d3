#pragma once

// The proximity sensor, which a desktop does not have: it can be switched
// on and off, and never reports that something is near.
namespace ProximitySensor {

void setMonitoringEnabled(bool enabled);
bool isMonitoringEnabled();
bool isNear();

}  // namespace ProximitySensor
