#pragma once
// The game's generated UI sprites, registered by name in the sprite library:
//   "door_icon"   the exit door with its portal (the HUD's door tracker)
//   "enemy_icon"  a red target mark (the HUD's enemy trackers)
//   "disc"        a white disc (the joystick, the enemy counters)
//   "item_<id>"   every item's icon (ItemIcons)
namespace game {

/// Adds the icon maker to the texture library's makers; call once at start (idempotent).
void RegisterGameIcons();

}  // namespace game
