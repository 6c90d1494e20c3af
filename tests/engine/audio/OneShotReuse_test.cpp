// The one-shot pool on a backend that keeps a finished one-shot's clip attached (as OpenAL does,
// where every attach allocates): a replayed cue lands on the slot that still holds it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioDevice.hpp"

namespace engine {
namespace {

struct Log {
  int attaches = 0;
};

class KeepingChannel final : public AudioChannel {
 public:
  explicit KeepingChannel(Log& log) : log_(log) {}
  void Start(const ClipRef& clip, bool) override {
    if (clip != clip_) ++log_.attaches;
    clip_ = clip;
    state_ = clip ? State::Playing : State::Stopped;
  }
  void Stop() override {
    state_ = State::Stopped;
    clip_.reset();
  }
  void StopKeepingClip() override { state_ = State::Stopped; }
  const AudioClip* Attached() const override { return clip_.get(); }
  void Pause() override {}
  void Resume() override {}
  void SetGain(float) override {}
  void SetPitch(float) override {}
  void SetLoop(bool) override {}
  State GetState() const override { return state_; }
  float Time() const override { return 0.0f; }
  void Finish() { state_ = State::Stopped; }  // the clip played to its end

 private:
  Log& log_;
  ClipRef clip_;
  State state_ = State::Stopped;
};

class KeepingDevice final : public AudioDevice {
 public:
  KeepingDevice() {
    MakeOneShotRoom();
    making_ = false;  // voices' own channels, made later, die with their voices: not listed
  }
  ~KeepingDevice() override { DetachAll(); }
  bool IsNull() const override { return true; }
  void FinishAll() {
    for (KeepingChannel* c : channels) c->Finish();
  }
  Log log;
  std::vector<KeepingChannel*> channels;  // the one-shot slots

 protected:
  std::unique_ptr<AudioChannel> CreateChannel() override {
    auto channel = std::make_unique<KeepingChannel>(log);
    if (making_) channels.push_back(channel.get());
    return channel;
  }
  void ApplyMasterVolume(float) override {}
  void OnUpdate(float) override {}

 private:
  bool making_ = true;
};

ClipRef Clip() { return AudioClip::FromInt16("cue", std::vector<int16_t>(100, 1), 1, 1000); }

TEST(OneShotReuse, AReplayedCueTakesTheFreeSlotStillHoldingIt) {
  KeepingDevice device;
  const ClipRef a = Clip(), b = Clip(), c = Clip();
  std::unique_ptr<AudioVoice> voice = device.CreateVoice();
  for (const ClipRef& clip : {a, b, c}) voice->PlayOneShot(clip);
  EXPECT_EQ(device.log.attaches, 3);
  device.FinishAll();
  device.Update(0.02f);
  EXPECT_EQ(device.OneShotsInUse(), 0);

  // In another order, two at once, and one before Update has recycled its slot.
  voice->PlayOneShot(c);
  voice->PlayOneShot(a);
  device.FinishAll();
  voice->PlayOneShot(a);
  voice->PlayOneShot(b);
  EXPECT_EQ(device.log.attaches, 3) << "each cue went back to its own slot";

  const ClipRef d = Clip();  // a new cue takes a slot holding nothing, not another cue's
  voice->PlayOneShot(d);
  EXPECT_EQ(device.log.attaches, 4);
  device.FinishAll();
  for (const ClipRef& clip : {a, b, c, d}) voice->PlayOneShot(clip);
  EXPECT_EQ(device.log.attaches, 4);

  // A voice destroyed with its scene stops its one-shots; the slots keep their clips.
  device.FinishAll();
  voice.reset();
  voice = device.CreateVoice();
  for (const ClipRef& clip : {d, c, b, a}) voice->PlayOneShot(clip);
  EXPECT_EQ(device.log.attaches, 4);

  // A stopped voice lets go of its clips: they may be freed, and a replay attaches again.
  voice->Stop();
  for (KeepingChannel* channel : device.channels) EXPECT_EQ(channel->Attached(), nullptr);
  voice->PlayOneShot(a);
  EXPECT_EQ(device.log.attaches, 5);
}

}  // namespace
}  // namespace engine
