/*
 * Keeps the switch, the last reported state and one handler for the whole program. Only changes
 * are passed on, and switching monitoring off resets the state without telling the handler.
 */
#include "platform/media/ProximitySensor.h"

namespace {

bool monitoring = false;
bool near = false;
std::function<void(bool)> stateHandler;

}  // namespace

namespace ProximitySensor {

void setMonitoringEnabled(bool enabled)
{
    monitoring = enabled;
    if (!enabled)
        near = false;
}

bool isMonitoringEnabled() { return monitoring; }

bool isNear() { return near; }

void setStateHandler(std::function<void(bool near)> handler) { stateHandler = std::move(handler); }

void reportState(bool isNear)
{
    if (!monitoring || isNear == near)
        return;
    // Stored before the call, so isNear() agrees with what the handler is told.
    near = isNear;
    if (stateHandler)
        stateHandler(near);
}

}  // namespace ProximitySensor
