#pragma once
// What the built-in player knows of the level's hazards: where a damage trigger can reach (a
// moving one over the whole of its path), so it never teleports into a saw, onto spikes, or to a
// point above them from which the figure would fall in. Read-only, like the shot finder.
#include "engine/core/Vector.hpp"

namespace app::autoplay_hazards {

/// Room kept around a hazard: about the reach of a standing figure's limbs from its centre.
inline constexpr float kMargin = 1.4f;
/// A standing figure's height, feet to the top of the head.
inline constexpr float kFigureHeight = 2.7f;

/// True when a figure arriving at `p` would touch a hazard there or on its fall to the ground.
bool Dangerous(engine::Vector2 p, float margin = kMargin);

}  // namespace app::autoplay_hazards
