/*
 * Checks the easing functions by properties that hold for the whole enum, such as exact end
 * points, mirrored families and names that round-trip, and by a few values worked out by hand. The
 * loops turn integers into EaseType through At, so they rely on the enum being numbered from 0
 * without gaps and on kEaseTypeCount matching it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Ease.hpp"

using namespace engine;

namespace {

EaseType At(int i) { return static_cast<EaseType>(i); }

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
  for (int i = 0; i < kEaseTypeCount; ++i) {
    SCOPED_TRACE(std::string(Ease::Name(At(i))));
    // Exact equality is meant: a tween must land on its target, and times outside 0..1 are held at
    // the ends.
    EXPECT_EQ(Ease::Evaluate(At(i), 0.0f), 0.0f);
    EXPECT_EQ(Ease::Evaluate(At(i), 1.0f), 1.0f);
    EXPECT_EQ(Ease::Evaluate(At(i), -0.5f), 0.0f);
    EXPECT_EQ(Ease::Evaluate(At(i), 2.0f), 1.0f);
    // Just inside the ends the curve is already close: no jump at either end.
    EXPECT_NEAR(Ease::Evaluate(At(i), 1e-6f), 0.0f, 0.01f);
    EXPECT_NEAR(Ease::Evaluate(At(i), 1.0f - 1e-6f), 1.0f, 0.01f);
  }
}

TEST(EaseTest, KnownMidpoints) {
  struct Case {
    EaseType type;
    float t, expected;
  };
  // Some of these by hand: OutQuad is 1 - 0.5 * 0.5 = 0.75, OutCirc is sqrt(1 - 0.25) = 0.8660254,
  // InSine is 1 - cos(45 degrees) = 0.29289322, and InExpo is 2^-5 = 0.03125.
  const Case cases[] = {
      {EaseType::Linear, 0.3f, 0.3f},      {EaseType::OutQuad, 0.5f, 0.75f},  {EaseType::InQuad, 0.5f, 0.25f},
      {EaseType::InOutQuad, 0.25f, 0.125f}, {EaseType::InCubic, 0.5f, 0.125f}, {EaseType::OutCubic, 0.5f, 0.875f},
      {EaseType::InSine, 0.5f, 0.29289322f}, {EaseType::OutCirc, 0.5f, 0.8660254f},
      {EaseType::OutBounce, 0.5f, 0.765625f}, {EaseType::InExpo, 0.5f, 0.03125f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Ease::Name(c.type)));
    EXPECT_NEAR(Ease::Evaluate(c.type, c.t), c.expected, 1e-6f);
  }
  EXPECT_EQ(Ease::kDefault, EaseType::OutQuad);
}

TEST(EaseTest, InOutFamiliesMirrorTheirInAndOut) {
  // For each family: Out(t) = 1 - In(1 - t), and InOut passes 0.5 at half time.
  for (int in = static_cast<int>(EaseType::InSine); in < kEaseTypeCount; in += 3) {
    SCOPED_TRACE(std::string(Ease::Name(At(in))));
    for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f})
      EXPECT_NEAR(Ease::Evaluate(At(in + 1), t), 1.0f - Ease::Evaluate(At(in), 1.0f - t), 1e-5f);
    EXPECT_NEAR(Ease::Evaluate(At(in + 2), 0.5f), 0.5f, 1e-5f);
  }
}

TEST(EaseTest, BackOvershootsAndElasticSwingsPastTheEnd) {
  float backMax = 0, backMin = 0, elasticMax = 0;
  // Steps of 0.01 can miss the true peak slightly, which the tolerance of 0.005 allows for.
  for (int i = 1; i < 100; ++i) {
    float t = static_cast<float>(i) / 100.0f;
    backMax = std::max(backMax, Ease::Evaluate(EaseType::OutBack, t));
    backMin = std::min(backMin, Ease::Evaluate(EaseType::InBack, t));
    elasticMax = std::max(elasticMax, Ease::Evaluate(EaseType::OutElastic, t));
  }
  EXPECT_NEAR(backMax, 1.1f, 0.005f);  // 1.70158 is the 10% overshoot
  EXPECT_NEAR(backMin, -0.1f, 0.005f);
  EXPECT_GT(elasticMax, 1.2f);
  EaseParams gentle;
  gentle.overshoot = 0.5f;
  // A smaller overshoot parameter must lower the curve where it runs past 1.
  EXPECT_LT(Ease::Evaluate(EaseType::OutBack, 0.8f, gentle), Ease::Evaluate(EaseType::OutBack, 0.8f));
}

TEST(EaseTest, NamesRoundTrip) {
  for (int i = 0; i < kEaseTypeCount; ++i) EXPECT_EQ(Ease::FromName(Ease::Name(At(i))), At(i));
  EXPECT_EQ(Ease::Name(EaseType::InOutBounce), "InOutBounce");
  // Lookup is case-sensitive, and an unknown name gives no value instead of a default ease.
  EXPECT_FALSE(Ease::FromName("outquad").has_value());
}

}  // namespace
