/*
 * Passes a voice's settings and commands down two paths: to its own channel for the clip, and to
 * the device for the one-shots started on its behalf. Either pointer can be null, so it is checked
 * before use. Without a channel one-shots still reach the device; after Detach both are gone and
 * only the settings remain.
 */
#include "engine/audio/AudioVoice.hpp"

#include <cmath>

#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Mathf.hpp"

namespace engine {

AudioVoice::AudioVoice(AudioDevice* device, std::unique_ptr<AudioChannel> channel)
    : device_(device), channel_(std::move(channel)) {
  if (channel_) {
    channel_->SetGain(volume_);
    channel_->SetPitch(pitch_);
  }
}

AudioVoice::~AudioVoice() {
  if (device_) device_->Forget(this);
}

// Clearing device_ also keeps the destructor from calling Forget on a device that no longer
// exists.
void AudioVoice::Detach() {
  channel_.reset();
  device_ = nullptr;
}

void AudioVoice::SetClip(ClipRef clip) {
  if (clip == clip_) return;
  if (channel_) channel_->Stop();
  clip_ = std::move(clip);
}

void AudioVoice::SetVolume(float volume) {
  if (std::isnan(volume)) return;
  volume_ = Mathf::Clamp01(volume);
  if (channel_) channel_->SetGain(volume_);
  // The gain of a running one-shot depends on this volume too: 0.5 here with a scale of 0.5 plays
  // at 0.25.
  if (device_) device_->RefreshOneShots(*this);
}

void AudioVoice::SetPitch(float pitch) {
  if (std::isnan(pitch)) return;
  pitch_ = Mathf::Clamp(pitch, kMinPitch, kMaxPitch);
  if (channel_) channel_->SetPitch(pitch_);
  if (device_) device_->RefreshOneShots(*this);
}

void AudioVoice::SetLoop(bool loop) {
  loop_ = loop;
  if (channel_) channel_->SetLoop(loop);
}

void AudioVoice::Play() {
  if (!channel_) return;
  if (!clip_ || clip_->IsEmpty()) {
    channel_->Stop();
    return;
  }
  channel_->Start(clip_, loop_);
}

void AudioVoice::PlayOneShot(const ClipRef& clip, float volumeScale) {
  if (!device_ || !clip || clip->IsEmpty()) return;
  if (std::isnan(volumeScale)) volumeScale = 1.0f;
  device_->StartOneShot(*this, clip, Mathf::Clamp01(volumeScale));
}

void AudioVoice::Stop() {
  if (channel_) channel_->Stop();
  if (device_) device_->StopOneShots(*this);
}

void AudioVoice::Pause() {
  if (channel_) channel_->Pause();
  if (device_) device_->PauseOneShots(*this, true);
}

void AudioVoice::UnPause() {
  if (channel_) channel_->Resume();
  if (device_) device_->PauseOneShots(*this, false);
}

// A paused clip does not settle the answer: a one-shot started after Pause can make this true
// while IsPaused is true as well.
bool AudioVoice::IsPlaying() const {
  if (channel_ && channel_->GetState() == AudioChannel::State::Playing) return true;
  return device_ && device_->OneShotsPlaying(*this);
}

bool AudioVoice::IsPaused() const { return channel_ && channel_->GetState() == AudioChannel::State::Paused; }

float AudioVoice::Time() const { return channel_ ? channel_->Time() : 0.0f; }

}  // namespace engine
