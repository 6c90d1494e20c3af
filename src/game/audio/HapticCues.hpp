#pragma once
// The game's haptic cues, by where they happen. All go through the haptics service, which stays
// silent while vibration is switched off.
#include "platform/Haptics.hpp"

namespace game::HapticCues {

/// Button clicks and a coin reaching the player.
inline void Soft() { platform::Haptics::Current().Impact(platform::HapticType::Soft); }
/// Presses, releases, teleports and arrow removal in the input modes; the free-roam jump.
inline void Light() { platform::Haptics::Current().Impact(platform::HapticType::Light); }
/// The player's health changing.
inline void Medium() { platform::Haptics::Current().Impact(platform::HapticType::Medium); }
/// The free-roam character being stunned.
inline void Heavy() { platform::Haptics::Current().Impact(platform::HapticType::Heavy); }

}  // namespace game::HapticCues
