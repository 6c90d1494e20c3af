#pragma once
// The app's audio output: opened once per run and advanced at the end of every frame with the
// real frame time. The game's audio reaches it through Device().
#include <memory>

#include "engine/audio/AudioDevice.hpp"
#include "engine/core/EngineSystem.hpp"

namespace app {

class AudioHost final : public engine::EngineSystem {
 public:
  /// silent: the null device (headless runs, screenshots), which keeps time but plays nothing.
  explicit AudioHost(bool silent);
  ~AudioHost() override;
  AudioHost(const AudioHost&) = delete;
  AudioHost& operator=(const AudioHost&) = delete;

  /// The device of the running app, or null when none is open.
  static engine::AudioDevice* Device();
  engine::AudioDevice& device() { return *device_; }

  /// Seconds of real time over which the output fades out on a pause and back in on return.
  static constexpr float kPauseFade = 0.2f;

  /// Fades the output out while the app pauses (returning once it is silent: no frames run in a
  /// pause to carry a fade) and back in to the volume it had over the first frames after it.
  void SetPaused(bool paused);

  /// Moves the fade-in on by `realDt` seconds.
  void Advance(float realDt);
  void EndFrame() override;

 private:
  std::unique_ptr<engine::AudioDevice> device_;
  float volumeBeforePause_ = 1.0f;
  bool paused_ = false;
  float fadeIn_ = 0.0f;  // seconds of the fade-in still to run
};

}  // namespace app
