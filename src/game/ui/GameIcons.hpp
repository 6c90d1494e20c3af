#pragma once
// The game's generated UI sprites, registered by name in the sprite library:
//   "door_icon"   the exit door with its portal (the HUD's door tracker)
//   "enemy_icon"  a red target mark (the HUD's enemy trackers)
//   "disc"        a white disc (the joystick, the enemy counters)
//   "hand"        a hand pointing up, fingertip at (0.41, 0.95) of the sprite (the tutorial)
//   "item_<id>"   every item's icon (ItemIcons)
//   "coin", "gem", "trophy"  the currencies, also the sheet "currency" (the labels' default, so
//                 "<sprite=0>" is the coin)
//   "tab_on", "tab_off"      the navigation tabs' faces
//   "lock"        a padlock
namespace game {

inline constexpr const char* kCoinSprite = "coin";
inline constexpr const char* kGemSprite = "gem";
inline constexpr const char* kTrophySprite = "trophy";
inline constexpr const char* kCurrencySheet = "currency";
inline constexpr const char* kTabOnSprite = "tab_on";
inline constexpr const char* kTabOffSprite = "tab_off";
inline constexpr const char* kLockSprite = "lock";

/// Adds the icon maker to the texture library's makers; call once at start (idempotent).
void RegisterGameIcons();

}  // namespace game
