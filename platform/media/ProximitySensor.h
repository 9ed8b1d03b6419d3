#pragma once
#include <functional>

// The proximity sensor, which a desktop does not have: it can be switched
// on and off, and reports only what the device layer tells it.
namespace ProximitySensor {

void setMonitoringEnabled(bool enabled);
bool isMonitoringEnabled();
bool isNear();
// Told each change of the state while monitoring is on. Main thread.
void setStateHandler(std::function<void(bool near)> handler);
// The device's sensor saw something come near or go; ignored while monitoring is off.
void reportState(bool near);

}  // namespace ProximitySensor
