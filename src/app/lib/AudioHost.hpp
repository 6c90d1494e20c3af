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

  /// Silences the output while the app is paused, restoring the volume it had.
  void SetPaused(bool paused);

  void EndFrame() override;

 private:
  std::unique_ptr<engine::AudioDevice> device_;
  float volumeBeforePause_ = 1.0f;
  bool paused_ = false;
};

}  // namespace app
