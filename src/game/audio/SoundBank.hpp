#pragma once
// Every clip of the game, synthesized from code and then shared. The game has the whole bank made
// on worker threads while the splash shows (Prepare) and waits for it before the menu
// (WaitUntilReady), so no clip is made inside a frame of play; a clip asked for earlier is made
// on the spot, or waited for if a worker has it in hand. Sound effects are
// 44100 Hz mono, the music loops 22050 Hz mono and seamless (their last sample runs on into the
// first).
#include <span>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioDevice.hpp"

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
  /// Starts making every clip not yet made on `threads` worker threads (at least one); returns at
  /// once. A second call while they work, or once the bank is whole, does nothing.
  static void Prepare(int threads = 2);
  /// Blocks until every clip is made (making the rest on this thread if Prepare was never called).
  static void WaitUntilReady();
  /// Blocks until the bank is whole, then has `device` make its copy of every clip.
  static void UploadTo(engine::AudioDevice& device);
  /// Renders a fresh copy without touching the cache (tools, tests).
  static engine::ClipRef Synthesize(SoundId id);
};

/// Renders every clip to `folder`/NAME.wav (the folder is created). False with `error` set on the
/// first file that cannot be written.
bool WriteSoundBank(const std::string& folder, std::string* error = nullptr);

}  // namespace game
