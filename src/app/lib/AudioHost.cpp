#include "app/lib/AudioHost.hpp"

#include "engine/core/Time.hpp"

namespace app {
namespace {
AudioHost* g_host = nullptr;
}

AudioHost::AudioHost(bool silent) : device_(engine::AudioDevice::Open(silent)) { g_host = this; }

AudioHost::~AudioHost() {
  if (g_host == this) g_host = nullptr;
}

engine::AudioDevice* AudioHost::Device() { return g_host ? g_host->device_.get() : nullptr; }

void AudioHost::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) {
    volumeBeforePause_ = device_->MasterVolume();
    device_->SetMasterVolume(0.0f);
  } else {
    device_->SetMasterVolume(volumeBeforePause_);
  }
}

void AudioHost::EndFrame() { device_->Update(engine::Time::unscaledDeltaTime()); }

}  // namespace app
