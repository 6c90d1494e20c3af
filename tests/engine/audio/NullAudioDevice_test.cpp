/*
 * Drives a null audio device with hand-fed time steps and checks what its voices report. A voice
 * has one clip of its own plus one-shots drawn from a pool that the device's voices share.
 * Playback moves on through Update, so a test runs some frames and then reads the state. Checks
 * near a clip's end leave a margin of a frame or more, because time advances in steps of 0.02 s.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioDevice.hpp"
#include "support/CountingNew.hpp"

namespace engine {
namespace {

// A mono clip of `seconds` at 1 kHz.
ClipRef Clip(float seconds) {
  // At 1000 Hz a sample is a millisecond, and lround keeps a float product just under a whole
  // number from losing one.
  return AudioClip::FromInt16("clip", std::vector<int16_t>(static_cast<std::size_t>(std::lround(seconds * 1000)), 100), 1, 1000);
}

class NullAudioTest : public testing::Test {
 protected:
  // Frames of 0.02 s, as a 50 Hz game loop would call Update.
  void Run(float seconds) {
    // Rounds to whole frames: 0.46 s is 23 updates, and plain truncation could drop one when the
    // division lands just below.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / 0.02f)); i < n; ++i) device->Update(0.02f);
  }
  // Order matters: voice is made from device, and as the later member it is also destroyed first.
  std::unique_ptr<AudioDevice> device = AudioDevice::Open(true);
  std::unique_ptr<AudioVoice> voice = device->CreateVoice();
};

TEST_F(NullAudioTest, ClipPlaysForItsLengthScaledByPitch) {
  ASSERT_TRUE(device->IsNull());
  voice->SetClip(Clip(1.0f));
  voice->Play();
  EXPECT_TRUE(voice->IsPlaying());
  Run(0.5f);
  EXPECT_NEAR(voice->Time(), 0.5f, 1e-4f);
  // 0.5 + 0.46 = 0.96 s is still inside the 1 s clip; the next 0.06 s passes the end at 1.02 s.
  Run(0.46f);
  EXPECT_TRUE(voice->IsPlaying());
  Run(0.06f);
  EXPECT_FALSE(voice->IsPlaying());
  EXPECT_EQ(voice->Time(), 0.0f);

  voice->SetPitch(2.0f);
  voice->Play();
  // At pitch 2 the clip moves two seconds per second, so 0.48 s reaches 0.96 and 0.04 s more goes
  // past the end.
  Run(0.48f);
  EXPECT_TRUE(voice->IsPlaying());
  Run(0.04f);
  EXPECT_FALSE(voice->IsPlaying());
}

TEST_F(NullAudioTest, LoopWrapsUntilStoppedAndPlayRestarts) {
  voice->SetClip(Clip(1.0f));
  voice->SetLoop(true);
  voice->Play();
  Run(2.5f);
  EXPECT_TRUE(voice->IsPlaying());
  EXPECT_NEAR(voice->Time(), 0.5f, 1e-3f);
  voice->Play();
  EXPECT_EQ(voice->Time(), 0.0f);
  Run(0.3f);
  voice->SetLoop(false);  // takes effect on the running play
  Run(0.8f);
  EXPECT_FALSE(voice->IsPlaying());

  voice->SetLoop(true);
  voice->Play();
  voice->Stop();
  EXPECT_FALSE(voice->IsPlaying());
  Run(0.1f);
  EXPECT_FALSE(voice->IsPlaying());
}

TEST_F(NullAudioTest, PauseKeepsPositionOfClipAndOneShots) {
  voice->SetClip(Clip(1.0f));
  voice->Play();
  voice->PlayOneShot(Clip(0.5f));
  Run(0.3f);
  voice->Pause();
  EXPECT_FALSE(voice->IsPlaying());
  EXPECT_TRUE(voice->IsPaused());
  // The 0.5 s one-shot has 0.2 s left, which two seconds of paused updates must not use up.
  Run(2.0f);
  EXPECT_NEAR(voice->Time(), 0.3f, 1e-4f);
  EXPECT_EQ(device->OneShotsInUse(), 1);  // a paused one-shot is not recycled
  voice->UnPause();
  EXPECT_TRUE(voice->IsPlaying());
  Run(0.3f);
  EXPECT_NEAR(voice->Time(), 0.6f, 1e-4f);
  EXPECT_EQ(device->OneShotsInUse(), 0);  // its remaining 0.2 s have played
  Run(0.42f);
  EXPECT_FALSE(voice->IsPlaying());
}

TEST_F(NullAudioTest, OneShotsOverlapAndAreRecycled) {
  voice->PlayOneShot(Clip(0.2f));
  Run(0.1f);
  voice->PlayOneShot(Clip(0.2f));
  EXPECT_EQ(device->OneShotsInUse(), 2);
  Run(0.12f);  // the first has ended, the second sounds on
  EXPECT_EQ(device->OneShotsInUse(), 1);
  EXPECT_TRUE(voice->IsPlaying());
  EXPECT_EQ(voice->Time(), 0.0f);  // one-shots leave the voice's own clip alone
  Run(0.1f);
  EXPECT_EQ(device->OneShotsInUse(), 0);
  EXPECT_FALSE(voice->IsPlaying());

  // Another voice's one-shots are its own: stopping this voice leaves them playing.
  auto other = device->CreateVoice();
  other->PlayOneShot(Clip(1.0f));
  voice->PlayOneShot(Clip(1.0f));
  voice->Stop();
  EXPECT_FALSE(voice->IsPlaying());
  EXPECT_TRUE(other->IsPlaying());
  other.reset();  // a destroyed voice takes its one-shots with it
  EXPECT_EQ(device->OneShotsInUse(), 0);
}

TEST_F(NullAudioTest, FullPoolReplacesTheOldestOneShot) {
  // The first one-shot is both the oldest and the nearest its end. It must still be sounding when
  // the loop is over, so the limit times 0.02 s has to stay under its length of 1 s.
  for (int i = 0; i < AudioDevice::kMaxOneShots; ++i) {
    voice->PlayOneShot(Clip(1.0f + 0.1f * static_cast<float>(i)));
    Run(0.02f);
  }
  EXPECT_EQ(device->OneShotsInUse(), AudioDevice::kMaxOneShots);
  auto other = device->CreateVoice();
  other->PlayOneShot(Clip(5.0f));  // takes the slot of the first (shortest) one-shot
  EXPECT_EQ(device->OneShotsInUse(), AudioDevice::kMaxOneShots);
  voice->Stop();
  EXPECT_EQ(device->OneShotsInUse(), 1);
  EXPECT_TRUE(other->IsPlaying());
}

TEST_F(NullAudioTest, OneShotsUpToTheLimitTakeNoHeapBlock) {
  std::vector<ClipRef> clips;
  // One clip more than the limit, so replacement in a full pool is counted too; the clips are made
  // beforehand because building them allocates.
  for (int i = 0; i <= AudioDevice::kMaxOneShots; ++i) clips.push_back(Clip(0.5f));
  auto other = device->CreateVoice();
  allocations = 0;
  counting = true;
  for (size_t i = 0; i < clips.size(); ++i) (i % 2 ? voice : other)->PlayOneShot(clips[i]);
  // Ends the 0.5 s clips, so the second round runs on recycled channels.
  Run(1.0f);
  for (const ClipRef& clip : clips) voice->PlayOneShot(clip);
  counting = false;
  EXPECT_EQ(allocations, 0) << "the device makes its one-shot channels when it opens";
  EXPECT_EQ(device->OneShotsInUse(), AudioDevice::kMaxOneShots);
}

TEST_F(NullAudioTest, BadInputIsIgnoredOrClamped) {
  voice->SetVolume(0.4f);
  // NaN leaves the old value, while a number out of range is clamped; for pitch that includes
  // infinity.
  voice->SetVolume(NAN);
  EXPECT_FLOAT_EQ(voice->Volume(), 0.4f);
  voice->SetVolume(7.0f);
  EXPECT_FLOAT_EQ(voice->Volume(), 1.0f);
  voice->SetVolume(-1.0f);
  EXPECT_FLOAT_EQ(voice->Volume(), 0.0f);
  voice->SetPitch(NAN);
  EXPECT_FLOAT_EQ(voice->Pitch(), 1.0f);
  voice->SetPitch(-2.0f);
  EXPECT_FLOAT_EQ(voice->Pitch(), AudioVoice::kMinPitch);
  voice->SetPitch(INFINITY);
  EXPECT_FLOAT_EQ(voice->Pitch(), AudioVoice::kMaxPitch);
  device->SetMasterVolume(NAN);
  EXPECT_FLOAT_EQ(device->MasterVolume(), 1.0f);

  voice->Play();  // no clip
  EXPECT_FALSE(voice->IsPlaying());
  // A null ref, a clip without samples and one with rate 0 share one result: nothing plays and no
  // one-shot slot is taken.
  for (const ClipRef& bad : {ClipRef(), AudioClip::FromInt16("empty", {}, 1, 1000),
                             AudioClip::FromInt16("norate", {1, 2, 3}, 1, 0)}) {
    voice->SetClip(bad);
    voice->Play();
    voice->PlayOneShot(bad, NAN);
    EXPECT_FALSE(voice->IsPlaying());
  }
  EXPECT_EQ(device->OneShotsInUse(), 0);

  voice->SetClip(Clip(1.0f));
  voice->Play();
  // A NaN, negative or infinite step is dropped whole: the position stays 0 and the clip goes on
  // playing.
  device->Update(NAN);
  device->Update(-5.0f);
  device->Update(INFINITY);
  EXPECT_TRUE(voice->IsPlaying());
  EXPECT_EQ(voice->Time(), 0.0f);

  voice->Play();
  voice->SetClip(Clip(2.0f));  // a new clip stops the old one
  EXPECT_FALSE(voice->IsPlaying());
}

TEST_F(NullAudioTest, VoiceOutlivingItsDeviceTurnsSilent) {
  voice->SetClip(Clip(1.0f));
  voice->Play();
  voice->PlayOneShot(Clip(1.0f));
  // Reverses the fixture's teardown order. Playback calls after this have no effect, yet the
  // volume is still stored in the voice.
  device.reset();
  EXPECT_FALSE(voice->IsPlaying());
  voice->SetVolume(0.5f);
  voice->Play();
  voice->PlayOneShot(Clip(1.0f));
  voice->Pause();
  voice->UnPause();
  voice->Stop();
  EXPECT_FALSE(voice->IsPlaying());
  EXPECT_FLOAT_EQ(voice->Volume(), 0.5f);
}

}  // namespace
}  // namespace engine
