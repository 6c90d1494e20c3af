#pragma once
#include <cstdint>

#include "game/profile/MatchRecords.hpp"

namespace game {

/// What a level run hands back: this match's records and the state carried between wave scenes.
struct PostGameData {
  MatchRecords matchRecords;     // this match, kept up to date by the level controller
  MatchRecords previousRecords;  // the profile's records when the level started
  std::int32_t waveNumber = 0;   // wave scenes of this run started so far
  std::int32_t playerHealth = 0;  // current health, carried from one wave scene to the next
  std::int32_t coinsCollected = 0;  // credited to the profile by the result screens

  void Clear() { *this = PostGameData{}; }
};

}  // namespace game
