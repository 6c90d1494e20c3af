#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/AnimationCurve.hpp"

using namespace engine;

namespace {

TEST(AnimationCurveTest, HermiteBetweenKeysAndClampedOutside) {
  // First segment: 0 -> 2 in one second, slope 0 leaving the first key and 6 entering the second:
  // (-2s^3 + 3s^2) * 2 + (s^3 - s^2) * 6 = 2 s^3, so 0.25 at s = 0.5. Second: a flat smooth step.
  AnimationCurve c{{0, 0, 0, 0}, {1, 2, 6, 0}, {3, -1, 0, 0}};
  struct Case {
    float t, expected;
  };
  const Case cases[] = {
      {-5, 0}, {0, 0}, {0.5f, 0.25f}, {1, 2}, {2, 0.5f}, {3, -1}, {10, -1},
  };
  for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.expected, 1e-6f) << "t = " << k.t;
}

TEST(AnimationCurveTest, HelperShapes) {
  AnimationCurve line = AnimationCurve::Linear(1, 10, 3, 20);
  EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 12.5f);
  EXPECT_FLOAT_EQ(line.Evaluate(0), 10);
  EXPECT_FLOAT_EQ(line.Evaluate(4), 20);
  AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 2, 1);
  EXPECT_FLOAT_EQ(smooth.Evaluate(1), 0.5f);
  EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.15625f);  // smooth step at a quarter
  AnimationCurve flat = AnimationCurve::Constant(0, 1, 7);
  EXPECT_FLOAT_EQ(flat.Evaluate(0.3f), 7);
  EXPECT_FLOAT_EQ(AnimationCurve::Linear(2, 5, 2, 9).Evaluate(2.5f), 9);  // zero-length: no division
}

TEST(AnimationCurveTest, DegenerateCurves) {
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0);
  AnimationCurve one{{2, 4, 1, 1}};
  EXPECT_EQ(one.Evaluate(-1), 4);
  EXPECT_EQ(one.Evaluate(9), 4);
  const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
  AnimationCurve step{{0, 1, 0, inf}, {1, 3, 0, 0}};
  EXPECT_EQ(step.Evaluate(0.99f), 1);
  EXPECT_EQ(step.Evaluate(1), 3);
  AnimationCurve withBad{{nan, 5, 0, 0}, {0, 0, 0, nan}, {1, inf, 0, 0}, {1, 1, 0, 0}};
  EXPECT_EQ(withBad.length(), 2);
  EXPECT_FLOAT_EQ(withBad.Evaluate(0.5f), 0.5f);
  EXPECT_EQ(withBad.Evaluate(nan), 0);
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrder) {
  AnimationCurve c;
  EXPECT_EQ(c.AddKey(1, 10), 0);
  EXPECT_EQ(c.AddKey(0, 0), 0);
  EXPECT_EQ(c.AddKey(0.5f, 8), 1);
  EXPECT_EQ(c.AddKey(0.5f, 9), -1);  // a key already sits there
  EXPECT_EQ(c.length(), 3);
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 8);
  EXPECT_FLOAT_EQ(c.Evaluate(0.75f), 9);  // flat tangents: the smooth-step midpoint of 8 and 10
  c.RemoveKey(1);
  c.RemoveKey(7);
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 5);
}

}  // namespace
