#pragma once
#include <cstdint>

namespace game {

/// What the game controller hands to the next level run.
struct PreGameData {
  std::int32_t worldNumber = 0;   // names the wave scenes: "{world} {wave}"
  std::int32_t totalWaves = 0;    // wave scenes in one level run
  std::int32_t playerHealth = 0;  // the player's maximum health in the level

  void Clear() { *this = PreGameData{}; }
};

}  // namespace game
