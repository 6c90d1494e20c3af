// Runs on OpenAL Soft's null output, which mixes in real time without a sound card; skipped where
// even that cannot be opened.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioDevice.hpp"
#include "support/CountingNew.hpp"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

ClipRef Tone(float seconds, int channels = 1) {
  const int rate = 22050;
  std::vector<float> samples(static_cast<std::size_t>(seconds * rate) * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(static_cast<float>(i) * 0.1f);
  return AudioClip::FromFloat("tone", std::move(samples), channels, rate);
}

class OpenAlAudioTest : public testing::Test {
 protected:
  // OpenAL Soft reads its driver list once per process, at its first call.
  static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }

  void SetUp() override {
    device = AudioDevice::Open(false);
    if (device->IsNull()) GTEST_SKIP() << "OpenAL Soft null output not available";
  }

  // Polls in real time, calling Update as a frame loop would; seconds waited until `done` or the limit.
  template <class Done>
  float WaitUntil(Done done, float limit) {
    const auto start = Clock::now();
    while (!done() && std::chrono::duration<float>(Clock::now() - start).count() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      device->Update(0.005f);
    }
    return std::chrono::duration<float>(Clock::now() - start).count();
  }

  std::unique_ptr<AudioDevice> device;
};

TEST_F(OpenAlAudioTest, ClipPlaysThenEnds) {
  auto voice = device->CreateVoice();
  voice->SetClip(Tone(0.15f));
  voice->SetVolume(0.5f);
  voice->SetPitch(1.2f);
  voice->Play();
  EXPECT_TRUE(voice->IsPlaying());
  const float waited = WaitUntil([&] { return !voice->IsPlaying(); }, 3.0f);
  EXPECT_FALSE(voice->IsPlaying());
  EXPECT_GT(waited, 0.05f);  // did not end at once
  EXPECT_EQ(voice->Time(), 0.0f);
}

TEST_F(OpenAlAudioTest, OneShotsOverlapAndAreRecycled) {
  auto voice = device->CreateVoice();
  voice->PlayOneShot(Tone(0.1f, 2));
  voice->PlayOneShot(Tone(0.1f), 0.5f);  // clips die with their one-shot; buffers must outlive the play
  EXPECT_EQ(device->OneShotsInUse(), 2);
  EXPECT_TRUE(voice->IsPlaying());
  WaitUntil([&] { return device->OneShotsInUse() == 0; }, 3.0f);
  EXPECT_EQ(device->OneShotsInUse(), 0);
  EXPECT_FALSE(voice->IsPlaying());
}

// The one-shot sources are made with the device and a preloaded clip has its buffer: the first
// sound effects of play take no heap block on our side.
TEST_F(OpenAlAudioTest, FirstOneShotsOfAPreloadedClipTakeNoHeapBlock) {
  auto voice = device->CreateVoice();
  const ClipRef clip = Tone(0.1f);
  device->Preload(clip);
  device->Preload(nullptr);  // nothing to do
  allocations = 0;
  counting = true;
  for (int i = 0; i < AudioDevice::kMaxOneShots; ++i) voice->PlayOneShot(clip, 0.5f);
  counting = false;
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(device->OneShotsInUse(), AudioDevice::kMaxOneShots);
  WaitUntil([&] { return device->OneShotsInUse() == 0; }, 3.0f);
  EXPECT_EQ(device->OneShotsInUse(), 0);
}

TEST_F(OpenAlAudioTest, PauseHoldsPositionAndLoopKeepsPlaying) {
  auto voice = device->CreateVoice();
  voice->SetClip(Tone(0.2f));
  voice->SetLoop(true);
  voice->Play();
  WaitUntil([&] { return voice->Time() > 0.05f; }, 3.0f);
  voice->Pause();
  const float held = voice->Time();
  EXPECT_GT(held, 0.0f);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(voice->IsPlaying());
  EXPECT_FLOAT_EQ(voice->Time(), held);
  voice->UnPause();
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // two loops' worth
  EXPECT_TRUE(voice->IsPlaying());
  EXPECT_LT(voice->Time(), 0.2f + 1e-3f);
  voice->Stop();
  EXPECT_FALSE(voice->IsPlaying());
  device->SetMasterVolume(0.3f);
  EXPECT_FLOAT_EQ(device->MasterVolume(), 0.3f);
}

}  // namespace
}  // namespace engine
