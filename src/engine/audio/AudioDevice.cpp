/*
 * Shares out a device's playback channels: one for each voice, and a pool of one-shot slots, at
 * most kMaxOneShots, that all voices draw on. Starting a one-shot marks its slot with the voice as
 * owner; Update clears the owner once the channel has stopped. Voices are held as raw pointers, so
 * Forget must run before a voice dies, and DetachAll cuts the link when the device goes first.
 */
#include "engine/audio/AudioDevice.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Mathf.hpp"

namespace engine {

std::unique_ptr<AudioDevice> AudioDevice::Open(bool headless) {
  if (headless) return OpenNull();
  if (auto device = OpenOpenAl()) return device;
  // Static, so the message appears once per process however often opening fails.
  static bool told = false;
  if (!told) {
    told = true;
    std::fputs("audio: no output device, sound is off\n", stderr);
  }
  return OpenNull();
}

AudioDevice::~AudioDevice() { DetachAll(); }

// The caller owns the voice; voices_ only observes it.
std::unique_ptr<AudioVoice> AudioDevice::CreateVoice() {
  std::unique_ptr<AudioVoice> voice(new AudioVoice(this, CreateChannel()));
  voices_.push_back(voice.get());
  return voice;
}

void AudioDevice::SetMasterVolume(float volume) {
  // NaN is ignored and the former volume stays.
  if (std::isnan(volume)) return;
  masterVolume_ = Mathf::Clamp01(volume);
  ApplyMasterVolume(masterVolume_);
}

void AudioDevice::Update(float unscaledDt) {
  // A negative, NaN or infinite step counts as 0, but the backend is still updated.
  OnUpdate(unscaledDt > 0.0f && std::isfinite(unscaledDt) ? unscaledDt : 0.0f);
  for (auto& shot : oneShots_) {
    // A paused one-shot is not Stopped, so it keeps its owner here and can be resumed.
    if (shot.owner && shot.channel->GetState() == AudioChannel::State::Stopped) {
      shot.channel->StopKeepingClip();
      shot.owner = nullptr;
    }
  }
}

int AudioDevice::OneShotsInUse() const {
  return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(), [](const OneShot& s) { return s.owner; }));
}

void AudioDevice::ForEachChannel(const std::function<void(AudioChannel&)>& fn) {
  for (AudioVoice* voice : voices_)
    if (voice->channel_) fn(*voice->channel_);
  for (auto& shot : oneShots_) fn(*shot.channel);
}

void AudioDevice::DetachAll() {
  for (AudioVoice* voice : voices_) voice->Detach();
  voices_.clear();
  oneShots_.clear();
}

void AudioDevice::Forget(AudioVoice* voice) {
  // Its one-shots stop; their slots keep the clips for the cues that play them next.
  StopOneShots(*voice, true);
  voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

// Fills the pool ahead of time, so that starting a one-shot need not create a channel. Ends early
// when the backend gives no more.
void AudioDevice::MakeOneShotRoom() {
  while (static_cast<int>(oneShots_.size()) < kMaxOneShots) {
    auto channel = CreateChannel();
    if (!channel) return;
    oneShots_.push_back(OneShot{.channel = std::move(channel)});
  }
}

AudioDevice::OneShot* AudioDevice::FreeOneShot(const AudioClip* clip) {
  // A slot whose sound ended counts as free even before Update recycles it. Where the backend
  // keeps clips attached, a free slot holding this clip is taken first (it plays again without
  // attaching anything), then one holding none, then the one whose clip played longest ago, so
  // the cues of a level settle into slots of their own. Otherwise the first free slot.
  auto isFree = [](const OneShot& shot) {
    return !shot.owner || shot.channel->GetState() == AudioChannel::State::Stopped;
  };
  OneShot* empty = nullptr;
  OneShot* oldest = nullptr;
  for (auto& shot : oneShots_) {
    if (!isFree(shot)) continue;
    const AudioClip* held = shot.channel->Attached();
    if (clip && held == clip) return &shot;
    if (!held && !empty) empty = &shot;
    if (held && (!oldest || shot.order < oldest->order)) oldest = &shot;
  }
  if (empty) return empty;
  if (oldest) return oldest;
  if (static_cast<int>(oneShots_.size()) < kMaxOneShots) {
    if (auto channel = CreateChannel()) {
      oneShots_.push_back(OneShot{.channel = std::move(channel)});
      return &oneShots_.back();
    }
  }
  // Every slot is busy, so the sound started first, the one with the lowest order, is cut off and
  // its slot reused. Null only when no channel could be made at all.
  if (oneShots_.empty()) return nullptr;
  return &*std::min_element(oneShots_.begin(), oneShots_.end(),
                            [](const OneShot& a, const OneShot& b) { return a.order < b.order; });
}

void AudioDevice::StartOneShot(const AudioVoice& voice, const ClipRef& clip, float volumeScale) {
  OneShot* shot = FreeOneShot(clip.get());
  if (!shot) return;
  shot->owner = &voice;
  shot->volumeScale = volumeScale;
  shot->order = nextOrder_++;
  // Gain and pitch are set before Start, because a reused slot still has those of its last sound.
  shot->channel->SetGain(voice.volume_ * volumeScale);
  shot->channel->SetPitch(voice.pitch_);
  shot->channel->Start(clip, false);
}

// With keepClips false the channels also let go of their clips, so the device buffers may be
// freed.
void AudioDevice::StopOneShots(const AudioVoice& voice, bool keepClips) {
  for (auto& shot : oneShots_) {
    if (shot.owner != &voice) continue;
    if (keepClips) shot.channel->StopKeepingClip();
    else shot.channel->Stop();
    shot.owner = nullptr;
  }
}

void AudioDevice::PauseOneShots(const AudioVoice& voice, bool pause) {
  for (auto& shot : oneShots_) {
    if (shot.owner != &voice) continue;
    if (pause)
      shot.channel->Pause();
    else
      shot.channel->Resume();
  }
}

// Each slot remembers its own scale, so a voice turned to 0.5 plays a shot scaled by 0.8 at 0.4.
void AudioDevice::RefreshOneShots(const AudioVoice& voice) {
  for (auto& shot : oneShots_) {
    if (shot.owner != &voice) continue;
    shot.channel->SetGain(voice.volume_ * shot.volumeScale);
    shot.channel->SetPitch(voice.pitch_);
  }
}

// Paused one-shots do not count as playing.
bool AudioDevice::OneShotsPlaying(const AudioVoice& voice) const {
  return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) {
    return s.owner == &voice && s.channel->GetState() == AudioChannel::State::Playing;
  });
}

}  // namespace engine
