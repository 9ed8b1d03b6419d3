#pragma once

// Where voice is heard: the earpiece (playing and recording) or the
// speaker (playing). A desktop has one output; the choice is kept and read
// back.
namespace AudioRoute {

enum class Route { Speaker, Earpiece };

void setRoute(Route route);
Route route();
void setActive(bool active);
bool isActive();

}  // namespace AudioRoute
