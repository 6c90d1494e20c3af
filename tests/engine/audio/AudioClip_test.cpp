/*
 * Checks how an audio clip turns raw samples into frames, length, 16-bit data and an id. Clips are
 * built from integer or float samples and queried directly, with no audio device involved.
 */
#include "engine/audio/AudioClip.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace engine {
namespace {

TEST(AudioClip, LengthAndFramesFromSampleCount) {
  struct Case {
    std::size_t samples;
    int channels;
    int rate;
    std::size_t frames;
    float length;
  };
  // Frames are samples divided by channels, rounded down, and length is frames over rate: 5
  // samples on 2 channels at 10 Hz give 2 frames and 0.2 s. A bad rate or channel count gives an
  // empty clip, not a null one.
  const Case cases[] = {
      {44100, 1, 44100, 44100, 1.0f},
      {44100, 2, 44100, 22050, 0.5f},
      {11025, 1, 22050, 11025, 0.5f},
      {5, 2, 10, 2, 0.2f},      // the trailing half frame is dropped
      {0, 1, 44100, 0, 0.0f},   // no samples
      {100, 1, 0, 0, 0.0f},     // zero rate
      {100, 1, -8000, 0, 0.0f}, // negative rate
      {100, 3, 44100, 0, 0.0f}, // unsupported channel count
      {100, 0, 44100, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.samples << " samples, " << c.channels << " ch, " << c.rate << " Hz");
    const ClipRef i16 = AudioClip::FromInt16("a", std::vector<int16_t>(c.samples, 7), c.channels, c.rate);
    const ClipRef f32 = AudioClip::FromFloat("b", std::vector<float>(c.samples, 0.25f), c.channels, c.rate);
    for (const ClipRef& clip : {i16, f32}) {
      ASSERT_TRUE(clip);
      EXPECT_EQ(clip->Frames(), c.frames);
      EXPECT_FLOAT_EQ(clip->Length(), c.length);
      EXPECT_EQ(clip->IsEmpty(), c.frames == 0);
      // The dropped half frame must be missing here too: 5 stereo samples come back as 4.
      EXPECT_EQ(clip->ToInt16().size(), c.frames * static_cast<std::size_t>(clip->Channels()));
    }
  }
}

TEST(AudioClip, FloatSamplesConvertClampedWithNanAsSilence) {
  const ClipRef clip = AudioClip::FromFloat("tone", {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 3.0f, -3.0f, NAN, INFINITY}, 1, 8000);
  EXPECT_EQ(clip->Name(), "tone");
  EXPECT_EQ(clip->Format(), AudioClip::SampleFormat::Float);
  // Full scale is 32767 in both directions: 0.5 becomes 16383.5 and rounds to 16384, and -1 gives
  // -32767, not -32768.
  EXPECT_EQ(clip->ToInt16(), (std::vector<int16_t>{0, 16384, -16384, 32767, -32767, 32767, -32767, 0, 32767}));
}

TEST(AudioClip, IdsAreUniquePerClip) {
  std::set<std::uint64_t> ids;
  // Each clip's ref is dropped before the next is made, so an id taken from a reused address could
  // repeat.
  for (int i = 0; i < 100; ++i) ids.insert(AudioClip::FromInt16("c", {1, 2}, 1, 100)->Id());
  EXPECT_EQ(ids.size(), 100u);
}

}  // namespace
}  // namespace engine
