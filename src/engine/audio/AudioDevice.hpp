#pragma once
// The audio output: OpenAL Soft, or a null device that plays nothing but keeps time, so game logic
// waiting for a clip to end runs the same headless. Single-threaded: call it from the game thread.
// Update(unscaledDt) once per frame advances the null device's clock and recycles finished
// one-shots on both. Destroy voices before their device where possible; voices left over turn silent.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioChannel.hpp"
#include "engine/audio/AudioVoice.hpp"

namespace engine {

class AudioDevice {
 public:
  /// Extra channels per device for one-shots, shared by all its voices.
  static constexpr int kMaxOneShots = 16;

  /// The null device when headless or when no OpenAL output can be opened; in the latter case one
  /// line on stderr says that sound is off. Quiets OpenAL Soft's log unless ALSOFT_LOGLEVEL is set.
  static std::unique_ptr<AudioDevice> Open(bool headless);
  static std::unique_ptr<AudioDevice> OpenNull();
  /// Null (no message) when no OpenAL output device or context can be made.
  static std::unique_ptr<AudioDevice> OpenOpenAl();

  virtual ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  virtual bool IsNull() const = 0;

  std::unique_ptr<AudioVoice> CreateVoice();

  /// Listener gain over every voice, clamped to [0, 1]; NaN is ignored.
  void SetMasterVolume(float volume);
  float MasterVolume() const { return masterVolume_; }

  /// Seconds of real time since the last call; negative and non-finite values count as 0.
  void Update(float unscaledDt);

  /// One-shot channels taken and not yet recycled by Update.
  int OneShotsInUse() const;

  /// Makes the device's copy of `clip` now (OpenAL: its buffer), so that its first play converts
  /// and uploads nothing inside a frame. The copy is freed, as any, once the clip is gone.
  virtual void Preload(const ClipRef& clip) { (void)clip; }

 protected:
  AudioDevice() { oneShots_.reserve(kMaxOneShots); }
  /// Makes every one-shot channel now (as many as CreateChannel gives), so that no sound started
  /// in play builds one. Free slots are taken first to last, so the slot a sound gets is the one
  /// it would have got had the slots been made on demand.
  void MakeOneShotRoom();
  /// May return null when the backend has no channel to spare.
  virtual std::unique_ptr<AudioChannel> CreateChannel() = 0;
  virtual void ApplyMasterVolume(float volume) = 0;
  virtual void OnUpdate(float dt) = 0;
  void ForEachChannel(const std::function<void(AudioChannel&)>& fn);
  /// Silences all voices and frees every channel. Derived destructors call it first, while their
  /// backend still stands.
  void DetachAll();

 private:
  friend class AudioVoice;
  struct OneShot {
    std::unique_ptr<AudioChannel> channel;
    const AudioVoice* owner = nullptr;  // null: free
    float volumeScale = 1.0f;
    std::uint64_t order = 0;
  };

  void Forget(AudioVoice* voice);
  void StartOneShot(const AudioVoice& voice, const ClipRef& clip, float volumeScale);
  /// Stops the voice's one-shots; with keepClips their slots keep the clips attached.
  void StopOneShots(const AudioVoice& voice, bool keepClips = false);
  void PauseOneShots(const AudioVoice& voice, bool pause);
  void RefreshOneShots(const AudioVoice& voice);
  bool OneShotsPlaying(const AudioVoice& voice) const;
  OneShot* FreeOneShot(const AudioClip* clip);

  std::vector<AudioVoice*> voices_;
  std::vector<OneShot> oneShots_;
  std::uint64_t nextOrder_ = 0;
  float masterVolume_ = 1.0f;
};

}  // namespace engine
