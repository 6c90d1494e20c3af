#pragma once
// The game's sound: one music channel, two effect channels, the named cues and the two volume
// settings. Every operation is static and acts on the registered instance; with none registered
// they do nothing (volumes are still stored). Clips left empty are taken from the SoundBank on
// first use, so a scene only sets the clips it wants to replace.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Tween.hpp"
#include "game/audio/AudioSource.hpp"
#include "game/audio/SoundBank.hpp"

namespace game {

class AudioManager : public engine::Component {
 public:
  ENGINE_COMPONENT(AudioManager)

  static constexpr float kDefaultVolume = 0.5f;
  static constexpr float kSongFade = 0.2f;  // seconds, unscaled

  static inline AudioManager* Instance = nullptr;

  /// The output the sources are made on; set by whoever opens the device, before the manager is
  /// created. Null: a process-wide null device made on demand.
  static inline engine::AudioDevice* device = nullptr;
  static engine::AudioDevice& Device();

  /// Wall clock in seconds for the coin chain; any monotonic origin.
  static inline std::function<double()> clock;

  // Channels, made in Awake.
  std::unique_ptr<AudioSource> musicSource;
  std::unique_ptr<AudioSource> sfxSource;
  std::unique_ptr<AudioSource> sfxSourcePitch;

  engine::ClipRef buttonClip, starClip, coinClip, coinsClip, purchaseClip, levelComplete, handClap, errorClip;
  std::vector<engine::ClipRef> arrowHitNothing;
  engine::ClipRef arrowHitCrit, arrowHitEnemy, bowShoot;
  std::vector<engine::ClipRef> bowStrech;
  engine::ClipRef teleport, avatarKill;
  std::vector<engine::ClipRef> songs;

  /// The music channel's own scene setting: start a song when the manager starts.
  bool musicPlayOnStart = false;
  /// Scene value: the songs by sound-bank name ("music_menu"); they fill `songs` when the manager
  /// wakes. Unknown names are reported and skipped.
  std::vector<std::string> songNames;

  // Coin-collect chain, global across scenes.
  static inline float _collectPitch = 1.0f;
  static inline double _lastCollect = -std::numeric_limits<double>::infinity();

  void Fields(engine::FieldVisitor& v) override {
    v("musicPlayOnStart", musicPlayOnStart);
    v("songs", songNames);
  }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Volumes: read from the settings store (default 0.5); setters apply and store.
  static float GetSFXVolume();
  static float GetMusicVolume();
  static void SetSFXVolume(float v);
  static void SetMusicVolume(float v);

  // Music.
  static void PlayNewSong();
  static void StopSong(bool fade = true);
  static void PauseSong(bool fade = true);
  static void UnpauseSong(bool fade = true);
  static void CompleteSongFade();

  // Cues.
  static void PlayButtonClick();
  static void PlayError();
  static void PlayStar();
  static void PlayCoin();
  static void PlayCoins();
  static void PlayCollectCoin();
  static void PlayPurchase();
  static void PlayLevelComplete();
  static void PlayHandClap();
  static void PlayArrowHitNothing();
  static void PlayArrowHitCrit();
  static void PlayArrowHitEnemy();
  static void PlayBowShoot();
  static void PlayBowStrech();
  static void PlayTeleport();
  static void PlayAvatarKill();

 private:
  void PlayClip(const engine::ClipRef& clip);
  void PlayRandomClip(const std::vector<engine::ClipRef>& clips);
  void PlayClipPitched(const engine::ClipRef& clip, float minPitch, float maxPitch);
  /// Replaces any running music fade; `onEnd` runs when it completes (not when replaced).
  void FadeMusic(float target, float duration, std::function<void()> onEnd);
  /// The field, filled from the bank when empty.
  static const engine::ClipRef& Resolve(engine::ClipRef& field, SoundId id);
  static const std::vector<engine::ClipRef>& Resolve(std::vector<engine::ClipRef>& field,
                                                     std::initializer_list<SoundId> ids);
  const std::vector<engine::ClipRef>& ArrowHitNothingClips();
  const std::vector<engine::ClipRef>& BowStretchClips();

  engine::Tween musicFade_;
};

}  // namespace game
