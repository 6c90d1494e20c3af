#pragma once
// What a browser test needs to know of the running game, as one JSON object: the active scene,
// the screen in pixels, the centre (in page points, y down) of the privacy panel's accept button,
// the menu's play button and the level's back button while each can be pressed, whether a level
// runs, the player's torso in page points and in the world, and how many arrows fly.
#include <string>

namespace app {

std::string ProbeJson();

}  // namespace app
