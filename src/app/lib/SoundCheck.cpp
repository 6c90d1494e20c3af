/*
 * Plays a fixed list of sound cues and then two music loops through a temporary AudioManager,
 * printing each name so a listener can match it to what is heard. RunSoundCheck points the manager
 * at the given device, steps the engine between sounds with a Stepper, and puts the previous
 * device back on each way out. It returns 0 when the list has been played and 2 when the manager
 * could not be set up.
 */
#include "app/lib/SoundCheck.hpp"

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/audio/AudioManager.hpp"
#include "game/audio/SoundBank.hpp"

namespace app {
namespace {
using game::AudioManager;

constexpr float kCueGap = 0.8f;     // seconds between cues
constexpr float kSongLength = 4.0f;  // seconds of each music loop
constexpr float kStepDt = 1.0f / 60.0f;

struct Cue {
  const char* name;
  void (*play)();
};

// Played from top to bottom. An entry must be callable without arguments, since only a plain
// function pointer is kept.
constexpr Cue kCues[] = {
    {"PlayButtonClick", AudioManager::PlayButtonClick},
    {"PlayError", AudioManager::PlayError},
    {"PlayStar", AudioManager::PlayStar},
    {"PlayCoin", AudioManager::PlayCoin},
    {"PlayCoins", AudioManager::PlayCoins},
    {"PlayCollectCoin", AudioManager::PlayCollectCoin},
    {"PlayPurchase", AudioManager::PlayPurchase},
    {"PlayLevelComplete", AudioManager::PlayLevelComplete},
    {"PlayHandClap", AudioManager::PlayHandClap},
    {"PlayArrowHitNothing", AudioManager::PlayArrowHitNothing},
    {"PlayArrowHitCrit", AudioManager::PlayArrowHitCrit},
    {"PlayArrowHitEnemy", AudioManager::PlayArrowHitEnemy},
    {"PlayBowShoot", AudioManager::PlayBowShoot},
    {"PlayBowStrech", AudioManager::PlayBowStrech},
    {"PlayTeleport", AudioManager::PlayTeleport},
    {"PlayAvatarKill", AudioManager::PlayAvatarKill},
};

/// Runs engine frames for `seconds`: paced by the wall clock when sound is heard, else at once.
class Stepper {
 public:
  Stepper(engine::Engine& e, bool realTime) : engine_(e), realTime_(realTime), last_(Clock::now()) {}
  void Run(float seconds) {
    if (!realTime_) {
      // The time is tested before each frame, so Run(kStepDt) gives exactly one frame and a cue
      // gap of 0.8 s about 48, without any waiting.
      for (float t = 0.0f; t < seconds; t += kStepDt) engine_.Frame(kStepDt);
      return;
    }
    auto end = Clock::now() + std::chrono::duration<float>(seconds);
    while (Clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      auto now = Clock::now();
      // The delta is measured from the last frame, even one in an earlier Run, so time spent
      // between two calls is passed on to the engine.
      engine_.Frame(std::chrono::duration<float>(now - last_).count());
      last_ = now;
    }
  }

 private:
  using Clock = std::chrono::steady_clock;
  engine::Engine& engine_;
  bool realTime_;
  Clock::time_point last_;
};

void Say(const char* line) {
  std::puts(line);
  // Flushed at once so the name shows up with its sound even when the output is piped.
  std::fflush(stdout);
}
}  // namespace

int RunSoundCheck(engine::Engine& e, engine::AudioDevice& device) {
  engine::AudioDevice* previous = AudioManager::device;
  // Set before the component is added, so the manager finds this device from its first moment.
  AudioManager::device = &device;
  if (AudioManager::Instance) {
    std::fprintf(stderr, "blinkbow: sound check: an audio manager is already running\n");
    AudioManager::device = previous;
    return 2;
  }
  engine::SceneObject* host = e.ActiveScene().CreateObject("Sound Check");
  auto* manager = host->AddComponent<AudioManager>();
  if (AudioManager::Instance != manager) {
    std::fprintf(stderr, "blinkbow: sound check: the audio manager did not start\n");
    AudioManager::device = previous;
    return 2;
  }
  Stepper step(e, !device.IsNull());
  // Gives the new manager a few frames before the first cue.
  step.Run(0.1f);
  for (const Cue& cue : kCues) {
    Say(cue.name);
    cue.play();
    step.Run(kCueGap);
  }
  for (game::SoundId song : {game::SoundId::MusicMenu, game::SoundId::MusicLevel}) {
    std::printf("music %s\n", game::SoundBank::Info(song).name);
    std::fflush(stdout);
    // With a single entry in the list, PlayNewSong has no other song to pick.
    manager->songs = {game::SoundBank::Get(song)};
    AudioManager::PlayNewSong();
    step.Run(kSongLength);
    AudioManager::StopSong(true);
    // Waits a tenth of a second longer than the fade, so one song has ended before the next
    // begins.
    step.Run(AudioManager::kSongFade + 0.1f);
  }
  e.Destroy(host);
  // One more step runs after Destroy while the device is still set; the old pointer returns only
  // afterwards.
  step.Run(kStepDt);
  AudioManager::device = previous;
  return 0;
}

}  // namespace app
