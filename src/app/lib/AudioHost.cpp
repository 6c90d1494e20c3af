/*
 * Owns the audio device and shapes its master volume around pauses. Pausing fades out by blocking
 * the caller; returning only arms a countdown, which EndFrame then runs down through Advance in
 * unscaled time.
 */
#include "app/lib/AudioHost.hpp"

#include <algorithm>
#include <chrono>
#include <thread>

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
    // Paused again halfway through a fade-in to 0.8, the device reads 0.4; storing that would make
    // every later return quieter, so 0.8 is kept.
    if (fadeIn_ <= 0.0f) volumeBeforePause_ = device_->MasterVolume();  // else it fades from part-way
    fadeIn_ = 0.0f;
    constexpr int kSteps = 10;
    const float from = device_->MasterVolume();
    for (int i = 1; i <= kSteps && !device_->IsNull(); ++i) {
      device_->SetMasterVolume(from * (1.0f - static_cast<float>(i) / kSteps));
      std::this_thread::sleep_for(std::chrono::duration<float>(kPauseFade / kSteps));
    }
    device_->SetMasterVolume(0.0f);
  } else {
    fadeIn_ = kPauseFade;
  }
}

void AudioHost::Advance(float realDt) {
  // The negated comparison turns away NaN as well as negative times.
  if (paused_ || fadeIn_ <= 0.0f || !(realDt >= 0.0f)) return;
  fadeIn_ = std::max(0.0f, fadeIn_ - realDt);
  device_->SetMasterVolume(volumeBeforePause_ * (1.0f - fadeIn_ / kPauseFade));
}

void AudioHost::EndFrame() {
  Advance(engine::Time::unscaledDeltaTime());
  device_->Update(engine::Time::unscaledDeltaTime());
}

}  // namespace app
