// The device without output. Each channel keeps a simulated play position advanced by Update, so
// IsPlaying, Time and loops behave as on real output, at frame granularity.
#include <cmath>

#include "engine/audio/AudioDevice.hpp"

namespace engine {

namespace {

class NullChannel final : public AudioChannel {
 public:
  void Start(const ClipRef& clip, bool loop) override {
    loop_ = loop;
    position_ = 0.0f;
    clip_ = clip && !clip->IsEmpty() ? clip : nullptr;
    state_ = clip_ ? State::Playing : State::Stopped;
  }
  void Stop() override {
    state_ = State::Stopped;
    position_ = 0.0f;
    clip_.reset();
  }
  void Pause() override {
    if (state_ == State::Playing) state_ = State::Paused;
  }
  void Resume() override {
    if (state_ == State::Paused) state_ = State::Playing;
  }
  void SetGain(float) override {}
  void SetPitch(float pitch) override { pitch_ = pitch; }
  void SetLoop(bool loop) override { loop_ = loop; }
  State GetState() const override { return state_; }
  float Time() const override { return state_ == State::Stopped ? 0.0f : position_; }

  void Advance(float dt) {
    if (state_ != State::Playing) return;
    position_ += dt * pitch_;
    const float length = clip_->Length();
    if (position_ < length) return;
    if (loop_)
      position_ = std::fmod(position_, length);
    else
      Stop();
  }

 private:
  ClipRef clip_;  // non-null and non-empty while playing or paused
  State state_ = State::Stopped;
  float position_ = 0.0f;  // seconds into the clip
  float pitch_ = 1.0f;
  bool loop_ = false;
};

class NullAudioDevice final : public AudioDevice {
 public:
  // Its channels cost a few bytes each: all are made with the device.
  NullAudioDevice() { MakeOneShotRoom(); }
  ~NullAudioDevice() override { DetachAll(); }
  bool IsNull() const override { return true; }

 protected:
  std::unique_ptr<AudioChannel> CreateChannel() override { return std::make_unique<NullChannel>(); }
  void ApplyMasterVolume(float) override {}
  void OnUpdate(float dt) override {
    ForEachChannel([dt](AudioChannel& channel) { static_cast<NullChannel&>(channel).Advance(dt); });
  }
};

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::OpenNull() { return std::make_unique<NullAudioDevice>(); }

}  // namespace engine
