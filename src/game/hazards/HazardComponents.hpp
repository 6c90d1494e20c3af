#pragma once

namespace game {

/// Registers the hazards, the breakable props, the death border and the obstacle movers by name
/// for scene and template files.
void RegisterHazardComponents();

}  // namespace game
