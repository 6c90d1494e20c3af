#pragma once
// A sound source: one clip with volume, pitch and loop, plus overlapping one-shots. Volume, pitch,
// pause and stop act on the whole voice, one-shots included, so a voice behaves as one channel.
// Made by AudioDevice::CreateVoice. A voice that outlives its device turns silent: it keeps its
// settings and reads as not playing.
#include <memory>

#include "engine/audio/AudioClip.hpp"

namespace engine {

class AudioChannel;
class AudioDevice;

class AudioVoice {
 public:
  static constexpr float kMinPitch = 0.01f;
  static constexpr float kMaxPitch = 3.0f;

  ~AudioVoice();
  AudioVoice(const AudioVoice&) = delete;
  AudioVoice& operator=(const AudioVoice&) = delete;

  /// Setting a different clip stops the one playing (one-shots go on).
  void SetClip(ClipRef clip);
  const ClipRef& Clip() const { return clip_; }
  /// Clamped to [0, 1]; NaN is ignored. Applies at once, to one-shots in flight as well.
  void SetVolume(float volume);
  float Volume() const { return volume_; }
  /// Playback rate factor, clamped to [kMinPitch, kMaxPitch]; NaN is ignored. Applies at once.
  void SetPitch(float pitch);
  float Pitch() const { return pitch_; }
  void SetLoop(bool loop);
  bool Loop() const { return loop_; }

  /// Plays the clip from its start (restarts it when playing). No clip or an empty one: nothing.
  void Play();
  /// Plays `clip` once beside whatever the voice plays, at Volume() * volumeScale. The scale is
  /// clamped to [0, 1], NaN counts as 1. The oldest one-shot of the device makes room when its pool
  /// is full.
  void PlayOneShot(const ClipRef& clip, float volumeScale = 1.0f);
  /// Stops the clip and all one-shots of this voice.
  void Stop();
  /// Pauses the clip and the one-shots playing now; UnPause resumes them where they were.
  void Pause();
  void UnPause();
  /// True while the clip or any one-shot of this voice sounds; false while paused.
  bool IsPlaying() const;
  /// True while the clip is paused.
  bool IsPaused() const;
  /// Seconds into the clip (within the current loop); 0 when stopped.
  float Time() const;

 private:
  friend class AudioDevice;
  AudioVoice(AudioDevice* device, std::unique_ptr<AudioChannel> channel);
  void Detach();

  AudioDevice* device_;
  std::unique_ptr<AudioChannel> channel_;  // null when the backend had no source to spare
  ClipRef clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
};

}  // namespace engine
