#pragma once
#include <cstdint>

namespace game {

/// Best-of values of one match (or over all matches, in the profile).
struct MatchRecords {
  std::int32_t maxDamage = 0;     // damage dealt in one match
  std::int32_t maxCrits = 0;      // critical hits in one match
  std::int32_t maxHitCombos = 0;  // best hit combo in one match

  bool operator==(const MatchRecords&) const = default;
};

}  // namespace game
