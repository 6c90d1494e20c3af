#pragma once
// One 64-bit number for the state a run ends in, to tell whether two runs (a recording and its
// replay) ended the same: FNV-1a over the exact bits of every 2D body's position, rotation and
// velocities in object order, every avatar's health, the active scene, the profile's level
// progress and the profile text as stored. Equal runs give equal hashes on any machine with the
// same build; any drift in a single body's last bit changes it.
#include <cstdint>
#include <string>

namespace app {

/// Of the running engine (Engine::Get()); the settings store that is current and the game
/// controller, when there is one.
uint64_t ComputeStateHash();
/// "state hash: " and 16 hex digits.
std::string StateHashLine(uint64_t hash);

}  // namespace app
