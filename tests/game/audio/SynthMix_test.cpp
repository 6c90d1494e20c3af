/*
 * Compares Buffer::Mix with a plain reference loop for sources placed before, inside, across and
 * beyond the destination, with and without wrapping. The reference works on its own copy of the
 * destination and has to run first, because Mix adds into the buffer in place. The two results
 * must then be equal float for float.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/audio/Synth.hpp"

namespace game::synth {
namespace {

// Sample by sample, each index checked: what Mix must match.
std::vector<float> MixedOneByOne(std::vector<float> dst, const std::vector<float>& src, int start, float gain, bool wrap) {
  const int n = static_cast<int>(dst.size());
  for (int i = 0; i < static_cast<int>(src.size()); ++i) {
    int j = start + i;
    if (wrap) {
      // The C++ remainder keeps the sign of j: with n 10, j -13 leaves -3, and adding 10 gives
      // frame 7.
      j %= n;
      if (j < 0) j += n;
    } else if (j < 0 || j >= n) {
      continue;
    }
    dst[static_cast<std::size_t>(j)] += gain * src[static_cast<std::size_t>(i)];
  }
  return dst;
}

TEST(SynthMix, MatchesSampleBySampleAtEveryPlacement) {
  struct Case {
    int dstFrames, srcFrames, start;
    bool wrap;
  };
  const Case cases[] = {
      {10, 4, 0, false},  {10, 4, 3, false},  {10, 4, 8, false},   {10, 4, 10, false}, {10, 4, 25, false},
      {10, 4, -2, false}, {10, 4, -4, false}, {10, 4, -9, false},  {10, 25, -3, false}, {10, 4, 8, true},
      {10, 4, -2, true},  {10, 4, 23, true},  {10, 25, 7, true},   {10, 25, -13, true}, {10, 0, 3, true},
      {1, 5, 0, true},    {10, 10, 0, true},  {10, 10, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dstFrames << " <- " << c.srcFrames << " at " << c.start << (c.wrap ? " wrap" : ""));
    // Rate 10 Hz: a frame is 0.1 s, so start frames map to exact seconds.
    Buffer dst(10, static_cast<float>(c.dstFrames) / 10.0f), src(10, static_cast<float>(c.srcFrames) / 10.0f);
    // Quarters here and halves of whole numbers after the gain are exact in float, so strict
    // equality does not hang on the order of additions, even where a wrapped source of 25 frames
    // adds to one sample three times.
    for (std::size_t i = 0; i < dst.samples.size(); ++i) dst.samples[i] = 0.25f * static_cast<float>(i);
    for (std::size_t i = 0; i < src.samples.size(); ++i) src.samples[i] = 1.0f + static_cast<float>(i * i);
    const float at = static_cast<float>(c.start) / 10.0f;
    // If the seconds rounded to a neighbouring frame, Mix and the reference would be given
    // different placements.
    ASSERT_EQ(dst.FrameAt(at), c.start);
    const std::vector<float> expected = MixedOneByOne(dst.samples, src.samples, c.start, 0.5f, c.wrap);
    dst.Mix(src, at, 0.5f, c.wrap);
    EXPECT_EQ(dst.samples, expected);
  }
}

}  // namespace
}  // namespace game::synth
