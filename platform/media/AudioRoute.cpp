/*
 * Keeps the route and the active flag in two plain variables; setting them switches no device
 * here.
 */
#include "platform/media/AudioRoute.h"

namespace {

AudioRoute::Route current = AudioRoute::Route::Speaker;
bool active = false;

}  // namespace

namespace AudioRoute {

void setRoute(Route route) { current = route; }

Route route() { return current; }

void setActive(bool isOn) { active = isOn; }

bool isActive() { return active; }

}  // namespace AudioRoute
