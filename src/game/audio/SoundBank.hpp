#pragma once
// Every clip of the game, synthesized from code on first use and then shared. Sound effects are
// 44100 Hz mono, the music loops 22050 Hz mono and seamless (their last sample runs on into the
// first).
#include <span>
#include <string>

#include "engine/audio/AudioClip.hpp"

namespace game {

enum class SoundId {
  ButtonClick,
  Star,
  Coin,
  Coins,
  Purchase,
  LevelComplete,
  HandClap,
  Error,
  ArrowHitNothing1,
  ArrowHitNothing2,
  ArrowHitNothing3,
  ArrowHitCrit,
  ArrowHitEnemy,
  BowShoot,
  BowStretch1,
  BowStretch2,
  BowStretch3,
  Teleport,
  AvatarKill,
  MusicMenu,
  MusicLevel,
};

struct SoundInfo {
  SoundId id;
  const char* name;       ///< clip and file name
  float minSeconds;       ///< length bounds of the recipe
  float maxSeconds;
  bool loop;              ///< seamless music loop: no edge fades
};

class SoundBank {
 public:
  /// Every recipe, in SoundId order.
  static std::span<const SoundInfo> All();
  static const SoundInfo& Info(SoundId id);
  /// The clip, synthesized on the first call for that id. Never null.
  static engine::ClipRef Get(SoundId id);
  /// How many clips the cache holds.
  static int CachedCount();
  /// Renders a fresh copy without touching the cache (tools, tests).
  static engine::ClipRef Synthesize(SoundId id);
};

/// Renders every clip to `folder`/NAME.wav (the folder is created). False with `error` set on the
/// first file that cannot be written.
bool WriteSoundBank(const std::string& folder, std::string* error = nullptr);

}  // namespace game
