#include "game/audio/SoundBank.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "support/TestWorld.hpp"

namespace game {
namespace {

struct Stats {
  float peak = 0, rms = 0, mean = 0;
};

Stats Measure(std::span<const float> s) {
  Stats st;
  double sum = 0, sq = 0;
  for (float x : s) {
    st.peak = std::max(st.peak, std::fabs(x));
    sum += x;
    sq += static_cast<double>(x) * x;
  }
  st.mean = static_cast<float>(sum / static_cast<double>(s.size()));
  st.rms = static_cast<float>(std::sqrt(sq / static_cast<double>(s.size())));
  return st;
}

// Run first in its process, so the workers start on an empty bank: clips asked for while they
// work are made or waited for once, and what the workers made equals a fresh rendering.
TEST(SoundBank, PreparedOnWorkersWhileTheMainThreadAsksForClips) {
  const engine::ClipRef early = SoundBank::Get(SoundId::Coin);
  SoundBank::Prepare(2);
  SoundBank::Prepare(2);  // a second call while they work adds nothing
  std::vector<engine::ClipRef> asked;
  for (const SoundInfo& info : SoundBank::All()) asked.push_back(SoundBank::Get(info.id));
  SoundBank::WaitUntilReady();
  EXPECT_EQ(SoundBank::CachedCount(), static_cast<int>(SoundBank::All().size()));
  EXPECT_EQ(SoundBank::Get(SoundId::Coin), early);
  for (const SoundInfo& info : SoundBank::All()) {
    ASSERT_NE(asked[static_cast<std::size_t>(info.id)], nullptr) << info.name;
    EXPECT_EQ(SoundBank::Get(info.id), asked[static_cast<std::size_t>(info.id)]) << info.name;
  }
  const auto made = SoundBank::Get(SoundId::MusicLevel)->FloatSamples();
  const engine::ClipRef freshClip = SoundBank::Synthesize(SoundId::MusicLevel);
  const auto fresh = freshClip->FloatSamples();
  ASSERT_EQ(made.size(), fresh.size());
  EXPECT_TRUE(std::equal(made.begin(), made.end(), fresh.begin()));
  SoundBank::Prepare(2);  // the bank is whole: nothing to start
  SoundBank::WaitUntilReady();
}

TEST(SoundBank, EveryClipIsAudibleUnclippedAndWithinItsRecipe) {
  for (const SoundInfo& info : SoundBank::All()) {
    SCOPED_TRACE(info.name);
    engine::ClipRef clip = SoundBank::Get(info.id);
    ASSERT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Name(), info.name);
    EXPECT_GE(clip->Length(), info.minSeconds);
    EXPECT_LE(clip->Length(), info.maxSeconds);
    auto s = clip->FloatSamples();
    ASSERT_FALSE(s.empty());
    Stats st = Measure(s);
    EXPECT_LE(st.peak, 1.0f);
    EXPECT_GT(st.rms, 0.01f) << "near silent";
    EXPECT_LT(std::fabs(st.mean), 0.01f) << "DC offset";
    if (info.loop) {
      EXPECT_EQ(clip->SampleRate(), 22050);
      // Seamless: the jump across the seam is no bigger than a typical step inside the loop.
      float maxStep = 0;
      for (std::size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
      EXPECT_LE(std::fabs(s.front() - s.back()), maxStep);
    } else {
      EXPECT_EQ(clip->SampleRate(), 44100);
      EXPECT_LT(std::fabs(s.front()), 1e-3f) << "click at start";
      EXPECT_LT(std::fabs(s.back()), 1e-3f) << "click at end";
    }
  }
}

TEST(SoundBank, GetCachesAndVariantsDiffer) {
  EXPECT_EQ(SoundBank::Get(SoundId::Coin), SoundBank::Get(SoundId::Coin));
  auto a = SoundBank::Get(SoundId::BowStretch1)->FloatSamples();
  auto b = SoundBank::Get(SoundId::BowStretch2)->FloatSamples();
  EXPECT_FALSE(a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin()));
  // Rendering is deterministic.
  engine::ClipRef freshClip = SoundBank::Synthesize(SoundId::Teleport);
  auto fresh = freshClip->FloatSamples();
  auto cached = SoundBank::Get(SoundId::Teleport)->FloatSamples();  // the cache keeps it alive
  ASSERT_EQ(fresh.size(), cached.size());
  EXPECT_TRUE(std::equal(fresh.begin(), fresh.end(), cached.begin()));
}

TEST(SoundBank, WritesEveryClipAsWav) {
  testing_support::TempFolder folder;
  const auto dir = folder.path() / "sounds";
  std::string error;
  ASSERT_TRUE(WriteSoundBank(dir.string(), &error)) << error;
  for (const SoundInfo& info : SoundBank::All())
    EXPECT_GT(std::filesystem::file_size(dir / (std::string(info.name) + ".wav")), 44u) << info.name;
  // A folder that cannot exist fails with a reason.
  EXPECT_FALSE(WriteSoundBank("/proc/no-such-folder/x", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace game
