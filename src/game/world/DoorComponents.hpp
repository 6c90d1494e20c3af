#pragma once

namespace game {

/// Registers the door, the coin and the coin's Rotator by name for scene and template files.
void RegisterDoorAndCoinComponents();

}  // namespace game
