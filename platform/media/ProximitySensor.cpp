#include "platform/media/ProximitySensor.h"

namespace {

bool monitoring = false;

}  // namespace

namespace ProximitySensor {

void setMonitoringEnabled(bool enabled) { monitoring = enabled; }

bool isMonitoringEnabled() { return monitoring; }

bool isNear() { return false; }

}  // namespace ProximitySensor
